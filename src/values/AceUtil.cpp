/*
 * Converts text to numbers, words dates by Japanese era, cuts text at a delimiter, and reports the
 * program's version and a settings flag. No function raises an error: a failure gives a fixed
 * result such as 0 or an empty text. EraDateText takes its era from JapaneseEra, and both first
 * turn an invalid date into the zero date.
 */
#include "AceUtil.h"
#include "AceLib.h"
#include "Settings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <array>

double SafeStrToFloat(const QString &S)
{
    double v = 0.0;
    return TryStrToFloat(S, v) ? v : 0.0;
}

EraYear JapaneseEra(const QDate &D)
{
    struct Era {
        QDate start;
        const char16_t *name;
    };
    static const std::array<Era, 5> eras = {{
        {QDate(2019, 5, 1), u"令和"},
        {QDate(1989, 1, 8), u"平成"},
        {QDate(1926, 12, 25), u"昭和"},
        {QDate(1912, 7, 30), u"大正"},
        {QDate(1868, 1, 1), u"明治"},
    }};
    const QDate date = D.isValid() ? D : ZeroDate();
    // The first start on or before the date wins, so the table must stay newest first. The
    // starting year counts as 1: 2010 - 1989 + 1 gives 平成 22.
    for (const Era &e : eras)
        if (date >= e.start)
            return {QString::fromUtf16(e.name), date.year() - e.start.year() + 1};
    return {QString(), date.year()};
}

QString EraDateText(const QDate &D)
{
    const QDate date = D.isValid() ? D : ZeroDate();
    const EraYear era = JapaneseEra(date);
    // Each arg fills the lowest marker left, so the calls must keep this order.
    return QStringLiteral("%1年(%2%3年)%4月%5日")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(era.name)
        .arg(era.year)
        .arg(date.month())
        .arg(date.day());
}

QString TextBefore(const QString &S, const QString &Delim)
{
    if (Delim.isEmpty())
        return QString();
    const qsizetype at = S.indexOf(Delim);
    return at < 0 ? QString() : S.left(at);
}

QString TextAfter(const QString &S, const QString &Delim)
{
    if (Delim.isEmpty())
        return S;
    const qsizetype at = S.indexOf(Delim);
    return at < 0 ? S : S.mid(at + Delim.size());
}

QString FileVersionValue(const QString &FileName, const QString &Key)
{
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return QString();
    if (Key.compare(u"FileVersion", Qt::CaseInsensitive) != 0
        && Key.compare(u"ProductVersion", Qt::CaseInsensitive) != 0)
        return QString();
    if (!FileName.isEmpty()) {
        // Canonical paths resolve links and relative parts. A file that does not exist gives an
        // empty path, so an empty self is refused before two empty paths could match.
        const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
        if (self.isEmpty() || QFileInfo(FileName).canonicalFilePath() != self)
            return QString();
    }
    const QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        return QString();
    QStringList parts = version.split(QLatin1Char('.'));
    for (const QString &p : parts) {
        bool ok = false;
        p.toUInt(&ok);
        if (!ok)
            return version;  // not a plain dotted number: as it is
    }
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts.join(QLatin1Char('.'));
}

bool SimModeEnabled()
{
    return settings::SimMode.on();
}
