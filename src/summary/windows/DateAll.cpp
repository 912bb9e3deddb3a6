/*
 * Prints the stored sheets of a job in one unattended run. PrintAll walks the chosen rows: LoadRow
 * fills one shared Tdeki with the row's key, tolerance rule and stored data, then the Print
 * methods build a print job from that record on the caller's TplPrev and send it to the printer.
 * Record and component are reused from row to row, so a document has to be reported before the
 * next one is recorded. What cannot be drawn is collected in the result instead of stopping the
 * run, and BatchLeftOutMessage turns that list into text for the user.
 */
#include "DateAll.h"

#include "Authority.h"
#include "ChartCommon.h"
#include "ChartJobs.h"
#include "DataSheetAssembly.h"
#include "DekiKikaku.h"
#include "HistForm.h"
#include "KanrizuScale.h"
#include "Registry.h"
#include "SheetDispatch.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "Torimatome.h"
#include "uEditkoji.h"
#include "Xkanrizu.h"
#include "fbdb.h"
#include "uDekiPrinter.h"
#include "uEditkousyu.h"
#include "uKouku.h"

#include <algorithm>

// Constructor and destructor are defined here because the header only forward-declares Tdeki, and
// destroying the unique_ptr member needs the complete type.
TDateAll::TDateAll() = default;
TDateAll::~TDateAll() = default;

Tdeki &TDateAll::record()
{
    if (!m_rec)
        m_rec = std::make_unique<Tdeki>();
    return *m_rec;
}

QStringList TDateAll::GetKoujimei()
{
    QStringList names;
    fb::DbOperation op(GetDbFileName());
    fb::Query &q = op.query();
    // KOJI can hold the same name more than once, and distinct lists it once. There is no order
    // by, so the order is up to the database.
    q.setSql(QStringLiteral("select distinct KOJIMEI from KOJI"));
    q.open();
    for (; !q.eof(); q.next())
        names << q.text(QStringLiteral("KOJIMEI"));
    op.close();
    return names;
}

QString TDateAll::GetKoujiCode(const QString &kojimei)
{
    return summary::LookupJobCode(kojimei);
}

bool TDateAll::LoadRow(const QString &kojimei, const BatchRow &row)
{
    Tdeki &rec = record();
    // The record still holds the previous row's sheet, so its dates go before the new key is set.
    // GetKikakuti takes nothing but the record, so the key fields have to be filled before it is
    // called.
    rec.LineDate.clear();
    rec.Kouji->kojimei = kojimei;
    rec.Kousyu->Kousyumei = row.kousyu;
    rec.SaimokuMei = row.saimoku;
    rec.Koumoku = row.koumoku;
    rec.Kouku->Koukumei = row.kouku;
    GetKikakuti(rec);
    // Header and rows in one transaction; a key without a stored header is
    // not printed (it would print what the previous row left).
    return LoadSheetData(rec);
}

namespace {

// Printed without preview; pages recorded, 0 when nothing was drawn.
int printDocument(TplPrev &PL, QWidget *parent)
{
    // Without pages ShowOrPrint is not reached, so no empty job goes to the printer; PrintAll
    // reads the 0 as nothing to report.
    if (PL.PageCount() == 0)
        return 0;
    ShowOrPrint(PL, 1, parent);
    return PL.PageCount();
}

void chartDefaults(Tdeki &rec)
{
    if (rec.Bunpu.isEmpty())
        rec.Bunpu = QStringLiteral("1");
    if (rec.KanrizuMemori.isEmpty())
        rec.KanrizuMemori = QStringLiteral("1");
}

// The stored value a chart is drawn with (empty ones made "1"), and whether
// it can be drawn with it.
const QString &chartStep(Tdeki &rec, BatchKind kind)
{
    // The default is written into the record itself, so the drawing code that gets this record
    // later sees the same "1" that was checked here.
    chartDefaults(rec);
    return kind == BatchKind::Histogram ? rec.Bunpu : rec.KanrizuMemori;
}

// The 支庁 chart takes any step (no ticks for one that is not positive).
bool chartStepValid(Tdeki &rec, BatchKind kind)
{
    // Getting the step through chartStep fills in the defaults first, so an empty class width is
    // tested as "1" and passes, while a stored "0" fails. The parsed number in w is not needed
    // here.
    const QString &step = chartStep(rec, kind);
    double w = 0;
    if (kind == BatchKind::Histogram)
        return PositiveStep(step, w);
    return AuthorityOfText(rec.kubun) == Authority::Sicyou || KanrizuMemoriValid(step);
}

QString sheetText(const BatchRow &row)
{
    QStringList parts;
    // Empty parts are dropped so that no separator is doubled: 工種 "A", no 細目名, 測定項目 "B" and 工区名
    // "C" give "A／B／C".
    for (const QString &p : {row.kousyu, row.saimoku, row.koumoku, row.kouku})
        if (!p.isEmpty())
            parts << p;
    return parts.join(QStringLiteral("／"));
}

}  // namespace

int TDateAll::PrintDataSheet(TplPrev &PL, const QString &jobName, QWidget *parent)
{
    const Tdeki &rec = record();
    // For both fields just the text "0" selects variant 0; anything else, an empty field included,
    // selects 1.
    const SheetDispatchEntry d = SheetDispatch(AuthorityOfText(rec.kubun), rec.yousiki == QLatin1String("0") ? 0 : 1,
                                               rec.koumokusu == QLatin1String("0") ? 0 : 1);
    const AssembledDataSheet a = AssembleDataSheetJob(&rec, jobName, d, hyoujyunStore());
    // A sheet without a rule leaves the earlier one in place, so after a run m_rule is that of the
    // last sheet where one was found.
    if (a.rule.found)
        m_rule = a.rule;
    RecordDataSheetJob(PL, a.job);
    return printDocument(PL, parent);
}

