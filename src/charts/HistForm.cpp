#include "HistForm.h"

void HistForm(TplPrev &, Tdeki &, const ChartInputs &) {}
void Dosuhyou(TplPrev &, Tdeki &, const ChartInputs &) {}
int HistClickPL(TplPrev &, const ChartJobInput &, int) { return 0; }
