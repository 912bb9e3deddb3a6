/*
 * Keeps the colours, line kinds, unit texts, company name and switches in one store and moves them
 * to and from settings texts split by TAB and LF. The constructor fills in default colours and
 * line kinds, MakeHyoujyun and LoadSyanaiValues each load their own group, and Save writes both
 * groups back. Fields are found by position, so the text builders and the loaders must agree on
 * their order. Since Save writes both groups, a group not loaded beforehand is overwritten with
 * whatever its members hold. The application's store sits beside a callback that opens the dialog.
 */
#include "HyoujyunStore.h"

#include "AppOwned.h"
#include "TabRow.h"

#include <QStringList>

namespace hyoujyun {

const std::array<QString, 4> &marumeTexts()
{
    // The position here is the meaning of roundingIndex, while the settings hold the text itself.
    static const std::array<QString, 4> texts{QStringLiteral("丸めない"), QStringLiteral("切上"),
                                              QStringLiteral("切下"), QStringLiteral("四捨五入")};
    return texts;
}

}  // namespace hyoujyun

using namespace hyoujyun;

namespace {

const QChar kTab = u'\t';
const QChar kLf = u'\n';

// Field n (1-based) of s split at delim; empty when there are fewer fields.
QString token(const QString &s, QChar delim, int n)
{
    if (s.isEmpty() || n < 1)
        return {};
    // Empty parts are kept so that a blank field does not shift the numbers of those after it.
    const QStringList fields = s.split(delim, Qt::KeepEmptyParts);
    return n <= fields.size() ? fields.at(n - 1) : QString();
}

// A stored colour or index: a decimal integer, otherwise the fallback.
int toInt(const QString &text, int fallback)
{
    bool ok = false;
    // Text that is not a whole number, or does not fit an int, also gives the fallback.
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : fallback;
}

// A text between TAB and LF separators, TAB and line breaks escaped
// (TabRow.h), so it reads back as typed.
QString oneField(const QString &s) { return tabrow::EscapeWithBreaks(s); }

// Field n of a row written with oneField.
QString textToken(const QString &s, int n) { return tabrow::Unescape(token(s, kTab, n)); }

constexpr std::array<int, 5> kSeriesColourDefaults{65280, 16744448, 32896, 16711808, 16744576};
constexpr std::array<int, 3> kLimitColourDefaults{255, 16711680, 0};
constexpr std::array<int, 3> kGridPercentColourDefaults{12632256, 4227327, 4227072};

}  // namespace

THyoujyunStore::THyoujyunStore()
{
    ResetHistColours();
    ResetSeriesColours();
    ResetLimitColours();
    ResetGridPercentColours();
    ResetSeriesLineKinds();
    ResetLimitLineKinds();
    ResetSheetColours();
}

void THyoujyunStore::ResetHistColours() { histColours.fill(kDefaultHistColor); }
void THyoujyunStore::ResetSeriesColours() { seriesColours = kSeriesColourDefaults; }
void THyoujyunStore::ResetLimitColours() { limitColours = kLimitColourDefaults; }
void THyoujyunStore::ResetGridPercentColours() { gridPercentColours = kGridPercentColourDefaults; }
void THyoujyunStore::ResetSeriesLineKinds() { seriesLineKinds.fill(kJissen); }
void THyoujyunStore::ResetLimitLineKinds() { limitLineKinds.fill(kJissen); }
void THyoujyunStore::ResetSheetColours() { sheetColours.fill(0); }

// Can be called again to reload. The company name and line kinds are reset first because an empty
// setting skips the blocks that fill them; units and noteSwitch keep their present values in that
// case.
void THyoujyunStore::MakeHyoujyun()
{
    companyName.clear();
    ResetSeriesLineKinds();
    ResetLimitLineKinds();

    const QString c1 = settings::HistColours.read();
    for (int i = 0; i < kHistClasses; ++i)
        histColours[i] = c1.isEmpty() ? kDefaultHistColor : toInt(token(c1, kTab, i + 1), kDefaultHistColor);

    // One text holds eleven colours: series in fields 1 to 5, limits in 6 to 8, grid and percent
    // in 9 to 11. Thus limitColours[2] reads field 2 + 6 = 8. A missing or unreadable field falls
    // back to the default of its own entry only.
    const QString c2 = settings::ChartColours.read();
    for (int i = 0; i < 5; ++i)
        seriesColours[i] = c2.isEmpty() ? kSeriesColourDefaults[i] : toInt(token(c2, kTab, i + 1), kSeriesColourDefaults[i]);
    for (int i = 0; i < 3; ++i)
        limitColours[i] = c2.isEmpty() ? kLimitColourDefaults[i] : toInt(token(c2, kTab, i + 6), kLimitColourDefaults[i]);
    for (int i = 0; i < 3; ++i)
        gridPercentColours[i] = c2.isEmpty() ? kGridPercentColourDefaults[i] : toInt(token(c2, kTab, i + 9), kGridPercentColourDefaults[i]);

    const QString hy = settings::StandardValues.read();
    if (!hy.isEmpty()) {
        for (int r = 0; r < 3; ++r) {
            const QString part = token(hy, kLf, r + 1);
            for (int c = 0; c < 7; ++c)
                units[r][c] = textToken(part, c + 1);
        }
        const QString part4 = token(hy, kLf, 4);
        companyName = textToken(part4, 1);
        // Read with token, not textToken, because the switch is written as a bare number. Values
        // other than 0 and 1 become 0.
        const QString idx = token(part4, kTab, 2);
        const int v = idx.isEmpty() ? 0 : toInt(idx, 0);
        noteSwitch = (v == 0 || v == 1) ? v : 0;
    }

    const QString se = settings::LineKinds.read();
    if (!se.isEmpty()) {
        // Fields 1 to 5 are series and 6 to 10 limits, so k = 7 sets limitLineKinds[2]. An empty
        // field keeps the kJissen set above.
        for (int k = 0; k < 10; ++k) {
            const QString t = textToken(se, k + 1);
            if (t.isEmpty())
                continue;
            (k < 5 ? seriesLineKinds[k] : limitLineKinds[k - 5]) = t;
        }
    }

    const QString c3 = settings::SheetColours.read();
    if (c3.isEmpty()) {
        sheetColours.fill(0);
        limitTextSwitch = 1;
    } else {
        for (int i = 0; i < 3; ++i)
            sheetColours[i] = toInt(token(c3, kTab, i + 1), 0);
        // Field 4 follows the three colours. Here a missing or invalid switch means 1, whereas
        // noteSwitch falls back to 0.
        const int v = toInt(token(c3, kTab, 4), 1);
        limitTextSwitch = (v == 0 || v == 1) ? v : 1;
    }
}

