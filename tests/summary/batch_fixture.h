// Fixture of the batch-print tests: a job with one stored sheet of every
// authority and data form, on a real Firebird file, a printer list with
// only the PDF entry, and the pages each kind of document draws for a sheet
// when printed on its own.
#pragma once

#include "StoredSheetFixture.h"

#include "DateAll.h"
#include "DekiKikaku.h"
#include "Dosuhyou.h"
#include "HistForm.h"
#include "NkPrinters.h"
#include "plOutput.h"
#include "SheetDispatch.h"
#include "Sicyoukanrizu.h"
#include "Xkanrizu.h"
#include "uDekiPrinter.h"
#include "SheetStorage.h"

#include <QProcess>
#include <QStandardPaths>

namespace batchtest {

inline const QString kJob = QStringLiteral("国道改良工事");

// One sheet of the fixture job: authority, points (1 thickness, 3 or 5
// height), work type (which orders the listing) and survey points.
struct SheetSpec {
    QString kubun;
    int points;
    QString kousyu;
    int rows;
};

// Every authority × data form, listed in this order.
inline const QList<SheetSpec> &fixtureSheets()
{
    static const QList<SheetSpec> specs = {
        {"0", 1, "01開発厚さ", 25}, {"0", 3, "02開発高さ3", 5}, {"0", 5, "03開発高さ5", 5},
        {"1", 1, "04土現厚さ", 5},  {"1", 3, "05土現高さ3", 5}, {"1", 5, "06土現高さ5", 5},
        {"2", 1, "07支庁厚さ", 5},  {"2", 3, "08支庁高さ3", 5}, {"2", 5, "09支庁高さ5", 21},
    };
    return specs;
}

// Number of pages of a PDF file (pdfinfo; -1 when it is missing).
inline int pdfPages(const QString &file)
{
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        return -1;
    QProcess p;
    p.start(pdfinfo, {file});
    p.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class BatchFixture : public sheettest::StoredSheetFixture {
protected:
    void SetUp() override
    {
        StoredSheetFixture::SetUp();
        NkPrinter().SetPrinterSource([] { return QStringList{}; }, [] { return QString(); });
        WriteRegString("DekigataPagePrint", "True");
        for (const SheetSpec &s : fixtureSheets())
            storeSheet(s, kJob);
    }
    void TearDown() override
    {
        NkPrinter().SetPrinterSource({}, {});
        SetPdfFileChooser({});
        StoredSheetFixture::TearDown();
    }

    // Stores a sheet of the spec under the job (measured item by data form,
    // section 第1工区, class width and chart step empty).
    void storeSheet(const SheetSpec &s, const QString &job)
    {
        Tdeki r;
        fillSheet(r, s.kubun, s.points, s.rows);
        r.Kouji->kojimei = job;
        r.Kousyu->Kousyumei = s.kousyu;
        r.ID = 0;
        r.Bunpu.clear();
        r.KanrizuMemori.clear();
        store(r);
    }

    // The sheet of a work type loaded into a fresh record the way the
    // interactive jobs load it (key, rule, stored header and rows).
    std::unique_ptr<Tdeki> loaded(const QString &kousyu)
    {
        auto r = std::make_unique<Tdeki>();
        r->Kouji->kojimei = kJob;
        r->Kousyu->Kousyumei = kousyu;
        r->Kouku->Koukumei = QStringLiteral("第1工区");
        const SheetSpec s = spec(kousyu);
        r->Koumoku = s.points == 1 ? QStringLiteral("厚さ") : QStringLiteral("高さ");
        GetKikakuti(*r);
        EXPECT_TRUE(LoadSheetData(*r)) << kousyu.toStdString();
        return r;
    }

    static SheetSpec spec(const QString &kousyu)
    {
        for (const SheetSpec &s : fixtureSheets())
            if (s.kousyu == kousyu)
                return s;
        return {};
    }

    // The operation log of one document of a sheet drawn on its own: the
    // data sheet through the interactive data-sheet job, the charts by their
    // page methods with the given inputs.
    QStringList expectedLog(const QString &kousyu, BatchKind kind, const ChartInputs &in)
    {
        std::unique_ptr<Tdeki> r = loaded(kousyu);
        const SheetSpec s = spec(kousyu);
        const int kubun = s.kubun.toInt();
        TplPrev pl;
        if (kind == BatchKind::DataSheet) {
            QStringList log;
            SetPrintCycleHooks({{}, [&](TplPrev &p) { log = p.OperationLog(); }});
            DataSheetPrintInput d;
            d.standard = &hyoujyunStore();
            d.record = r.get();
            d.jobName = kJob;
            d.authority = AuthorityOfIndex(kubun);
            d.yousiki = s.points == 1 ? 1 : 0;
            d.points = s.points == 5 ? 1 : 0;
            d.classWidth = "1";
            DateSheetClickPL(pl, d, 0, nullptr);
            SetPrintCycleHooks({});
            return log;
        }
        TakasaMaxMin(*r);
        r->Bunpu = "1";
        r->KanrizuMemori = "1";
        pl.plSetPrinter.Orientation = kind == BatchKind::ControlChart || kubun == 2 ? poLandscape : poPortrait;
        const ChartSettings set = ReadChartSettings(hyoujyunStore());
        const DekiSheet sheet = SheetToDraw(*r);
        pl.BeginDoc();
        if (kind == BatchKind::Histogram) {
            if (kubun == 2)
                Dosuhyou(pl, sheet, in, set);
            else
                HistForm(pl, sheet, in, set);
        } else if (kubun == 2) {
            const SicyouScale s = sicyoukanrizu(pl, sheet, in, set);
            sicyoukanrizuDate(pl, sheet, in, set, s);
        } else {
            const XkanrizuScale s = Xkanrizu(pl, sheet, in, set);
            XkanrizuDate(pl, sheet, in, set, s);
        }
        pl.EndDoc();
        return pl.OperationLog();
    }

    static int pagesOf(const QStringList &log)
    {
        return int(log.filter(QRegularExpression(QStringLiteral("^Page \\d+ "))).size());
    }

    // A row of the listing with every switch ticked.
    static BatchRow rowOf(int gridRow, const QString &kousyu)
    {
        BatchRow r;
        r.row = gridRow;
        r.kousyu = kousyu;
        r.koumoku = spec(kousyu).points == 1 ? QStringLiteral("厚さ") : QStringLiteral("高さ");
        r.kouku = QStringLiteral("第1工区");
        r.dataSheet = r.histogram = r.chart = r.line80 = r.line50 = true;
        return r;
    }
};

}  // namespace batchtest
