/*
 * Builds a sheet's name by joining its key parts with hyphens; the sheet overload passes its
 * fields to the text overload.
 */
#include "DekiSheet.h"

QString SheetKeyName(const QString &kojimei, const QString &kousyumei, const QString &koukumei,
                     const QString &koumoku, const QString &saimokumei)
{
    return QStringList{kojimei, kousyumei, koukumei, koumoku, saimokumei}.join(QLatin1Char('-'));
}

QString SheetKeyName(const DekiSheet &sheet)
{
    return SheetKeyName(sheet.kojimei, sheet.kousyumei, sheet.koukumei, sheet.Koumoku, sheet.SaimokuMei);
}
