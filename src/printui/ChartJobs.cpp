#include "ChartJobs.h"

#include "HistForm.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "Xkanrizu.h"
#include "uEditkousyu.h"
#include "uDekiPrinter.h"

int HistClickPL(TplPrev &PL, const ChartJobInput &in, int N, QWidget *parent)
{
    if (!RecordHistJob(PL, in))
        return 0;
    ShowOrPrint(PL, N, parent);
    return PL.PageCount();
}

QString HistButtonPrint(const ChartJobInput &in, QWidget *parent)
{
    ChartJobInput job = in;
    if (job.classWidth == kUntouchedClassWidth)
        job.classWidth = QStringLiteral("1");
    if (AskSaveBeforePrint(in.sheetSaved, in.save))
        RunPrintCycle(parent, [&](TplPrev &PL, int n) { return HistClickPL(PL, job, n, parent); });
    return job.classWidth;
}

int XkanrizuClickPL(TplPrev &PL, const ChartJobInput &in, int N, QWidget *parent)
{
    if (!RecordKanrizuJob(PL, in))
        return 0;
    ShowOrPrint(PL, N, parent);
    return PL.PageCount();
}

QString KanrizuButtonPrint(const ChartJobInput &in, QWidget *parent)
{
    ChartJobInput job = in;
    if (job.classWidth == kUntouchedClassWidth || job.classWidth.isEmpty())
        job.classWidth = QStringLiteral("1");
    if (AskSaveBeforePrint(in.sheetSaved, in.save))
        RunPrintCycle(parent, [&](TplPrev &PL, int n) { return XkanrizuClickPL(PL, job, n, parent); });
    return job.classWidth;
}

int PrintDispersion(const RadarJobInput &in)
{
    if (!in.record)
        return 0;
    RadarTables t = GatherRadar(*in.record, in.formToDb);
    if (in.confirm && !in.confirm(t))
        return 0;
    TplPrev PL;
    PL.SetFileName(in.record->Koumoku + QStringLiteral("のバラツキ"));  // the page's title
    Tdeki &rec = *in.record;
    const RadarRecording r = RecordRadar(PL, rec, t);
    if (r.charted) {
        // The record holds the last sheet charted, as the page took it.
        rec.Kousyu->Kousyumei = r.kousyumei;
        rec.SaimokuMei = r.saimokuMei;
        LoadHeadData(rec);
        rec.jyougen1 = r.jyougen1;
    }
    ShowOrPrint(PL, 0, in.parent);
    return r.pages;
}