int TDateAll::PrintHistogram(TplPrev &PL, const QString &jobName, const ChartInputs &in, const ChartSettings &set,
                             QWidget *parent)
{
    Tdeki &rec = record();
    // PrintAll has tested the step already in order to report it; testing again here covers a
    // direct call and makes sure the default is in the record before the job is built.
    if (!chartStepValid(rec, BatchKind::Histogram))
        return 0;
    RecordHistJob(PL, ChartJob{jobName, AuthorityOfText(rec.kubun), ChartSheetToDraw(rec), in, set});
    return printDocument(PL, parent);
}

int TDateAll::PrintControlChart(TplPrev &PL, const QString &jobName, const ChartInputs &in,
                                const ChartSettings &set, QWidget *parent)
{
    Tdeki &rec = record();
    if (!chartStepValid(rec, BatchKind::ControlChart))
        return 0;
    RecordKanrizuJob(PL, ChartJob{jobName, AuthorityOfText(rec.kubun), ChartSheetToDraw(rec), in, set});
    return printDocument(PL, parent);
}

BatchRunResult TDateAll::PrintAll(TplPrev &PL, const BatchRunInput &in)
{
    BatchRunResult result;
    // RuleRead must speak for this run alone, so the rule of an earlier run is dropped before
    // anything can fail.
    m_rule = RuleGouhi();
    Tdeki &rec = record();
    // The job's own record (ordering party, contractor) for the page headers.
    rec.Kouji->kojimei = in.jobName;
    LoadKojiByName(rec);
    // Read once before the loop, so all charts of the run share the same settings.
    const ChartSettings chartSettings = ReadChartSettings(hyoujyunStore());

    for (const BatchRow &row : in.rows) {
        if (row.kousyu.isEmpty())
            continue;
        // A row whose sheet is no longer stored is noted by its grid number and the run goes on
        // with the next one.
        if (!LoadRow(in.jobName, row)) {
            result.skipped << row.row;
            continue;
        }
        // A fresh copy for the row: the two line switches come from the grid, the other chart
        // inputs stay as the main window gave them.
        ChartInputs chart = in.chart;
        chart.line80 = row.line80;
        chart.line50 = row.line50;

        // Follows up one printed document. Title and orientation are read from PL now, because the
        // next document overwrites them, and onPrinted comes before between while the pages are
        // still recorded.
        auto done = [&](BatchKind kind, int pages) {
            if (pages == 0)
                return;
            const BatchDocument doc{row.row, kind, PL.Title(), PL.plSetPrinter.Orientation, pages};
            result.documents << doc;
            if (in.onPrinted)
                in.onPrinted(PL, doc);
            if (in.between)
                in.between();
        };
        // An unknown 区分 has no data-sheet layout; its charts print as
        // those of 開発局 and 土木現業所.
        if (row.dataSheet && AuthorityOfText(rec.kubun) == Authority::None)
            result.leftOut << BatchLeftOut{row.row, BatchKind::DataSheet, sheetText(row), rec.kubun};
        else if (row.dataSheet)
            done(BatchKind::DataSheet, PrintDataSheet(PL, in.jobName, in.parent));
        // A chart whose stored step is unusable is left out and reported.
        auto usable = [&](BatchKind kind) {
            if (chartStepValid(rec, kind))
                return true;
            // The value reported is the text after defaulting, so the user sees the step that was
            // rejected, such as "0".
            result.leftOut << BatchLeftOut{row.row, kind, sheetText(row), chartStep(rec, kind)};
            return false;
        };
        if (row.histogram && usable(BatchKind::Histogram))
            done(BatchKind::Histogram, PrintHistogram(PL, in.jobName, chart, chartSettings, in.parent));
        if (row.chart && usable(BatchKind::ControlChart))
            done(BatchKind::ControlChart, PrintControlChart(PL, in.jobName, chart, chartSettings, in.parent));
    }
    return result;
}

QString BatchLeftOutMessage(const QList<BatchLeftOut> &leftOut)
{
    if (leftOut.isEmpty())
        return QString();
    // The heading says 図表 as soon as one data sheet is in the list, and 図 when the list holds
    // charts alone.
    const bool anySheet = std::any_of(leftOut.begin(), leftOut.end(),
                                      [](const BatchLeftOut &l) { return l.kind == BatchKind::DataSheet; });
    QStringList lines{anySheet ? QStringLiteral("次の図表は印刷しませんでした。")
                               : QStringLiteral("次の図は印刷しませんでした。")};
    for (const BatchLeftOut &l : leftOut) {
        if (l.kind == BatchKind::DataSheet) {
            // The texts go in through one two-argument arg call, which replaces both places in a
            // single pass; with chained calls a "%3" inside a sheet name would be taken for a
            // placeholder.
            lines << QStringLiteral("・%1行目 %2 のデータシート：区分「%3」のデータシートの様式はありません。")
                         .arg(l.row)
                         .arg(l.sheet, l.value);
            continue;
        }
        const bool hist = l.kind == BatchKind::Histogram;
        // A control chart in row 5 with the step "0" reads "・5行目 … の管理図：管理図目盛「0」が0より大きい数値ではありません。"
        lines << QStringLiteral("・%1行目 %2 の%3：%4「%5」が0より大きい数値ではありません。")
                     .arg(l.row)
                     .arg(l.sheet, hist ? QStringLiteral("ヒストグラム") : QStringLiteral("管理図"),
                          hist ? QStringLiteral("ヒストグラム分布") : QStringLiteral("管理図目盛"), l.value);
    }
    lines << QStringLiteral("データを開いて値を直し、登録してから印刷し直してください。");
    return lines.join(QLatin1Char('\n'));
}
