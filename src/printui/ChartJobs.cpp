/*
 * Runs the chart jobs: load the stored sheets, record the pages on a TplPrev, then preview or
 * print. The two click functions share one pattern: they start from a job without a sheet, fill it
 * only when loading and checks succeed, and show nothing when the recording answers false. The
 * button functions put the save question and the print cycle around them. The radar print instead
 * gathers several sheets into a record of its own, lets the caller confirm the tables, reads the
 * headers again and records one page, so the shown record is not used as the loading place.
 */
#include "ChartJobs.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "DekiKikaku.h"
#include "HistForm.h"
#include "KanrizuScale.h"
#include "MessageService.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "Xkanrizu.h"
#include "uEditkoji.h"
#include "uEditkousyu.h"
#include "uDekiPrinter.h"
#include "uKouku.h"
#include "usimei.h"

#include <cmath>

namespace {

// A chart job of the window's key, without its sheet.
ChartJob chartJobOf(const ChartJobInput &in)
{
    // The sheet and the settings are filled in later by the click functions, and only once the
    // load has succeeded; the recording gets the job either way.
    ChartJob job;
    job.jobName = in.jobName;
    job.authority = in.authority;
    job.chart = in.chart;
    return job;
}

}  // namespace

DekiSheet ChartSheetToDraw(const Tdeki &rec)
{
    DekiSheet sheet = SheetToDraw(rec);
    // The statistics go into the copy, so the record keeps its own.
    LoadedTakasaMaxMin(sheet);
    return sheet;
}

int HistClickPL(TplPrev &PL, const ChartJobInput &in, int N, QWidget *parent)
{
    ChartJob job = chartJobOf(in);
    // An empty box draws with class width 1.
    const QString bunpu = in.classWidth.isEmpty() ? QStringLiteral("1") : in.classWidth;
    // The width is checked first: a refused one skips the load and leaves the record as it was.
    if (CheckHistBunpu(bunpu) && LoadShownSheet(in, true)) {
        job.settings = ReadChartSettings(StandardValuesOf(in));
        // Set after the load, so the window's width wins over the stored one. The control chart
        // does the opposite and keeps a stored width.
        in.record->Bunpu = bunpu;
        job.sheet = ChartSheetToDraw(*in.record);
    }
    // Also reached with a job that holds no sheet; the recording decides whether that gives a
    // page.
    if (!RecordHistJob(PL, job))
        return 0;
    ShowOrPrint(PL, N, parent);
    return PL.PageCount();
}

QString HistButtonPrint(const ChartJobInput &in, QWidget *parent)
{
    ChartJobInput job = in;
    // An empty width is left alone here, since HistClickPL draws it as "1" by itself; the caller
    // then gets the empty width back.
    if (job.classWidth == kUntouchedClassWidth)
        job.classWidth = QStringLiteral("1");
    if (AskSaveBeforePrint(in.sheetSaved, in.save))
        RunPrintCycle(parent, [&](TplPrev &PL, int n) { return HistClickPL(PL, job, n, parent); });
    return job.classWidth;
}

int XkanrizuClickPL(TplPrev &PL, const ChartJobInput &in, int N, QWidget *parent)
{
    ChartJob job = chartJobOf(in);
    if (LoadShownSheet(in, true)) {
        Tdeki &rec = *in.record;
        auto orOne = [](const QString &t) { return t.isEmpty() ? QStringLiteral("1") : t; };
        // The stored value comes first, then the window's, then "1": a stored "5" stays "5"; with
        // nothing stored, "2" in the box gives "2" and an empty box "1".
        if (rec.Bunpu.isEmpty())
            rec.Bunpu = orOne(in.classWidth);
        if (rec.KanrizuMemori.isEmpty())
            rec.KanrizuMemori = orOne(in.chartStep);
        // The 支庁 chart draws its page without ticks for such a step.
        if (in.authority != Authority::Sicyou && !KanrizuMemoriValid(rec.KanrizuMemori)) {
            // After the message the job goes on without a sheet, as when the load fails.
            msg::warning(KanrizuMemoriError());
        } else {
            job.settings = ReadChartSettings(StandardValuesOf(in));
            job.sheet = ChartSheetToDraw(rec);
        }
    }
    if (!RecordKanrizuJob(PL, job))
        return 0;
    ShowOrPrint(PL, N, parent);
    return PL.PageCount();
}

QString KanrizuButtonPrint(const ChartJobInput &in, QWidget *parent)
{
    ChartJobInput job = in;
    // The new width is returned even when the save question ends the print.
    if (job.classWidth == kUntouchedClassWidth || job.classWidth.isEmpty())
        job.classWidth = QStringLiteral("1");
    if (AskSaveBeforePrint(in.sheetSaved, in.save))
        RunPrintCycle(parent, [&](TplPrev &PL, int n) { return XkanrizuClickPL(PL, job, n, parent); });
    return job.classWidth;
}

