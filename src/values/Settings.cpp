/*
 * Turns stored setting texts into switches, colours and choices and back. Every access ends in
 * Text::read or Text::write, which call the registry functions with the setting's key. No value is
 * cached here, and a reading that falls back to a default leaves the store unchanged.
 */
#include "Settings.h"

#include "AceLib.h"
#include "Registry.h"

#include <cmath>
#include <limits>

namespace settings {

QString Text::key() const { return QString::fromLatin1(m_key); }

QString Text::read() const { return ReadRegString(key()); }

void Text::write(const QString &text) const { WriteRegString(key(), text); }

QString Text::defaultText() const { return m_def ? QString::fromUtf8(m_def) : QString(); }

QString Text::readOrDefault() const
{
    const QString v = read();
    return v.isEmpty() ? defaultText() : v;
}

void Text::storeDefaultIfEmpty() const
{
    if (m_def && read().isEmpty())
        write(defaultText());
}

void StoreDefaultsIfEmpty(std::initializer_list<const Text *> values)
{
    for (const Text *v : values)
        v->storeDefaultIfEmpty();
}

bool Switch::on() const { return read() == QLatin1String(m_on); }

bool Switch::off() const { return read() == QLatin1String(m_off); }

void Switch::set(bool on) const { write(QLatin1String(on ? m_on : m_off)); }

namespace {

// A decimal integer, otherwise fallback.
int integerOr(const QString &text, int fallback)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : fallback;
}

// A number as typed, truncated; 0 when it is none or outside the int range.
int typedInteger(const QString &text)
{
    const double v = NumericStrToFloat(text);
    // The limits lie one beyond the int range because the cast truncates towards zero:
    // 2147483647.9 still fits as 2147483647. Casting a value outside them would be undefined.
    if (!std::isfinite(v) || v <= double(std::numeric_limits<int>::min()) - 1.0
        || v >= double(std::numeric_limits<int>::max()) + 1.0)
        return 0;
    return int(v);
}

}  // namespace

int Colour::defaultValue() const { return integerOr(defaultText(), 0); }

int Colour::value() const
{
    // A Typed colour does not use its default text.
    if (m_reading == Reading::Typed)
        return typedInteger(read());
    return integerOr(read(), defaultValue());
}

void Colour::setValue(int colour) const { write(QString::number(colour)); }

int Choice::index() const
{
    const QString t = read();
    // The match is exact: with three choices "2" gives 2, but "02" or " 2" gives the fallback.
    for (int i = 0; i < m_count; ++i)
        if (t == QString::number(i))
            return i;
    return m_fallback;
}

void Choice::setIndex(int index) const
{
    // With three choices, both -1 and 7 are stored as "2".
    write(QString::number(index >= 0 && index < m_count ? index : m_count - 1));
}

}  // namespace settings
