// What the chart benchmarks share: their settings, data folder and record,
// and the sheet: a five-point height sheet with limits, company limits and
// an average, its differences spread over -spread/2 … spread/2 by row and
// position.
#pragma once

#include "LineDate.h"
#include "MessageService.h"
#include "Registry.h"
#include "Tdeki.h"
#include "TestSettings.h"
#include "fbdb.h"

#include <QTemporaryDir>
#include <memory>

// Settings of their own, a data folder and the record, made on first use
// (every message answered Ok) and dropped before the program ends.
struct ChartBenchEnv {
    std::unique_ptr<TempSettings> settings;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Tdeki> rec;

    // Makes them when missing; true when this call did.
    bool start()
    {
        if (dir)
            return false;
        settings = std::make_unique<TempSettings>();
        dir = std::make_unique<QTemporaryDir>();
        WriteRegString("qx71passdata", dir->path());
        msg::setHandler([](const msg::Message &) { return msg::Answer::Ok; });
        rec = std::make_unique<Tdeki>();
        return true;
    }
    void finish()
    {
        rec.reset();
        fb::releaseIdleAttachments();
        dir.reset();
        settings.reset();
    }
};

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