namespace {

// to := the values of from: its key, header, tolerances, statistics and rows
// (of the master records, the names only).
void copySheetValues(const Tdeki &from, Tdeki &to)
{
    // Assigned through the base type, so only the DekiFields part is replaced; the master records
    // stay those of the target and take over just a name each.
    static_cast<DekiFields &>(to) = from;
    to.Kouji->kojimei = from.Kouji->kojimei;
    to.Shimei->sokuteisya = from.Shimei->sokuteisya;
    to.Kousyu->Kousyumei = from.Kousyu->Kousyumei;
    to.Kouku->Koukumei = from.Kouku->Koukumei;
}

// The gathering into sheet, the record the sheets are loaded into: each
// sheet starts from the shown record's values (after formToDb).
RadarTables gatherRadarInto(Tdeki &sheet, const Tdeki &shown, const std::function<void()> &formToDb)
{
    RadarTables t;
    t.sheets.clear();
    t.points.clear();
    // Must run before the copy: it writes the window's values into the shown record, which is then
    // copied.
    if (formToDb)
        formToDb();
    copySheetValues(shown, sheet);
    Tdeki &rec = sheet;
    // The list is taken once, by the key of the shown record, before the loop overwrites the work
    // type and detail in rec.
    const QStringList items = GetKousyuSaimokuList(rec.KojiMei(), rec.KoukuMei(), rec.Koumoku);
    int n = 0;
    for (const QString &item : items) {
        // Column 0 takes no sheet, so one less than ColCount fit; items beyond that are not
        // loaded.
        if (n == RadarTable::ColCount - 1)
            break;
        if (formToDb)
            formToDb();
        // Starting again from the shown record keeps values of the sheet before from carrying over
        // into this one.
        copySheetValues(shown, rec);
        // The list joins work type and detail with "#": "A#B" gives Kousyumei "A" and SaimokuMei
        // "B".
        rec.Kousyu->Kousyumei = TextBefore(item, QStringLiteral("#"));
        rec.SaimokuMei = TextAfter(item, QStringLiteral("#"));
        rec.LineDate.clear();
        LoadHeadData(rec);
        LoadLineData(rec);
        // With only a lower tolerance stored, its size serves as the upper one: "-30" gives 30.
        if (rec.jyougen1.isEmpty() && !rec.kagen1.isEmpty())
            rec.jyougen1 = FormatGeneral(std::fabs(SafeStrToFloat(rec.kagen1)));
        // Left before n is raised, so a skipped sheet leaves no gap between the columns.
        if (rec.jyougen1.isEmpty() || SafeStrToFloat(rec.jyougen1) == 0)
            continue;
        ++n;
        double mx, mn, maxStart, minStart;
        // The form decides which statistics count: "0" takes tMax and tMin, the others SaMax and
        // SaMin. Each pair has its own start values, needed below to tell whether a value was
        // found.
        if (rec.yousiki != QLatin1String("0")) {
            LoadedMaxMin(rec);
            mx = rec.SaMax, mn = rec.SaMin, maxStart = kSaMaxStart, minStart = kSaMinStart;
        } else {
            LoadedTakasaMaxMin(rec);
            mx = rec.tMax, mn = rec.tMin, maxStart = kSekkeiMaxStart, minStart = kSekkeiMinStart;
        }
        t.sheets.cell(n, 0) = item;
        t.points.cell(n, 0) = item;
        t.sheets.cell(n, 1) = rec.heikinti;
        // A statistic still at its start value means no row gave one; the cell stays empty instead
        // of showing the start number.
        t.sheets.cell(n, 2) = mx == maxStart ? QString() : FormatGeneral(mx);
        t.sheets.cell(n, 3) = mn == minStart ? QString() : FormatGeneral(mn);
        t.sheets.cell(n, 4) = rec.jyougen1;
        t.sheets.cell(n, 5) = rec.kagen1;
    }
    return t;
}

}  // namespace

RadarTables GatherRadar(const Tdeki &shown, const std::function<void()> &formToDb)
{
    Tdeki sheet;
    return gatherRadarInto(sheet, shown, formToDb);
}

RadarHeads LoadRadarHeads(const Tdeki &rec, const RadarTables &t)
{
    RadarHeads heads;
    Tdeki sheet;
    sheet.Kouji->kojimei = rec.KojiMei();
    sheet.Kouku->Koukumei = rec.KoukuMei();
    sheet.Koumoku = rec.Koumoku;
    for (int c = 1; c < RadarTable::ColCount; ++c) {
        // An empty average marks a column without a sheet; its head keeps the default values, so
        // heads and columns share one index.
        if (t.sheets.cell(c, 1).isEmpty())
            continue;
        const QString name = t.sheets.cell(c, 0);
        sheet.Kousyu->Kousyumei = TextBefore(name, QStringLiteral("#"));
        sheet.SaimokuMei = TextAfter(name, QStringLiteral("#"));
        RadarColumnHead &h = heads[size_t(c)];
        h.stored = LoadHeadData(sheet);
        // The names are taken after the load, as the record holds them then.
        h.kousyumei = sheet.Kousyu->Kousyumei;
        h.saimokuMei = sheet.SaimokuMei;
        h.head = RadarHeadOf(sheet);
    }
    return heads;
}

RadarRecording PrintDispersion(const RadarJobInput &in)
{
    if (!in.record)
        return {};
    // The page starts from the last sheet gathered.
    Tdeki sheet;
    RadarTables t = gatherRadarInto(sheet, *in.record, in.formToDb);
    // The caller gets the tables by reference, so changes it makes reach both the headers and the
    // page. Without a confirm function the print goes straight on.
    if (in.confirm && !in.confirm(t))
        return {};
    TplPrev PL;
    PL.SetFileName(sheet.Koumoku + QStringLiteral("のバラツキ"));  // the page's title
    const RadarRecording r = RecordRadar(PL, sheet, t, LoadRadarHeads(sheet, t));
    ShowOrPrint(PL, 0, in.parent);
    return r;
}

void KeepLastSheetCharted(Tdeki &rec, const RadarRecording &r)
{
    if (!r.charted)
        return;
    rec.Kousyu->Kousyumei = r.kousyumei;
    rec.SaimokuMei = r.saimokuMei;
    LoadHeadData(rec);
    // Set after the header load, which would otherwise put the stored tolerance back; the page may
    // have taken its value from the lower one.
    rec.jyougen1 = r.jyougen1;
}
