// Sample sheets for benchmarks and tools: a stored sheet of any authority
// and data form with made-up but plausible rows.
#pragma once

#include <QString>

namespace testsupport {

struct SampleSheet {
    QString job, kousyu;
    QString kubun = QStringLiteral("0");   // "0" 開発局, "1" 土木現業所, "2" 支庁
    int points = 1;                        // 1 thickness, 3 or 5 height
    int rows = 20;
};

// Stores header and rows (section 第1工区, measured item 厚さ / 高さ by the
// data form, survey points No1 …, design 150, differences -4 … 6, limits
// 30 / -20, class width 2, chart step 5). False when the save was refused.
bool storeSampleSheet(const SampleSheet &s);

}  // namespace testsupport
