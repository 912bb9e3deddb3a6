// The sheet of the chart benchmarks: a five-point height sheet with limits,
// company limits and an average, its differences spread over -spread/2 …
// spread/2 by row and position.
#pragma once

#include "LineDate.h"
#include "Tdeki.h"

inline void fillFivePointSheet(Tdeki &r, int rows, int spread)
{
    r.yousiki = "0";
    r.koumokusu = "1";
    r.nyuryoku1 = r.nyuryoku2 = "mm";
    r.Koumoku = QStringLiteral("基準高");
    r.jyougen1 = "30";
    r.kagen1 = "-25";
    r.jyougen2 = "24";
    r.kagen2 = "-20";
    r.jisyakikaku = QStringLiteral("社内");
    r.heikinti = "0.4";
    r.LineDate.clear();
    for (int i = 1; i <= rows; ++i) {
        QStringList cells{QString::number(i * 20), QString()};
        for (int p = 0; p < 5; ++p) {
            const int d = (i * 7 + p * 3) % spread - spread / 2;
            cells << QString::number(150 + p) << QString::number(150 + p + d) << QString::number(d);
        }
        cells << QString();
        r.LineDate << linedate::MakeRow(0, cells, i);
    }
}
