// The face the printed forms are set in, ＭＳ 明朝, under its two spellings
// (an ASCII or an ideographic space): both find the same installed family,
// and each form names it as below (the operation logs record it).
#pragma once

#include <QString>

// With an ASCII space: data sheets, histograms, control charts, radar chart.
inline const QString kMinchoFace = QStringLiteral("ＭＳ 明朝");
// With an ideographic space: summary forms, tolerance list, road plan and the
// control charts' survey-point labels.
inline const QString kMinchoFaceWide = QStringLiteral("ＭＳ　明朝");
