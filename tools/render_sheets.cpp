// Renders a two-page data sheet of each height and thickness/width layout,
// a two-page control chart of each authority and data form, the histogram
// sheet (開発局, 土木現業所) and frequency table (支庁) and a six-axis radar
// chart to PNG files through the print cycles of the データシート, 管理図 and
// ヒストグラム buttons and the dispersion print (the printer dialog answered
// with プレビュー, the preview replaced by PNG output), each job's operation
// log beside its pictures (<name>.log). The *_other samples print with the
// other choice of every print setting (switches off, 和暦 dates, 請負会社名,
// class values in every cell, 切上, coloured company lines).
// Usage: render_sheets <output folder> [dpi]
#include "HyoujyunStore.h"
#include "LineDate.h"
#include "MessageService.h"
#include "Registry.h"
#include "SheetDispatch.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "ChartJobs.h"
#include "uDekiPrinter.h"
#include "uEditkousyu.h"
#include "uKouku.h"
#include "usimei.h"
#include "HistForm.h"
#include "Radar.h"
#include "Xkanrizu.h"
#include "OpLog.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Picks the print path in main: Sheet goes to PrintDataSheet, the two Hist values to
// HistButtonPrint, and whatever is left to KanrizuButtonPrint, so a new value would print as a
// control chart unless it gets its own branch. The AllLines values differ from their partners only
// in switching on the four 80 and 50 lines.
enum class Form { Sheet, Chart, ChartAllLines, Hist, HistAllLines };

// One print job. The last two members have defaults, so a table entry that stops after rows is a
// data sheet with the usual settings.
struct Sample {
    const char *name;
    // kubun is the authority index (0 開発局, 1 土木現業所, 2 支庁). yousiki 0 is a height sheet, where
    // points 1 means five points to a row and 0 means three; a nonzero yousiki is a thickness
    // sheet with one point.
    int kubun, yousiki, points;
    int rows;  // data sheets: two pages at R + 3; charts: 20 a page
    Form form = Form::Sheet;
    bool other = false;  // the other print settings
};

// The names become file names, so a repeated one would overwrite earlier pictures. The order
// matters too: each entry's place, counted from 1, goes into its 細目 text, and all the sheets stay
// stored for the radar chart at the end.
const Sample kSamples[] = {
    {"kaihatu_takasa3", 0, 0, 0, 24},  {"kaihatu_takasa5", 0, 0, 1, 20},
    {"dogen_atusa", 1, 1, 0, 19},      {"dogen_takasa3", 1, 0, 0, 20},
    {"dogen_takasa5", 1, 0, 1, 20},    {"sicyou_atusa", 2, 1, 0, 27},
    {"sicyou_takasa3", 2, 0, 0, 20},   {"sicyou_takasa5", 2, 0, 1, 20},
    {"kaihatu_atusa", 0, 1, 0, 20},
    {"kanrizu_kaihatu_atusa", 0, 1, 0, 25, Form::ChartAllLines},
    {"kanrizu_kaihatu_takasa3", 0, 0, 0, 25, Form::Chart},
    {"kanrizu_kaihatu_takasa5", 0, 0, 1, 25, Form::ChartAllLines},
    {"kanrizu_dogen_atusa", 1, 1, 0, 25, Form::Chart},
    {"kanrizu_dogen_takasa3", 1, 0, 0, 25, Form::ChartAllLines},
    {"kanrizu_dogen_takasa5", 1, 0, 1, 25, Form::Chart},
    {"kanrizu_sicyou_atusa", 2, 1, 0, 25, Form::ChartAllLines},
    {"kanrizu_sicyou_takasa3", 2, 0, 0, 25, Form::Chart},
    {"kanrizu_sicyou_takasa5", 2, 0, 1, 25, Form::ChartAllLines},
    {"hist_kaihatu_atusa", 0, 1, 0, 40, Form::HistAllLines},
    {"hist_dogen_takasa3", 1, 0, 0, 25, Form::Hist},
    {"dosuhyou_sicyou_atusa", 2, 1, 0, 30, Form::HistAllLines},
    {"dosuhyou_sicyou_takasa5", 2, 0, 1, 20, Form::Hist},
    {"kaihatu_takasa3_other", 0, 0, 0, 24, Form::Sheet, true},
    {"dogen_atusa_other", 1, 1, 0, 19, Form::Sheet, true},
    {"sicyou_atusa_other", 2, 1, 0, 27, Form::Sheet, true},
    {"sicyou_takasa5_other", 2, 0, 1, 20, Form::Sheet, true},
    {"kanrizu_kaihatu_takasa5_other", 0, 0, 1, 25, Form::ChartAllLines, true},
    {"kanrizu_sicyou_atusa_other", 2, 1, 0, 25, Form::ChartAllLines, true},
    {"hist_kaihatu_atusa_other", 0, 1, 0, 40, Form::HistAllLines, true},
    {"dosuhyou_sicyou_atusa_other", 2, 1, 0, 30, Form::HistAllLines, true},
};

