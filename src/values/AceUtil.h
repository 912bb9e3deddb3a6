// Small helpers: safe number conversion, era dates, text around a
// delimiter, the program's version, the hidden simulation flag.
#pragma once

#include <QDate>
#include <QString>

// S converted as a whole (see TryStrToFloat in AceLib.h); 0 when it fails.
double SafeStrToFloat(const QString &S);

// Japanese era of a date: name ("平成") and year within the era (1 in the
// first year). Dates before 明治 give an empty name and the western year.
struct EraYear {
    QString name;
    int year = 0;
};
EraYear JapaneseEra(const QDate &D);

// "2010年(平成22年)4月1日". An invalid date counts as the zero date.
QString EraDateText(const QDate &D);

// Text of S before the first Delim; empty when Delim does not occur.
QString TextBefore(const QString &S, const QString &Delim);
// Text of S after the first Delim; all of S when Delim does not occur.
QString TextAfter(const QString &S, const QString &Delim);

// The string Key ("FileVersion" or "ProductVersion", any case) of the program
// file's version information, as "1.0.0.0": the application object's version
// padded to four parts. FileName is the program file (empty = this program);
// other files, other keys and a missing version give the empty text.
QString FileVersionValue(const QString &FileName, const QString &Key);

// True when the hidden simulation flag is "0482" exactly.
bool SimModeEnabled();
