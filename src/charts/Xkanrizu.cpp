#include "Xkanrizu.h"

void Xkanrizu(TplPrev &, Tdeki &, const ChartInputs &) {}
void XkanrizuDate(TplPrev &, Tdeki &, const ChartInputs &) {}
void sicyokanrizu(TplPrev &, Tdeki &, const ChartInputs &) {}
void sicyokanrizuDate(TplPrev &, Tdeki &, const ChartInputs &) {}
int XkanrizuClickPL(TplPrev &, const ChartJobInput &, int) { return 0; }
