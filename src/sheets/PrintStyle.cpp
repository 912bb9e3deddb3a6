#include "PrintStyle.h"

#include "AceLib.h"
#include "AceUtil.h"
#include "DataSheet.h"
#include "HyoujyunStore.h"
#include "Tdeki.h"

#include <cmath>

TPenStyle GetPStyle(const QString &SSS)
{
    if (SSS.isEmpty() || SSS == hyoujyun::kJissen)
        return psSolid;
    if (SSS == hyoujyun::kHasen)
        return psDot;
    return psDashDot;
}

void PenStyle(const THyoujyunStore &store, TPenStyle &_L1, TPenStyle &_L2, TPenStyle &_C,
              TPenStyle &_R1, TPenStyle &_R2, TPenStyle &_ki1, TPenStyle &_ki2,
              TPenStyle &_he, TPenStyle &_50p, TPenStyle &_80p)
{
    _L2 = GetPStyle(store.Ad6[0]);
    _L1 = GetPStyle(store.Ad6[1]);
    _C = GetPStyle(store.Ad6[2]);
    _R1 = GetPStyle(store.Ad6[3]);
    _R2 = GetPStyle(store.Ad6[4]);
    _ki1 = GetPStyle(store.Ad7[0]);
    _ki2 = GetPStyle(store.Ad7[1]);
    _he = GetPStyle(store.Ad7[2]);
    _50p = GetPStyle(store.Ad7[3]);
    _80p = GetPStyle(store.Ad7[4]);
}

void PenStyle(TPenStyle &_L1, TPenStyle &_L2, TPenStyle &_C, TPenStyle &_R1,
              TPenStyle &_R2, TPenStyle &_ki1, TPenStyle &_ki2, TPenStyle &_he,
              TPenStyle &_50p, TPenStyle &_80p)
{
    PenStyle(hyoujyunStore(), _L1, _L2, _C, _R1, _R2, _ki1, _ki2, _he, _50p, _80p);
}

namespace {

// "0" … "3" → mask and count; false for any other text.
bool ketasu(const QString &setting, QString &mask, int &count)
{
    static const char *const masks[] = {"0", "0.0", "0.00", "0.000"};
    for (int i = 0; i < 4; ++i) {
        if (setting == QString::number(i)) {
            mask = QLatin1String(masks[i]);
            count = i;
            return true;
        }
    }
    return false;
}

}  // namespace

// One decimal, half away from zero on the decimal value (the four-decimal
// step absorbs the binary representation error: 0.15 → 0.2, 0.25 → 0.3).
QString FormatOneDecimal(double v)
{
    const long double a = std::fabs(static_cast<long double>(v));
    const long double m = std::nearbyint((a * 10.0L + 0.5L) * 10000.0L);
    long double r = std::floor(m / 10000.0L) / 10.0L;
    if (v < 0)
        r = -r;
    QString s = QString::number(static_cast<double>(r), 'f', 1);
    if (s == QLatin1String("-0.0"))
        s = QStringLiteral("0.0");
    return s;
}

void GetKetasu(const QString &syuturyoku1, const QString &syuturyoku2, const QString &SanoKetasu,
               QString &_Sekeiketa, QString &_heikinketa, QString &_Saketa,
               int &_Sekeiketai, int &_heikinketai, int &_Saketai)
{
    ketasu(syuturyoku1, _Sekeiketa, _Sekeiketai);
    ketasu(syuturyoku2, _heikinketa, _heikinketai);
    ketasu(SanoKetasu, _Saketa, _Saketai);
}

void GetKetasu(const Tdeki &deki, QString &_Sekeiketa, QString &_heikinketa, QString &_Saketa,
               int &_Sekeiketai, int &_heikinketai, int &_Saketai)
{
    GetKetasu(deki.syuturyoku1, deki.syuturyoku2, deki.SanoKetasu, _Sekeiketa, _heikinketa, _Saketa,
              _Sekeiketai, _heikinketai, _Saketai);
}

QString DekiKikakuKeisan(double DDD, const QString &how)
{
    if (!std::isfinite(DDD))
        return FormatOneDecimal(0);
    const auto &texts = hyoujyun::marumeTexts();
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
        return SafeStrToFloat(SSS) >= 0 ? 0 : store.Ad8[2];
    return store.Ad8[2];
}
