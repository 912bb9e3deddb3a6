// Renders every chart kind to PNG through the program's print paths: the
// histogram button's cycle (histogram sheet for 開発局 and 土木現業所, the
// frequency table for 支庁) and the dispersion print (radar chart, six axes).
// Usage: render_charts <output folder>
#include "HistForm.h"
#include "HyoujyunStore.h"
#include "LineDate.h"
#include "MessageService.h"
#include "Radar.h"
#include "Registry.h"
#include "Tdeki.h"
#include "UEditkoji.h"
#include "fbdb.h"
#include "uDekiPrinter.h"
#include "uEditkousyu.h"
#include "uKouku.h"
#include "usimei.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

struct Sample {
    const char *name;
    // points counts only while yousiki is 0, where 1 gives five points to a row and another value
    // gives three; with yousiki nonzero a row has one point whatever it says.
    int kubun, yousiki, points;
    int rows;
    // "cm" makes fill divide the differences by ten.
    const char *unit;
    const char *bunpu;
};

const Sample kSamples[] = {
    {"hist_kaihatu_atusa", 0, 1, 0, 40, "mm", "2"},
    {"hist_dogen_takasa3", 1, 0, 0, 25, "mm", "1"},
    {"dosuhyou_sicyou_atusa", 2, 1, 0, 30, "cm", "5"},
    {"dosuhyou_sicyou_takasa5", 2, 0, 1, 20, "mm", "1"},
};

