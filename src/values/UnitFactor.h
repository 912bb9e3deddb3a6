// How many millimetres one of the sheet's units ("mm", "cm", "m") is: the
// one rule every computation, chart and summary converts by.
#pragma once

#include <QString>

// "mm" 1, "cm" 10, "m" 1000. Any other text counts as millimetres (1) unless
// the caller keeps its own answer in `unknown`. With 重さ (omosa) the values
// are weights, not lengths: the factor is 1 whatever the unit.
double UnitFactor(const QString &unit, bool omosa = false, double unknown = 1);
