// Histogram sheet (開発局, 土木現業所) and frequency table (支庁), and the
// histogram print job.
#pragma once

#include "ChartInputs.h"
#include "plPrev.h"

// The histogram sheet of the loaded record on the page being recorded.
void HistForm(TplPrev &PL, Tdeki &rec, const ChartInputs &in);
// The frequency table (支庁), A4 landscape.
void Dosuhyou(TplPrev &PL, Tdeki &rec, const ChartInputs &in);

// One histogram job (N = 0 preview, 1 print): paper and orientation, reload
// of the stored sheet, BeginDoc, HistForm or Dosuhyou, EndDoc, then preview
// or print. Returns the pages recorded.
int HistClickPL(TplPrev &PL, const ChartJobInput &in, int N);
