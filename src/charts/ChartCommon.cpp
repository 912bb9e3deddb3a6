/*
 * Turns stored sheet rows and limit texts into the millimetre values, colours and pen styles that
 * the charts draw with. A row passes from a field list through NumericCells, which drops text that
 * does not convert, to DifferencesMm, which applies the unit factor. Limit texts go through
 * ReadLimit and PercentLineValue instead and are not scaled. ReadChartSettings gathers the print
 * settings once into a value that drawing code can use without going back to them.
 */
#include "ChartCommon.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "HyoujyunStore.h"
#include "LineDate.h"
#include "Print.h"
#include "PrintStyle.h"
#include "Settings.h"
#include "DekiSheet.h"

#include <algorithm>
#include <cmath>


bool IsFivePoints(const QString &koumokusu)
{
    return koumokusu != QLatin1String("0");
}

QList<int> DifferenceFields(const QString &yousiki, const QString &koumokusu)
{
    // The data form is tested first, so koumokusu has no effect for "1" and "2".
    if (yousiki == QLatin1String("1") || yousiki == QLatin1String("2"))
        return {6};
    if (IsFivePoints(koumokusu))
        return {6, 9, 12, 15, 18};
    return {6, 9, 12};
}

QList<int> DifferenceFields(const DekiFields &rec)
{
    return DifferenceFields(rec.yousiki, rec.koumokusu);
}

QList<int> AllDifferenceFields()
{
    return {6, 9, 12, 15, 18};
}

QString CellText(const QString &row, int field)
{
    return linedate::Field(row, field);
}

bool IsNumericCell(const QString &cell)
{
    return IsFloat(cell);
}

QStringList NumericCells(const QStringList &rows, const QList<int> &fields)
{
    QStringList kept;
    for (const QString &row : rows) {
        for (int field : fields) {
            // The filler reads as empty text, which does not convert, so unused cells drop out
            // here. The result no longer tells which row or field a value came from.
            const QString cell = CellText(row, field);
            if (IsNumericCell(cell))
                kept << cell;
        }
    }
    return kept;
}

QList<double> DifferencesMm(const QStringList &rows, const QList<int> &fields, double f,
                            CellConversion conv)
{
    QList<double> values;
    // Every cell here has already passed IsNumericCell, so SafeStrToFloat cannot fall back to 0
    // for unreadable text.
    for (const QString &cell : NumericCells(rows, fields))
        values << (conv == CellConversion::Numeric ? NumericStrToFloat(cell) : SafeStrToFloat(cell)) * f;
    return values;
}

ChartLimit ReadLimit(const QString &text)
{
    ChartLimit l;
    l.text = text;
    l.present = !text.isEmpty();
    l.numeric = IsFloat(text);
    // mm depends on present, not on numeric: a text that does not convert as a whole still gets a
    // finite line position.
    l.mm = l.present ? NumericStrToFloat(text) : 0;
    return l;
}

PercentLine PercentLineValue(const QString &limit, double factor, const QString &rounding)
{
    const QString v = FormatOneDecimal(factor * NumericStrToFloat(limit));
    PercentLine line;
    line.text = DekiKikakuKeisan(SafeStrToFloat(v), rounding);
    // The position is read back from the rounded text, so the line lies exactly at the value its
    // text states.
    line.mm = NumericStrToFloat(line.text);
    return line;
}

TColor ClassFillColor(const THyoujyunStore &store, int k)
{
    // Class 3 reads column 23; class -25 is clamped and reads column 0.
    return store.histColours[std::clamp(k, -20, 20) + 20];
}

int SeriesSlot(int field, const QString &yousiki, const QString &koumokusu)
{
    const QList<int> fields = DifferenceFields(yousiki, koumokusu);
    const int pos = fields.indexOf(field);
    if (pos < 0)
        return -1;
    // One field can have different slots: field 9 is slot 2 with three points but slot 1 with
    // five.
    if (fields.size() == 1)
        return 2;                 // C線
    if (fields.size() == 3)
        return pos + 1;           // L線1, C線, R線1
    return pos;                   // L線2 … R線2
}

TColor SeriesColor(const THyoujyunStore &store, int slot)
{
    // The -1 of SeriesSlot would be clamped to slot 0 here, so callers must test for it first.
    return store.seriesColours[std::clamp(slot, 0, 4)];
}

TPenStyle SeriesPenStyle(const THyoujyunStore &store, int slot)
{
    return GetPStyle(store.seriesLineKinds[std::clamp(slot, 0, 4)]);
}

ChartSettings ReadChartSettings(const THyoujyunStore &standard)
{
    ChartSettings s;
    s.pageNumbers = settings::PageNumbers.on();
    s.detailName = settings::ChartDetailName.on();
    s.periodDates = settings::ChartPeriodDates.on();
    s.sicyouDetail = settings::SicyouDetail.on();
    s.contractorCaption = settings::JyucyusyaCaption.off();
    s.dateStyle = settings::DateStyle.read();
    s.classValues = settings::HistScale.read();
    s.rounding = settings::PercentRounding.read();
    s.company80Color = settings::Company80Colour.value();
    s.company50Color = settings::Company50Colour.value();
    s.company80Style = GetPStyle(settings::Company80LineKind.read());
    s.company50Style = GetPStyle(settings::Company50LineKind.read());
    s.standard = standard;
    return s;
}

QString PageNumberText(int page, int pages)
{
    return QString::number(page) + QLatin1Char('/') + QString::number(pages);
}

void DrawPageNumber(TplPrev &PL, const ChartSettings &set, int page, int pages, float X1, float Y1, float X2,
                    float Y2)
{
    if (!set.pageNumbers)
        return;
    PL.SetFontColor(clBlack);
    PL.SetFontSize(10);
    DrawTextBoxPL(PL, PageNumberText(page, pages), TextAlign::Center, {X1, Y1, X2, Y2});
}

float Amari(float A, float B)
{
    if (std::fabs(B) < 1e-6f)
        return A;
    const float q = A / B;
    if (!std::isfinite(q))
        return A;
    // The result keeps the sign of A: 7.5 and 2 give 1.5, -7.5 and 2 give -1.5.
    return A - B * std::trunc(q);
}

bool PositiveStep(const QString &text, double &value)
{
    const double v = NumericStrToFloat(text);
    if (std::isfinite(v) && v > 0) {
        value = v;
        return true;
    }
    value = 0;
    return false;
}