// The print settings of a sample: every switch on, or the other choices.
void storeSettings(bool other)
{
    // The settings file is shared by all samples, so each call writes every setting in both cases;
    // otherwise the choices of one sample would leak into the next.
    const QString on = other ? QStringLiteral("False") : QStringLiteral("True");
    for (const char *name : {"DekigataPagePrint", "Sheetpurasu", "SheetSaimokuPrint", "SheetTani",
                             "SheetKoukuNamePrint", "SheetSamainasuColor", "kanrizuSaimokuPrint",
                             "XKANRIZUHIDUKEBYOUGA", "SicyouSyousai"})
        WriteRegString(QString::fromLatin1(name), on);
    // The loop has just stored False here along with the other switches. This second write puts it
    // back, so the setting is True for both kinds of sample.
    if (other)
        WriteRegString(QStringLiteral("XKANRIZUHIDUKEBYOUGA"), QStringLiteral("True"));
    // Runs against the switches above: False is the usual choice and True the other one.
    WriteRegString(QStringLiteral("HistMemori"), other ? QStringLiteral("True") : QStringLiteral("False"));
    WriteRegString(QStringLiteral("DekiKikakuMarumehouhou"), other ? QStringLiteral("切上") : QStringLiteral("丸めない"));
    WriteRegString(QStringLiteral("SeirekiHyouki"), other ? QStringLiteral("0") : QString());
    WriteRegString(QStringLiteral("DekigataJyucyuPrint"), other ? QStringLiteral("False") : QString());
    WriteRegString(QStringLiteral("DEKISyanaiKikaku80Color"), other ? QStringLiteral("32768") : QString());
    WriteRegString(QStringLiteral("DEKISyanaiKikaku50Color"), other ? QStringLiteral("8421504") : QString());
    WriteRegString(QStringLiteral("DEKISyanaiKikaku80PenStyle"), other ? QStringLiteral("破線") : QString());
    WriteRegString(QStringLiteral("DEKISyanaiKikaku50PenStyle"), other ? QStringLiteral("鎖線") : QString());
}

