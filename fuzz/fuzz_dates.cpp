// Date conversions: typed date texts, serial days and era dates.
#include "AceLib.h"
#include "AceUtil.h"
#include "FuzzInput.h"

namespace {

const QString kEras[] = {QStringLiteral("明治"), QStringLiteral("大正"), QStringLiteral("昭和"),
                         QStringLiteral("平成"), QStringLiteral("令和")};

int eraIndex(const QString &name)
{
    for (int i = 0; i < 5; ++i)
        if (kEras[i] == name)
            return i;
    return -1;
}

QString show(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// Any text: a valid date; the zero date unless the text is digits in two or
// three '/'-separated parts forming that date.
void checkAnyText(const QString &s)
{
    const QDate d = SafeStrToDate(s);
    FUZZ_CHECK(d.isValid(), fuzz::show(s));
    if (d == ZeroDate())
        return;
    const QStringList parts = s.trimmed().split(u'/');
    FUZZ_CHECK(parts.size() == 2 || parts.size() == 3, fuzz::show(s));
    for (const QString &p : parts) {
        FUZZ_CHECK(!p.isEmpty() && p.size() <= 4, fuzz::show(s));
        for (QChar c : p)
            FUZZ_CHECK(c >= u'0' && c <= u'9', fuzz::show(s));
    }
    const int n = int(parts.size());
    FUZZ_CHECK(d.month() == parts[n - 2].toInt() && d.day() == parts[n - 1].toInt(), fuzz::show(s) + u' ' + show(d));
    if (n == 2)
        FUZZ_CHECK(d.year() == QDate::currentDate().year(), fuzz::show(s) + u' ' + show(d));
    else if (parts[0].size() > 2)
        FUZZ_CHECK(d.year() == parts[0].toInt(), fuzz::show(s) + u' ' + show(d));
}

// A date written as the user types it reads back as that date; a two-digit
// year lands within fifty years of now.
void checkTypedDate(const QDate &d, fuzz::Input &in)
{
    const uint8_t style = in.byte();
    const QString pad = (style & 1) ? QStringLiteral(" ") : QString();
    const QString month = (style & 2) ? QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) : QString::number(d.month());
    const QString day = (style & 4) ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) : QString::number(d.day());
    const QString full = pad + QString::number(d.year()) + u'/' + month + u'/' + day + pad;
    FUZZ_CHECK(SafeStrToDate(full) == d, fuzz::show(full));

    const int cur = QDate::currentDate().year();
    const QString yy = QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
    const QDate two = SafeStrToDate(yy + u'/' + month + u'/' + day);
    if (two != ZeroDate()) {
        FUZZ_CHECK(two.year() % 100 == d.year() % 100 && two.year() >= cur - 50 && two.year() < cur + 50,
                   yy + u' ' + show(two));
        FUZZ_CHECK(two.month() == d.month() && two.day() == d.day(), yy + u' ' + show(two));
    }
}

// Serial days and dates are one-to-one; era years count up by one at each
// new year and start again at 1 with each era.
void checkSerialAndEra(const QDate &d)
{
    const int serial = DateToSerial(d);
    FUZZ_CHECK(SerialToDate(serial) == d, show(d));
    FUZZ_CHECK(DateToSerial(SerialToDate(serial + 1)) == serial + 1, show(d));
    FUZZ_CHECK(SerialToDate(serial).addDays(1) == SerialToDate(serial + 1), show(d));

    const EraYear era = JapaneseEra(d);
    const QDate next = d.addDays(1);
    const EraYear after = JapaneseEra(next);
    const int e = eraIndex(era.name);
    const int f = eraIndex(after.name);
    if (era.name.isEmpty()) {
        FUZZ_CHECK(era.year == d.year(), show(d));
    } else {
        FUZZ_CHECK(e >= 0 && era.year >= 1, show(d));
    }
    if (f == e) {
        FUZZ_CHECK(after.year == era.year + (next.year() - d.year()), show(d));
    } else {
        FUZZ_CHECK(f == e + 1 && after.year == 1, show(d) + u' ' + after.name);
    }
    const QString text = EraDateText(d);
    FUZZ_CHECK(text.startsWith(QStringLiteral("%1年(").arg(d.year(), 4, 10, QLatin1Char('0'))), text);
    FUZZ_CHECK(text.endsWith(QStringLiteral(")%1月%2日").arg(d.month()).arg(d.day())), text);
    FUZZ_CHECK(text.contains(era.name + QString::number(era.year) + u'年'), text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    checkAnyText(in.text(24));
    // Dates from year 1000 on (four-digit years) up to 9999.
    const QDate d = SerialToDate(in.intIn(DateToSerial(QDate(1000, 1, 1)), DateToSerial(QDate(9999, 12, 30))));
    checkTypedDate(d, in);
    checkSerialAndEra(d);
    return 0;
}
