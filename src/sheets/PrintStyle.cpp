/*
 * Converts stored texts and settings into the pen styles, number formats, rounded limit texts and
 * colours that printing uses. The functions keep no state and work from their arguments alone, so
 * they can be called in any order. Texts with no match fall back to a default instead of failing:
 * a dash-dot pen, the caller's start format or one decimal.
 */
#include "PrintStyle.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "DataSheet.h"
#include "HyoujyunStore.h"
#include "DekiSheet.h"

#include <cmath>
#include <utility>

TPenStyle GetPStyle(const QString &SSS)
{
    if (SSS.isEmpty() || SSS == hyoujyun::kJissen)
        return psSolid;
    if (SSS == hyoujyun::kHasen)
        return psDot;
    return psDashDot;
}

ChartStyles PenStyle(const THyoujyunStore &store)
{
    ChartStyles s;
    s.L2 = GetPStyle(store.seriesLineKinds[0]);
    s.L1 = GetPStyle(store.seriesLineKinds[1]);
    s.C = GetPStyle(store.seriesLineKinds[2]);
    s.R1 = GetPStyle(store.seriesLineKinds[3]);
    s.R2 = GetPStyle(store.seriesLineKinds[4]);
    s.ki1 = GetPStyle(store.limitLineKinds[0]);
    s.ki2 = GetPStyle(store.limitLineKinds[1]);
    s.he = GetPStyle(store.limitLineKinds[2]);
    s.p50 = GetPStyle(store.limitLineKinds[3]);
    s.p80 = GetPStyle(store.limitLineKinds[4]);
    return s;
}

namespace {

// "0" … "3" → mask and count; any other text keeps f.
void ketasu(const QString &setting, SheetNumberFormat &f)
{
    static const char *const masks[] = {"0", "0.0", "0.00", "0.000"};
    for (int i = 0; i < 4; ++i) {
        // Exact text match, and the index doubles as the decimal count: "2" gives mask "0.00" with
        // 2 decimals, while "02" matches nothing and leaves f alone.
        if (setting == QString::number(i)) {
            f = SheetNumberFormat{QLatin1String(masks[i]), i};
            return;
        }
    }
}

}  // namespace

// One decimal, half away from zero on the decimal value (the four-decimal
// step absorbs the binary representation error: 0.15 → 0.2, 0.25 → 0.3).
QString FormatOneDecimal(double v)
{
    const long double a = std::fabs(static_cast<long double>(v));
    // 0.15 is stored slightly low, so a × 10 + 0.5 falls just under 2; scaled by 10000 and rounded
    // it becomes 20000, and the floor below then yields 2, hence 0.2.
    const long double m = std::nearbyint((a * 10.0L + 0.5L) * 10000.0L);
    long double r = std::floor(m / 10000.0L) / 10.0L;
    if (v < 0)
        r = -r;
    QString s = QString::number(static_cast<double>(r), 'f', 1);
    // -0.04 rounds to a negative zero, which must not print a sign.
    if (s == QLatin1String("-0.0"))
        s = QStringLiteral("0.0");
    return s;
}

SheetFormats GetKetasu(const QString &syuturyoku1, const QString &syuturyoku2, const QString &SanoKetasu,
                       SheetFormats start)
{
    ketasu(syuturyoku1, start.design);
    ketasu(syuturyoku2, start.average);
    ketasu(SanoKetasu, start.difference);
    return start;
}

SheetFormats GetKetasu(const DekiFields &deki, SheetFormats start)
{
    return GetKetasu(deki.syuturyoku1, deki.syuturyoku2, deki.SanoKetasu, std::move(start));
}

QString DekiKikakuKeisan(double DDD, const QString &how)
{
    // A NaN or infinite value prints as 0.0 whatever how says.
    if (!std::isfinite(DDD))
        return FormatOneDecimal(0);
    const auto &texts = hyoujyun::marumeTexts();
    // ceil above zero, floor below: 2.1 gives 3, -2.1 gives -3.
    if (how == texts[1])
        return FormatGeneral(DDD >= 0 ? std::ceil(DDD) : std::floor(DDD));
    if (how == texts[2])
        return FormatGeneral(std::trunc(DDD));
    if (how == texts[3])
        return FormatGeneral(RoundDecimals(DDD, 0));
    return FormatOneDecimal(DDD);
}

TColor SheetSaColor(const THyoujyunStore &store, const QString &SSS, bool minusColour)
{
    if (minusColour)
        return SafeStrToFloat(SSS) >= 0 ? 0 : store.sheetColours[2];
    return store.sheetColours[2];
}
