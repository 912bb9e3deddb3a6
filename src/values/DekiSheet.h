// A sheet as plain values: the fields of its stored header and rows
// (DekiFields), and what a page draws from (DekiSheet: those fields and the
// names of its key and measurer). The sheet record (records/Tdeki.h) holds
// the same fields beside its master records and builds the page's value
// (SheetToDraw); the pages of the data sheets and charts read only these.
#pragma once

#include "AceLib.h"

#include <QDate>
#include <QString>
#include <QStringList>

struct DekiFields {
    int ID = 0;                          // header row ID; 0 = none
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
};

// What the pages of a sheet draw from: its fields and the names they print.
struct DekiSheet : DekiFields {
    QString kojimei;     // job (key)
    QString kousyumei;   // work type (key)
    QString koukumei;    // section (key, may be empty)
    QString sokuteisya;  // measurer
};

// Name of a sheet from its key: job, work type, section, measured item and
// detail joined by "-" (an empty part leaves two hyphens side by side). The
// exchange files and the proposed PDF names of a sheet's forms use it.
QString SheetKeyName(const QString &kojimei, const QString &kousyumei, const QString &koukumei,
                     const QString &koumoku, const QString &saimokumei);
QString SheetKeyName(const DekiSheet &sheet);
