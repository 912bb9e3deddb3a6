// The as-built sheet being worked on: key, header values, tolerances, totals,
// statistics and the survey-point rows (LineDate, see LineDate.h), with its
// storage in DEKIGATAHAED (header) and DEKIGATALINE (rows).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

#include "LineDate.h"

class TKoji;
class TSimei;
class TKousyu;
class TKouku;
class TKikaku;
namespace fb { class Query; }

class Tdeki {
public:
    // Builds the owned records and makes sure the database file and the
    // tables DEKIGATAHAED, DEKIGATALINE and DEKIGATAKIKAKU exist.
    Tdeki();
    ~Tdeki();
    Tdeki(const Tdeki &) = delete;
    Tdeki &operator=(const Tdeki &) = delete;

    // The day 0 of the date scale (30 December 1899): a date that is not one.
    static QDate ZeroDate() { return QDate(1899, 12, 30); }

    int ID = 0;                          // header row ID; 0 = none
    std::unique_ptr<TKoji> Kouji;        // job: kojimei (key), Code()
    std::unique_ptr<TSimei> Shimei;      // measurer: sokuteisya
    std::unique_ptr<TKousyu> Kousyu;     // work type: Kousyumei (key)
    std::unique_ptr<TKouku> Kouku;       // section: Koukumei (key, may be empty)
    std::unique_ptr<TKikaku> kikaku;     // tolerance rule (gouhi, jyouken, jisyamei)
    QDate Sokuteibi = ZeroDate();        // measurement date
    QString SaimokuMei;                  // detail (key, may be empty)
    QString Koumoku;                     // measured item (key)
    QString koumokusu;                   // "0" 3 points, "1" 5 points
    QString yousiki;                     // "0" 高さ, "1" 厚さ, "2" 幅
    QString sokutenmei;                  // "0" SP, "1" KP, "2" No, "3" none
    QString Sokutenkyori;                // survey-point interval
    QString nyuryoku1;                   // unit of values "mm" / "cm" / "m"
    QString nyuryoku2;                   // unit of differences
    QString syuturyoku1;                 // decimals of values "0".."3"
    QString syuturyoku2;                 // decimals of the average
    QString omosa;                       // "Checked" / "UnChecked"
    QString sagari;                      // "Checked" / "UnChecked"
    QString goukei;                      // sum of differences
    QString sokutensu;                   // number of points
    QString heikinti;                    // average difference
    QString jyougen1;                    // upper tolerance
    QString jyougen2;                    // upper in-house limit
    QString kagen1;                      // lower tolerance
    QString kagen2;                      // lower in-house limit
    QString kubun;                       // "0" 開発局, "1" 土木現業所, "2" 支庁
    QString tekiyou;                     // remark
    double sekkeiMax = 0, SekkeiMin = 0; // extreme design values
    double SaMax = 0, SaMin = 0;         // extreme differences (thickness / width)
    double tMax = 0, tMin = 0;           // extreme differences, all positions
    double purasukei = 0, mainasukei = 0;// sums of positive / other differences
    QString Bunpu;                       // histogram class width
    QString jisyakikaku;                 // name of the in-house tolerance
    QStringList LineDate;                // survey-point rows
    QString SanoKetasu;                  // decimals of differences
    QString KanrizuMemori;               // control-chart scale step
    QString Hiduke1, Hiduke2;            // period "yyyy/mm/dd"
    QString JyougenMoji, KagenMoji;      // texts added to the limits

    // Key parts.
    QString KojiMei() const;
    QString KousyuMei() const;
    QString KoukuMei() const;
};

// Name of a sheet from its key: job, work type, section, measured item and
// detail joined by "-" (an empty part leaves two hyphens side by side). The
// exchange files and the proposed PDF names of a sheet's forms use it.
QString SheetKeyName(const QString &kojimei, const QString &kousyumei, const QString &koukumei,
                     const QString &koumoku, const QString &saimokumei);
QString SheetKeyName(const Tdeki &rec);