// A sheet of the sample's form with n rows; differences spread over -7 … 7.
void fill(Tdeki &r, const Sample &s, const QString &kousyu, const QString &saimoku, int seed)
{
    // The radar part refills one record again and again, so the ID goes back to 0 before each
    // save.
    r.ID = 0;
    r.Kouji->kojimei = QStringLiteral("国道改良工事");
    r.Kousyu->Kousyumei = kousyu;
    r.Kouku->Koukumei = QStringLiteral("第1工区");
    r.Koumoku = s.yousiki == 0 ? QStringLiteral("基準高") : QStringLiteral("厚さ");
    r.SaimokuMei = saimoku;
    r.Shimei->sokuteisya = QStringLiteral("山田太郎");
    r.Sokuteibi = QDate(2026, 10, 5);
    r.kubun = QString::number(s.kubun);
    r.yousiki = QString::number(s.yousiki);
    r.koumokusu = QString::number(s.points);
    r.sokutenmei = QStringLiteral("2");
    r.nyuryoku1 = QStringLiteral("mm");
    r.nyuryoku2 = QString::fromLatin1(s.unit);
    r.syuturyoku1 = QStringLiteral("0");
    r.syuturyoku2 = QStringLiteral("1");
    r.SanoKetasu = QStringLiteral("0");
    r.omosa = QStringLiteral("UnChecked");
    r.sagari = QStringLiteral("UnChecked");
    r.jyougen1 = QStringLiteral("15");
    r.kagen1 = QStringLiteral("-10");
    r.jyougen2 = QStringLiteral("10");
    r.kagen2 = QStringLiteral("-8");
    r.jisyakikaku = QStringLiteral("社内規格");
    // The QByteArray operand makes this a comparison of contents; two char pointers would compare
    // addresses.
    const double f = s.unit == QByteArray("cm") ? 10 : 1;
    const int points = s.yousiki != 0 ? 1 : (s.points == 1 ? 5 : 3);
    // Rows are appended below, so a reused record would otherwise keep those of the sheet before.
    r.LineDate.clear();
    double sum = 0;
    int count = 0;
    for (int i = 1; i <= s.rows; ++i) {
        // Each row is the position, an empty cell, three cells per point and an empty last cell: 6
        // cells with one point, 12 with three.
        QStringList cells{QString::number(i * 20), QString()};
        for (int p = 0; p < points; ++p) {
            // For i = 4, p = 0 and seed 0 this gives 28 % 15 - 7 - 2 = 4; in cm that becomes 0.4,
            // and the cells are 150, 150.4 and 0.4.
            const int d = ((i * 7 + p * 3 + seed) % 15) - 7 + (i % 3 == 0 ? 1 : 0) - (i % 4 == 0 ? 2 : 0);
            const double v = d / f;
            cells << QString::number(150 + p) << QString::number(150 + p + v) << QString::number(v);
            sum += v;
            ++count;
        }
        cells << QString();
        r.LineDate << linedate::MakeRow(0, cells, i);
    }
    // The totals run over points, not rows: 25 rows of three points give a count of 75. A sheet
    // without rows gets an average of 0 instead of a division by zero.
    r.goukei = QString::number(sum);
    r.sokutensu = QString::number(count);
    r.heikinti = QString::number(count ? sum / count : 0, 'f', 1);
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_charts <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    QTemporaryDir work;
    // Has to come before the first WriteRegString, so that the settings land in the temporary
    // folder, which is deleted when main returns.
    setSettingsFile(work.filePath(QStringLiteral("verdano.ini")));
    WriteRegString(QStringLiteral("qx71passdata"), work.path());
    WriteRegString(QStringLiteral("HistMemori"), QStringLiteral("False"));
    WriteRegString(QStringLiteral("DekiKikakuMarumehouhou"), QStringLiteral("丸めない"));
    WriteRegString(QStringLiteral("DEKISyanaiKikaku80Color"), QStringLiteral("255"));
    WriteRegString(QStringLiteral("DEKISyanaiKikaku50Color"), QStringLiteral("16711680"));
    WriteRegString(QStringLiteral("SeirekiHyouki"), QStringLiteral("0"));
    WriteRegString(QStringLiteral("DekigataJyucyuPrint"), QStringLiteral("False"));
    hyoujyunStore().RadioGroup1 = 1;  // notes
    hyoujyunStore().Edit1 = QStringLiteral("北海道建設株式会社");
    msg::setPaceFactor(0);
    msg::setSavingNotice([] {});
    // Answers every message with Yes at once, so that no dialog holds up the run; the text stays
    // visible on stderr.
    msg::setHandler([](const msg::Message &m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return msg::Answer::Yes;
    });

    int failures = 0;
    for (const Sample &s : kSamples) {
        auto rec = std::make_unique<Tdeki>();
        fill(*rec, s, QStringLiteral("上層路盤工"), QStringLiteral("粒調砕石 M-30"), 0);
        if (!SaveSheetData(*rec)) {
            std::fprintf(stderr, "%s: the sheet was not saved\n", s.name);
            ++failures;
            continue;
        }
        // asked makes the printer dialog answer preview once and 0 after that, which ends the
        // cycle; shown counts the previews that were reached.
        int shown = 0, asked = 0;
        SetPrintCycleHooks({
            [&asked](TfDekiPrinter &) { return asked++ == 0 ? int(TfDekiPrinter::ResultPreview) : 0; },
            [&](TplPrev &pl) {
                ++shown;
                pl.SavePng(1, QStringLiteral("%1/%2.png").arg(out, QString::fromLatin1(s.name)), 100);
                std::printf("%s: %d pages (%s)\n", s.name, pl.PageCount(),
                            pl.PageLandscape(1) ? "landscape" : "portrait");
            },
        });
        ChartJobInput in;
        in.record = rec.get();
        in.jobName = rec->KojiMei();
        in.kubun = s.kubun;
        in.edit4 = QString::fromLatin1(s.bunpu);
        in.chart = ChartInputs{false, true, true, true, true};
        HistButtonPrint(in);
        // The preview hook is what tells that something was printed, so a count of zero is the
        // failure test here.
        if (shown == 0) {
            std::printf("%s: nothing recorded\n", s.name);
            ++failures;
        }
    }

    // Radar: six sheets of one job, section and measured item.
    {
        auto rec = std::make_unique<Tdeki>();
        const Sample s{"radar", 0, 1, 0, 12, "mm", "1"};
        // Saves seven sheets, 路盤工1 to 路盤工7, with the seed moved by 4 each time so that their
        // differences vary. Those with odd i also get a 細目 name.
        for (int i = 0; i < 7; ++i) {
            fill(*rec, s, QStringLiteral("路盤工%1").arg(i + 1), i % 2 ? QStringLiteral("細目%1").arg(i) : QString(),
                 i * 4);
            // The upper limits run 10, 15, 20, none, 30, 35, 40, so one sheet has no upper limit;
            // the lower ones run from -10 down to -28.
            rec->jyougen1 = i == 3 ? QString() : QString::number(10 + i * 5);
            rec->kagen1 = QString::number(-10 - i * 3);
            if (!SaveSheetData(*rec))
                ++failures;
        }
        int shown = 0;
        SetPrintCycleHooks({{}, [&](TplPrev &pl) {
                                ++shown;
                                pl.SavePng(1, out + QStringLiteral("/radar.png"), 100);
                                std::printf("radar: %d pages\n", pl.PageCount());
                            }});
        RadarJobInput in;
        in.record = rec.get();
        // These must equal the job, section and item that fill stored above; 厚さ matches because
        // this sample has yousiki 1.
        in.formToDb = [&rec] {
            rec->Kouji->kojimei = QStringLiteral("国道改良工事");
            rec->Kouku->Koukumei = QStringLiteral("第1工区");
            rec->Koumoku = QStringLiteral("厚さ");
        };
        in.confirm = [](RadarTables &) { return true; };
        N26Print(in);
        if (shown == 0)
            ++failures;
    }
    // The hooks set last refer to variables of a block that has ended, so empty ones take their
    // place.
    SetPrintCycleHooks({});
    fb::releaseIdleAttachments();
    return failures ? 1 : 0;
}
