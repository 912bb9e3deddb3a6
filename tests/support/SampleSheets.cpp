/*
 * Builds one sheet record from computed values, so equal arguments give equal sheets, then saves
 * its header and after that its rows. The sum and count gathered while making the rows feed the
 * header's totals.
 */
#include "SampleSheets.h"

#include "LineDate.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "uEditkoji.h"
#include "uEditkousyu.h"
#include "uKouku.h"
#include "usimei.h"

namespace testsupport {

bool storeSampleSheet(const SampleSheet &s)
{
    Tdeki r;
    r.Kouji->kojimei = s.job;
    r.Kousyu->Kousyumei = s.kousyu;
    r.Kouku->Koukumei = QStringLiteral("第1工区");
    r.Koumoku = s.points == 1 ? QStringLiteral("厚さ") : QStringLiteral("高さ");
    r.Shimei->sokuteisya = QStringLiteral("山田 太郎");
    r.kubun = s.kubun;
    r.yousiki = s.points == 1 ? "1" : "0";
    r.koumokusu = s.points == 5 ? "1" : "0";
    r.sokutenmei = "2";
    r.nyuryoku1 = r.nyuryoku2 = "mm";
    r.syuturyoku1 = "0";
    r.syuturyoku2 = "1";
    r.SanoKetasu = "0";
    r.jyougen1 = "30";
    r.kagen1 = "-20";
    r.Bunpu = "2";
    r.KanrizuMemori = "5";
    double sum = 0;
    for (int n = 1; n <= s.rows; ++n) {
        QStringList cells{QString::number(n), QString()};
        for (int p = 0; p < s.points; ++p) {
            // The remainder is 0 to 10, so d runs from -4 to 6: n = 1, p = 0 gives 7 - 4 = 3 and
            // the cells 150, 153, 3.
            const int d = ((n * 7 + p * 3) % 11) - 4;
            sum += d;
            cells << "150" << QString::number(150 + d) << QString::number(d);
        }
        cells << QString();
        r.LineDate << linedate::MakeRow(0, cells, n);
    }
    const int values = s.rows * s.points;
    r.sokutensu = QString::number(values);
    r.goukei = QString::number(sum);
    // With no values the mean stays empty instead of dividing by zero.
    r.heikinti = values ? QString::number(sum / values, 'f', 1) : QString();
    return SaveHeadData(r) && ReplaceLineData(r);
}

}  // namespace testsupport
