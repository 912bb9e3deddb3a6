// Builds a thickness sheet in a data folder and prints it to a PDF file
// through the data-sheet, histogram or control-chart print job.
//   print_sheet_pdf <data folder> <out.pdf> [rows] [sheet|hist|chart] [区分] [box]
// box: the class width box (hist) or the stored chart step (chart).
#include "DekiKikaku.h"
#include "HistForm.h"
#include "HyoujyunStore.h"
#include "MessageService.h"
#include "NkPrinters.h"
#include "Registry.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "ChartJobs.h"
#include "uDekiPrinter.h"
#include "uEditkousyu.h"
#include "uKikakuti.h"
#include "uKouku.h"
#include "usimei.h"
#include "Xkanrizu.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

// Fills one thickness record with computed rows, saves it and a matching rule to the database of
// the data folder, then hands the same record to one of three print jobs that write the PDF. The
// settings and the standard store are prepared first, because both the saving and the printing
// come after them. The arguments choose the row count, the job and the kubun. The exit code is 0
// when at least one page came out, 1 when saving or printing failed or gave no page, and 2 for
// missing arguments.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: print_sheet_pdf <data folder> <out.pdf> [rows] [sheet|hist|chart] [kubun] [box]\n");
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString out = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2]));
    // toInt() gives 0 for text that is no number, so such an argument makes a sheet without rows.
    const int rows = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 20;
    const QString doc = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QStringLiteral("sheet");
    const int kubun = argc > 5 ? QString::fromLocal8Bit(argv[5]).toInt() : 0;
    const QString box = argc > 6 ? QString::fromLocal8Bit(argv[6]) : QStringLiteral("1");
    QDir().mkpath(folder);
    // Set before the WriteRegString calls so that they change the file in the data folder and not
    // the default one.
    setSettingsFile(folder + QStringLiteral("/verdano.ini"));
    WriteRegString("qx71passdata", folder);
    WriteRegString("DekigataPagePrint", "True");
    WriteRegString("Sheetpurasu", "True");
    WriteRegString("SheetSaimokuPrint", "True");
    WriteRegString("SheetTani", "True");
    msg::setPaceFactor(0);
    // Only errors and warnings are printed; other messages pass silently, and questions are
    // answered Yes so that nothing waits for a click.
    msg::setHandler([](const msg::Message &m) {
        if (m.kind == msg::Kind::Error || m.kind == msg::Kind::Warning)
            std::fprintf(stderr, "%s\n", m.text.toUtf8().constData());
        return m.buttons == msg::Buttons::Ok ? msg::Answer::Ok : msg::Answer::Yes;
    });
    msg::setSavingNotice([] {});
    MakeHyoujyun();
    // The print jobs get a pointer to this same store, so the values set here reach them without
    // being passed on.
    hyoujyunStore().noteSwitch = 1;  // notes
    hyoujyunStore().limitTextSwitch = 0;  // tolerance remark
    hyoujyunStore().sheetColours = {clBlue, clBlack, clRed};

    int rc = 0;
    try {
        Tdeki rec;
        rec.Kouji->kojimei = QStringLiteral("国道改良工事");
        rec.Kousyu->Kousyumei = QStringLiteral("下層路盤工");
        rec.Kouku->Koukumei = QStringLiteral("第1工区");
        rec.Koumoku = QStringLiteral("厚さ");
        rec.SaimokuMei = QStringLiteral("クラッシャラン C-40");
        rec.Shimei->sokuteisya = QStringLiteral("山田 太郎");
        // The print input below takes its authority from the same number, so record and job agree.
        rec.kubun = QString::number(kubun);
        rec.yousiki = "1";
        rec.koumokusu = "0";
        rec.sokutenmei = "2";
        rec.nyuryoku1 = "mm";
        rec.nyuryoku2 = "mm";
        rec.syuturyoku1 = "0";
        rec.syuturyoku2 = "1";
        rec.SanoKetasu = "0";
        rec.jyougen1 = "30";
        rec.kagen1 = "-20";
        rec.jyougen2 = "20";
        rec.kagen2 = "-15";
        // For a chart the box value travels in the record, so it is set before the record is
        // saved; for a histogram it goes through classWidth instead.
        if (doc == QLatin1String("chart"))
            rec.KanrizuMemori = box;
        double sum = 0;
        rec.LineDate.clear();
        for (int i = 1; i <= rows; ++i) {
            // Runs through each whole number from -4 to 6 once in 11 rows, as 7 and 11 share no
            // factor: rows 1 to 4 give 3, -1, 6 and 2. The same row count always gives the same
            // sheet.
            const int d = ((i * 7) % 11) - 4;
            sum += d;
            // Measured value and difference both come from d, so they agree with the design value:
            // row 3 holds 150, 156 and 6.
            rec.LineDate << linedate::MakeRow(
                0,
                {QString::number(i), i % 6 == 0 ? QStringLiteral("中央") : QString(), "150",
                 QString::number(150 + d), QString::number(d), i == 1 ? QStringLiteral("立会") : QString()},
                i);
        }
        // The totals are kept in the record beside the rows and must match them: 20 rows sum to
        // 26, so the mean is 1.3. With no rows the mean stays empty, which also avoids dividing by
        // zero.
        rec.sokutensu = QString::number(rows);
        rec.goukei = QString::number(sum);
        rec.heikinti = rows ? QString::number(sum / rows, 'f', 1) : QString();
        // The rows are written only once the head is saved; either failure ends the program with
        // 1.
        if (!SaveHeadData(rec) || !ReplaceLineData(rec))
            return 1;

        // Names and limits are copied from the record so that the rule is for this very sheet, and
        // it is stored before the print job starts.
        TKikaku rule;
        rule.kousyumei = rec.KousyuMei();
        rule.Koumokumei = rec.Koumoku;
        rule.Saimokumei = rec.SaimokuMei;
        rule.kikakuue = rec.jyougen1;
        rule.kikakushita = rec.kagen1;
        rule.kubunmei = "0";
        rule.gouhi = "Checked";
        rule.jisyamei = QStringLiteral("自社規格");
        rule.KikakuPutData();

        TplPrev pl;
        // The PDF printer and its file are both set before a job gets pl, so the output goes to
        // the path given.
        pl.plSetPrinter.PrinterName = TNkPrinter::PdfPrinterName();
        pl.plSetPrinter.OutputFile = out;
        int pages = 0;
        if (doc == QLatin1String("sheet")) {
            DataSheetPrintInput in;
            in.standard = &hyoujyunStore();
            in.record = &rec;
            in.jobName = rec.KojiMei();
            in.authority = AuthorityOfIndex(kubun);
            in.yousiki = 1;
            pages = DateSheetClickPL(pl, in, 1, nullptr);
        } else {
            ChartJobInput in;
            in.standard = &hyoujyunStore();
            in.record = &rec;
            in.jobName = rec.KojiMei();
            in.authority = AuthorityOfIndex(kubun);
            // Only a histogram takes its class width from box: "hist 0 2" passes 2 here, while
            // "chart 0 2" passes 1 and has its 2 in KanrizuMemori.
            in.classWidth = doc == QLatin1String("hist") ? box : QStringLiteral("1");
            in.chartStep = QStringLiteral("1");
            pages = doc == QLatin1String("hist") ? HistClickPL(pl, in, 1, nullptr) : XkanrizuClickPL(pl, in, 1, nullptr);
        }
        std::printf("%d page(s) -> %s\n", pages, out.toUtf8().constData());
        rc = pages > 0 ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    }
    // Runs after the try block, when rec, rule and pl are gone, and also after a caught exception.
    fb::releaseIdleAttachments();
    return rc;
}
