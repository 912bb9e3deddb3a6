// The operation log of a recorded job as a text file beside the pictures, so
// two builds' forms can be compared line by line (diff).
#pragma once

#include "plPrev.h"

#include <QFile>
#include <QString>

inline bool writeOperationLog(const TplPrev &pl, const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    f.write(pl.OperationLog().join(QLatin1Char('\n')).toUtf8());
    f.write("\n");
    return true;
}
