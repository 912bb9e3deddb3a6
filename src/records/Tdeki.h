// The as-built sheet being worked on: key, header values, tolerances, totals,
// statistics and the survey-point rows (LineDate, see LineDate.h), with its
// storage in DEKIGATAHAED (header) and DEKIGATALINE (rows).
#pragma once

#include <QString>
#include <memory>

#include "DekiSheet.h"
#include "LineDate.h"

class TKoji;
class TSimei;
class TKousyu;
class TKouku;
class TKikaku;
namespace fb { class Query; }

// The header and row fields (DekiFields) with the master records of the key.
class Tdeki : public DekiFields {
public:
    // Builds the owned records and makes sure the database file and the
    // tables DEKIGATAHAED, DEKIGATALINE and DEKIGATAKIKAKU exist.
    Tdeki();
    ~Tdeki();
    Tdeki(const Tdeki &) = delete;
    Tdeki &operator=(const Tdeki &) = delete;

    std::unique_ptr<TKoji> Kouji;        // job: kojimei (key), Code()
    std::unique_ptr<TSimei> Shimei;      // measurer: sokuteisya
    std::unique_ptr<TKousyu> Kousyu;     // work type: Kousyumei (key)
    std::unique_ptr<TKouku> Kouku;       // section: Koukumei (key, may be empty)
    std::unique_ptr<TKikaku> kikaku;     // tolerance rule (gouhi, jyouken, jisyamei)

    // Key parts.
    QString KojiMei() const;
    QString KousyuMei() const;
    QString KoukuMei() const;
};

// The value the pages of the record's sheet draw from: its fields, the names
// of its key and its measurer.
DekiSheet SheetToDraw(const Tdeki &rec);
