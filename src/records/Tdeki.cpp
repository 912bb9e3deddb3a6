/*
 * Creates and releases the master records a sheet owns and gathers its values for drawing. The
 * constructor fills every pointer, and the key getters and SheetToDraw read straight through them.
 */
#include "Tdeki.h"

#include "RecordTools.h"
#include "uEditkoji.h"
#include "uEditkousyu.h"
#include "uKikakuti.h"
#include "uKouku.h"
#include "usimei.h"

Tdeki::Tdeki()
{
    Kouji = std::make_unique<TKoji>();
    Shimei = std::make_unique<TSimei>();
    Kouku = std::make_unique<TKouku>();
    Kousyu = std::make_unique<TKousyu>();
    kikaku = std::make_unique<TKikaku>();
    records::EnsureTables({QStringLiteral("DEKIGATAHAED"), QStringLiteral("DEKIGATALINE"),
                           QStringLiteral("DEKIGATAKIKAKU")});
}

// Defined here because unique_ptr needs the complete types to delete them, and the header only
// declares these.
Tdeki::~Tdeki()
{
    Kouji.reset();
    Shimei.reset();
    Kouku.reset();
    Kousyu.reset();
    LineDate.clear();
    kikaku.reset();
}

QString Tdeki::KojiMei() const { return Kouji->kojimei; }
QString Tdeki::KousyuMei() const { return Kousyu->Kousyumei; }
QString Tdeki::KoukuMei() const { return Kouku->Koukumei; }

DekiSheet SheetToDraw(const Tdeki &rec)
{
    DekiSheet sheet;
    // Copies only the DekiFields part; the names live in the owned records and follow one by one.
    static_cast<DekiFields &>(sheet) = rec;
    sheet.kojimei = rec.Kouji->kojimei;
    sheet.kousyumei = rec.Kousyu->Kousyumei;
    sheet.koukumei = rec.Kouku->Koukumei;
    sheet.sokuteisya = rec.Shimei->sokuteisya;
    return sheet;
}