// A sheet of the sample's form with n rows; survey points named "No".
void fill(Tdeki &r, const Sample &s, int index)
{
    r.ID = 0;
    r.Kouji->kojimei = QStringLiteral("国道改良工事");
    r.Kousyu->Kousyumei = QStringLiteral("上層路盤工");
    r.Kouku->Koukumei = QStringLiteral("第1工区");
    r.Koumoku = s.yousiki == 0 ? QStringLiteral("基準高") : QStringLiteral("厚さ");
    // The index keeps the sheets apart; many of them share job, work type, section and item.
    r.SaimokuMei = QStringLiteral("粒調砕石 M-30 (%1)").arg(index);
    r.Shimei->sokuteisya = QStringLiteral("山田太郎");
    r.kubun = QString::number(s.kubun);
    r.yousiki = QString::number(s.yousiki);
    r.koumokusu = QString::number(s.points);
    r.sokutenmei = QStringLiteral("2");
    r.nyuryoku1 = QStringLiteral("mm");
    // Only the 支庁 thickness sheet has cm here. The class width of the histogram branch in main
    // tests the same condition, so the two have to change together.
    r.nyuryoku2 = s.kubun == 2 && s.yousiki != 0 ? QStringLiteral("cm") : QStringLiteral("mm");
    r.syuturyoku1 = QStringLiteral("0");
    r.syuturyoku2 = QStringLiteral("1");
    r.SanoKetasu = QStringLiteral("0");
    r.omosa = QStringLiteral("UnChecked");
    r.sagari = QStringLiteral("UnChecked");
    r.jyougen1 = QStringLiteral("30");
    r.kagen1 = QStringLiteral("-20");
    r.jyougen2 = QStringLiteral("20");
    r.kagen2 = QStringLiteral("-15");
    r.sokutensu = QString::number(s.rows);
    // Fixed sample text, not computed from the rows below; the chart forms replace it with 0.4.
    r.heikinti = QStringLiteral("1.5");
    // Fields that are filled in for the chart and histogram samples only; a data sheet keeps them
    // as the new record has them.
    if (s.form != Form::Sheet) {
        r.heikinti = QStringLiteral("0.4");
        r.jisyakikaku = QStringLiteral("社内");
        r.JyougenMoji = QStringLiteral("上限");
        r.KagenMoji = QStringLiteral("下限");
        r.KanrizuMemori = QStringLiteral("5");
        r.Hiduke1 = QStringLiteral("2026/4/1");
        r.Hiduke2 = QStringLiteral("2026/10/31");
    }
    // The number of points fixes the row length below: 2 + 3 * points + 1 cells, so 6, 12 or 18.
    const int points = s.yousiki != 0 ? 1 : (s.points == 1 ? 5 : 3);
    r.LineDate.clear();
    for (int i = 1; i <= s.rows; ++i) {
        QStringList cells{QString::number(i * 20), s.yousiki != 0 ? QStringLiteral("CL") : QString()};
        for (int p = 0; p < points; ++p) {
            // Runs through -3 to 3 and repeats after seven rows. Row 1 starts with (1 + 0) % 7 - 3
            // = -2, so its first point has design 150, measured 148 and difference -2.
            const int d = (i + p) % 7 - 3;
            cells << QString::number(150 + p) << QString::number(150 + p + d) << QString::number(d);
        }
        // Only the first row carries a remark, so both a filled and an empty remark cell get
        // printed.
        cells << (i == 1 ? QStringLiteral("再測定") : QString());
        r.LineDate << linedate::MakeRow(0, cells, i);
    }
}

}  // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_sheets <output folder> [dpi]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const double dpi = argc > 2 ? QString::fromLocal8Bit(argv[2]).toDouble() : 100;
    QDir().mkpath(out);

    QTemporaryDir work;
    // Comes before any setting is written, so that the values go into the temporary folder and
    // vanish with it when main returns.
    setSettingsFile(work.filePath(QStringLiteral("verdano.ini")));
    WriteRegString(QStringLiteral("qx71passdata"), work.path());
    // These values are set once and hold for all samples; storeSettings changes only the settings
    // file.
    hyoujyunStore().noteSwitch = 1;  // notes
    hyoujyunStore().limitTextSwitch = 0;  // tolerance remark
    hyoujyunStore().sheetColours = {0xC00000, 0x008000, 0x0000FF};
    hyoujyunStore().companyName = QStringLiteral("北海道建設株式会社");
    msg::setPaceFactor(0);
    msg::setSavingNotice([] {});
    // Answers Yes to every message without waiting for a user, and leaves its text on stderr.
    msg::setHandler([](const msg::Message &m) {
        std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        return msg::Answer::Yes;
    });

    int failures = 0;
    int index = 0;
    for (const Sample &s : kSamples) {
        // Before the print, because the sample's choices have to be in the settings file by then.
        storeSettings(s.other);
        auto rec = std::make_unique<Tdeki>();
        // The index moves on even when the save below fails, so a sample keeps its number whatever
        // happens to the others.
        fill(*rec, s, ++index);
        if (!SaveSheetData(*rec)) {
            std::fprintf(stderr, "%s: the sheet was not saved\n", s.name);
            ++failures;
            continue;
        }
        // Both counters start again for each sample. The hooks hold references to them, so they
        // must be set anew in every round.
        int shown = 0, asked = 0;
        SetPrintCycleHooks({
            // One preview, then 閉じる.
            [&asked](TfDekiPrinter &) { return asked++ == 0 ? int(TfDekiPrinter::ResultPreview) : 0; },
            [&](TplPrev &pl) {
                ++shown;
                // Pages are numbered from 1, and each gets its own file, such as
                // dogen_atusa_p1.png; the log is one file for the whole job.
                for (int p = 1; p <= pl.PageCount(); ++p)
                    pl.SavePng(p, QStringLiteral("%1/%2_p%3.png").arg(out, QString::fromLatin1(s.name)).arg(p), dpi);
                writeOperationLog(pl, QStringLiteral("%1/%2.log").arg(out, QString::fromLatin1(s.name)));
                std::printf("%s: %d pages (%s)\n", s.name, pl.PageCount(),
                            pl.PageLandscape(1) ? "landscape" : "portrait");
            },
        });
        if (s.form == Form::Sheet) {
            DataSheetPrintInput in;
            in.standard = &hyoujyunStore();
            in.record = rec.get();
            in.jobName = rec->KojiMei();
            in.authority = AuthorityOfIndex(s.kubun);
            in.yousiki = s.yousiki;
            in.points = s.points;
            in.classWidth = QStringLiteral("1");
            PrintDataSheet(in, nullptr);
        } else if (s.form == Form::Hist || s.form == Form::HistAllLines) {
            ChartJobInput in;
            in.standard = &hyoujyunStore();
            in.record = rec.get();
            in.jobName = rec->KojiMei();
            in.authority = AuthorityOfIndex(s.kubun);
            // The cm sheets are sorted into classes of width 5, the mm sheets into classes of
            // width 1.
            in.classWidth = s.kubun == 2 && s.yousiki != 0 ? QStringLiteral("5") : QStringLiteral("1");
            // One condition sets all four line switches, so a sample shows either all of these
            // lines or none.
            in.chart.line80 = in.chart.line50 = in.chart.company80 = in.chart.company50 =
                s.form == Form::HistAllLines;
            HistButtonPrint(in, nullptr);
        } else {
            ChartJobInput in;
            in.standard = &hyoujyunStore();
            in.record = rec.get();
            in.jobName = rec->KojiMei();
            in.authority = AuthorityOfIndex(s.kubun);
            in.classWidth = in.chartStep = QStringLiteral("1");
            in.chart.line80 = in.chart.line50 = in.chart.company80 = in.chart.company50 =
                s.form == Form::ChartAllLines;
            KanrizuButtonPrint(in, nullptr);
        }
        // The print calls are not asked for a result; that the preview hook never ran is the sign
        // of failure.
        if (shown == 0) {
            std::printf("%s: nothing recorded\n", s.name);
            ++failures;
        }
    }

    // Radar chart: the first six stored 厚さ sheets of the job and section.
    {
        // The last sample in the table uses the other settings, so the usual ones have to be
        // written back first.
        storeSettings(false);
        auto rec = std::make_unique<Tdeki>();
        int shown = 0;
        // The first hook stays empty here; only the preview is replaced. This part saves no sheet
        // of its own and depends on those the loop has stored.
        SetPrintCycleHooks({{}, [&](TplPrev &pl) {
                                ++shown;
                                pl.SavePng(1, out + QStringLiteral("/radar_p1.png"), dpi);
                                writeOperationLog(pl, out + QStringLiteral("/radar.log"));
                                std::printf("radar: %d pages\n", pl.PageCount());
                            }});
        RadarJobInput in;
        in.record = rec.get();
        // The three texts must equal those that fill gives a sheet with nonzero yousiki, or the
        // stored sheets would not match the request.
        in.formToDb = [&rec] {
            rec->Kouji->kojimei = QStringLiteral("国道改良工事");
            rec->Kouku->Koukumei = QStringLiteral("第1工区");
            rec->Koumoku = QStringLiteral("厚さ");
        };
        PrintDispersion(in);
        if (shown == 0)
            ++failures;
    }
    // The hooks still refer to variables of the block above, which are gone by now.
    SetPrintCycleHooks({});
    // Done while the temporary folder still exists, since work is deleted only on leaving main.
    fb::releaseIdleAttachments();
    return failures ? 1 : 0;
}
