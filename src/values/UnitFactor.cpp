#include "UnitFactor.h"

double UnitFactor(const QString &unit, bool omosa, double unknown)
{
    if (omosa)
        return 1;
    // Letter by letter: the cell entry asks for every cell.
    if (unit.size() == 2 && unit[1] == u'm') {
        if (unit[0] == u'm')
            return 1;
        if (unit[0] == u'c')
            return 10;
    } else if (unit.size() == 1 && unit[0] == u'm') {
        return 1000;
    }
    return unknown;
}