void THyoujyunStore::LoadSyanaiValues()
{
    settings::StoreDefaultsIfEmpty({&settings::Company80Colour, &settings::Company50Colour,
                                    &settings::Company80LineKind, &settings::Company50LineKind});
    company80Colour = settings::Company80Colour.value();
    company50Colour = settings::Company50Colour.value();
    company80LineKind = settings::Company80LineKind.read();
    company50LineKind = settings::Company50LineKind.read();

    // The stored text is looked up to get its index: 切下 gives 2. A text that matches none leaves
    // roundingIndex unchanged.
    const QString m = settings::PercentRounding.read();
    for (int i = 0; i < 4; ++i) {
        if (m == marumeTexts()[i]) {
            roundingIndex = i;
            break;
        }
    }
}

// The last number is followed by a TAB too; the loader asks for fields by number and does not
// reach the empty one after it.
QString THyoujyunStore::Color1Text() const
{
    QString s;
    for (int c : histColours)
        s += QString::number(c) + kTab;
    return s;
}

// The order of the three loops sets the field numbers MakeHyoujyun reads, so a colour added to an
// earlier group would shift the later ones.
QString THyoujyunStore::Color2Text() const
{
    QStringList parts;
    for (int c : seriesColours)
        parts << QString::number(c);
    for (int c : limitColours)
        parts << QString::number(c);
    for (int c : gridPercentColours)
        parts << QString::number(c);
    return parts.join(kTab);
}

QString THyoujyunStore::HyoujyunText() const
{
    QStringList parts;
    for (const auto &row : units) {
        QString p;
        for (const QString &cell : row)
            p += oneField(cell) + kTab;
        parts << p;
    }
    // The loader looks for this line as the fourth, so it must follow exactly three unit rows.
    parts << oneField(companyName) + kTab + QString::number(noteSwitch) + kTab;
    return parts.join(kLf);
}

QString THyoujyunStore::SensyuText() const
{
    QString s;
    for (const QString &k : seriesLineKinds)
        s += oneField(k) + kTab;
    for (const QString &k : limitLineKinds)
        s += oneField(k) + kTab;
    return s;
}

QString THyoujyunStore::Color3Text() const
{
    QStringList parts;
    for (int c : sheetColours)
        parts << QString::number(c);
    parts << QString::number(limitTextSwitch);
    return parts.join(kTab);
}

void THyoujyunStore::Save() const
{
    settings::HistColours.write(Color1Text());
    settings::ChartColours.write(Color2Text());
    settings::StandardValues.write(HyoujyunText());
    settings::LineKinds.write(SensyuText());
    settings::SheetColours.write(Color3Text());
    settings::Company80Colour.setValue(company80Colour);
    settings::Company50Colour.setValue(company50Colour);
    // An empty line kind is stored as kJissen, so the setting is not left blank.
    settings::Company80LineKind.write(company80LineKind.isEmpty() ? kJissen : company80LineKind);
    settings::Company50LineKind.write(company50LineKind.isEmpty() ? kJissen : company50LineKind);
    // An index outside 0 to 3 would read beyond the four texts, so it is saved as the first, 丸めない.
    const int m = (roundingIndex >= 0 && roundingIndex < 4) ? roundingIndex : 0;
    settings::PercentRounding.write(marumeTexts()[m]);
}

// The application's store and the dialog's opener.
struct HyoujyunRunState {
    THyoujyunStore store;
    std::function<void()> opener;
};

// Returns a reference, so there is no way to report a missing store to the caller; qFatal ends the
// program instead.
THyoujyunStore &hyoujyunStore()
{
    HyoujyunRunState *run = appowned::get<HyoujyunRunState>();
    if (!run)
        qFatal("hyoujyunStore() needs the application object and its thread");
    return run->store;
}

void MakeHyoujyun()
{
    hyoujyunStore().MakeHyoujyun();
}

// A later opener replaces the earlier one; without the run state the call has no effect.
void setHyoujyunDialogOpener(std::function<void()> opener)
{
    if (HyoujyunRunState *run = appowned::get<HyoujyunRunState>())
        run->opener = std::move(opener);
}

// Does nothing until an opener is set, since calling an empty std::function would throw.
void OpenHyoujyunDialog()
{
    HyoujyunRunState *run = appowned::get<HyoujyunRunState>();
    if (run && run->opener)
        run->opener();
}
