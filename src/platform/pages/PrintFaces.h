// The face the printed forms are set in, ＭＳ 明朝, under the two names the
// forms have always given it: both find the same installed family, and each
// form keeps its name (the operation logs record it).
#pragma once

#include <QString>

// With an ASCII space: data sheets, histograms, control charts, radar chart.
inline const QString kMinchoFace = QStringLiteral("ＭＳ 明朝");
// With an ideographic space: summary forms, tolerance list, road plan and the
// control charts' survey-point labels.
inline const QString kMinchoFaceWide = QStringLiteral("ＭＳ　明朝");
