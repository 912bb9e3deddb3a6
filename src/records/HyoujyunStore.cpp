/*
 * Holds the standard colours, line kinds, units and switches in memory and keeps them in the
 * registry as delimited text. MakeHyoujyun and LoadSyanaiValues each read a part of the values,
 * the ...Text methods build the strings, and Save writes the values of both parts. Both loaders
 * therefore have to run before Save, or what the members hold at that moment replaces the stored
 * settings. Field positions are the whole format: each reader must count the fields in the order
 * its writer emits them. hyoujyunStore gives out the one shared instance.
 */
#include "HyoujyunStore.h"

#include "Registry.h"
#include "TabRow.h"

#include <QStringList>

namespace hyoujyun {

// roundingIndex is a position in this array, but the registry holds the text itself. Changing a
// text makes values stored earlier match nothing in LoadSyanaiValues.
const std::array<QString, 4> &marumeTexts()
{
    static const std::array<QString, 4> texts{QStringLiteral("丸めない"), QStringLiteral("切上"),
                                              QStringLiteral("切下"), QStringLiteral("四捨五入")};
    return texts;
}

// The size is part of the type, so a thirteenth entry needs the number raised here and in the
// declaration.
const std::array<PrintSwitch, 12> &printSwitches()
{
    static const std::array<PrintSwitch, 12> list{{
        {"CheckBox1", "SicyouSyousai", QStringLiteral("管理図に詳細を描画する　(区分が支庁の場合)"), 1, false},
        {"CheckBox2", "KanrizuHiduke", QStringLiteral("管理図の日付を平成表示にする"), 1, true},
        {"CheckBox7", "kanrizuSaimokuPrint", QStringLiteral("管理図に細目名を描画する"), 1, false},
        {"CheckBox8", "DekigataPagePrint", QStringLiteral("印刷時にページ番号を描画する"), 1, false},
        {"CheckBox9", "DekigataJyucyuPrint", QStringLiteral("描画時に「請負会社名」を「受注者」にする。"), 1, false},
        {"CheckBox10", "XKANRIZUHIDUKEBYOUGA", QStringLiteral("管理図に日付を描画する"), 1, false},
        {"CheckBox12", "HistMemori", QStringLiteral("ヒストグラムに目盛を描画する"), 2, false},
        {"CheckBox3", "SheetTani", QStringLiteral("データシートに単位を描画する"), 3, false},
        {"CheckBox5", "Sheetpurasu", QStringLiteral("差がプラスの場合+を描画する"), 3, false},
        {"CheckBox6", "SheetSaimokuPrint", QStringLiteral("細目名を描画する"), 3, false},
        {"CheckBox11", "SheetSamainasuColor", QStringLiteral("差がマイナスの場合設定した色で描画する"), 3, false},
        {"CheckBox13", "SheetKoukuNamePrint", QStringLiteral("工区名を描画する"), 3, false},
    }};
    return list;
}

bool PrintSwitchOn(const QString &valueName)
{
    // Only the exact text "True" counts as on; a missing value, "true" or "1" is off.
    return ReadRegString(valueName) == QLatin1String("True");
}

void SetPrintSwitch(const QString &valueName, bool on)
{
    WriteRegString(valueName, on ? QStringLiteral("True") : QStringLiteral("False"));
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
    // Empty parts are kept so that later fields hold their positions: in "a", TAB, TAB, "b" field
    // 2 is empty and field 3 is "b".
    const QStringList fields = s.split(delim, Qt::KeepEmptyParts);
    return n <= fields.size() ? fields.at(n - 1) : QString();
}

// A stored colour or index: a decimal integer, otherwise the fallback.
int toInt(const QString &text, int fallback)
{
    // Base 10 is fixed, so "0x10", an empty field or a number beyond the int range gives the
    // fallback.
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : fallback;
}

// A text between TAB and LF separators, TAB and line breaks escaped
// (TabRow.h), so it reads back as typed.
QString oneField(const QString &s) { return tabrow::EscapeWithBreaks(s); }

// Field n of a row written with oneField.
QString textToken(const QString &s, int n) { return tabrow::Unescape(token(s, kTab, n)); }

// These three arrays in this order match fields 1 to 5, 6 to 8 and 9 to 11 of the kColor2 text.
constexpr std::array<int, 5> kSeriesColourDefaults{65280, 16744448, 32896, 16711808, 16744576};
constexpr std::array<int, 3> kLimitColourDefaults{255, 16711680, 0};
constexpr std::array<int, 3> kGridPercentColourDefaults{12632256, 4227327, 4227072};

}  // namespace

// Gives colours and line kinds usable values before the registry has been read.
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

// Can be called again to reread the registry. Colours and line kinds go back to their defaults
// where nothing is stored, but units and noteSwitch keep their present values when the kHyoujyun
// text is empty.
void THyoujyunStore::MakeHyoujyun()
{
    companyName.clear();
    ResetSeriesLineKinds();
    ResetLimitLineKinds();

    const QString c1 = ReadRegString(QLatin1String(kColor1));
    // The fallback works field by field: a text of "255" alone sets class 0 to 255 and leaves the
    // other classes at the default.
    for (int i = 0; i < kHistClasses; ++i)
        histColours[i] = c1.isEmpty() ? kDefaultHistColor : toInt(token(c1, kTab, i + 1), kDefaultHistColor);

    const QString c2 = ReadRegString(QLatin1String(kColor2));
    for (int i = 0; i < 5; ++i)
        seriesColours[i] = c2.isEmpty() ? kSeriesColourDefaults[i] : toInt(token(c2, kTab, i + 1), kSeriesColourDefaults[i]);
    // The offset skips the five series colours, so limitColours[0] is field 6; the grid colours
    // below start at field 9.
    for (int i = 0; i < 3; ++i)
        limitColours[i] = c2.isEmpty() ? kLimitColourDefaults[i] : toInt(token(c2, kTab, i + 6), kLimitColourDefaults[i]);
    for (int i = 0; i < 3; ++i)
        gridPercentColours[i] = c2.isEmpty() ? kGridPercentColourDefaults[i] : toInt(token(c2, kTab, i + 9), kGridPercentColourDefaults[i]);

    const QString hy = ReadRegString(QLatin1String(kHyoujyun));
    if (!hy.isEmpty()) {
        // Splitting at LF first works because oneField escapes line breaks inside a unit, so a
        // bare LF only separates rows.
        for (int r = 0; r < 3; ++r) {
            const QString part = token(hy, kLf, r + 1);
            for (int c = 0; c < 7; ++c)
                units[r][c] = textToken(part, c + 1);
        }
        const QString part4 = token(hy, kLf, 4);
        companyName = textToken(part4, 1);
        const QString idx = token(part4, kTab, 2);
        const int v = idx.isEmpty() ? 0 : toInt(idx, 0);
        // Anything but 0 or 1 becomes 0: a stored "5" or "x" gives 0.
        noteSwitch = (v == 0 || v == 1) ? v : 0;
    }

    const QString se = ReadRegString(QLatin1String(kSensyu));
    if (!se.isEmpty()) {
        for (int k = 0; k < 10; ++k) {
            const QString t = textToken(se, k + 1);
            // An empty field keeps the kind set by the resets at the top, which is why they must
            // come before this loop.
            if (t.isEmpty())
                continue;
            (k < 5 ? seriesLineKinds[k] : limitLineKinds[k - 5]) = t;
        }
    }

    const QString c3 = ReadRegString(QLatin1String(kColor3));
    if (c3.isEmpty()) {
        sheetColours.fill(0);
        limitTextSwitch = 1;
    } else {
        for (int i = 0; i < 3; ++i)
            sheetColours[i] = toInt(token(c3, kTab, i + 1), 0);
        // Unlike noteSwitch, this switch falls back to 1 when it is missing or out of range.
        const int v = toInt(token(c3, kTab, 4), 1);
        limitTextSwitch = (v == 0 || v == 1) ? v : 1;
    }
}

// Loading can write: an empty value is replaced in the registry by its default.
void THyoujyunStore::LoadSyanaiValues()
{
    auto readOrDefault = [](const char *name, const QString &def) {
        QString v = ReadRegString(QLatin1String(name));
        if (v.isEmpty()) {
            WriteRegString(QLatin1String(name), def);
            v = def;
        }
        return v;
    };
    // A stored text that is no number is read as the default here but stays in the registry until
    // Save.
    company80Colour = toInt(readOrDefault(k80Color, QStringLiteral("255")), 255);
    company50Colour = toInt(readOrDefault(k50Color, QStringLiteral("16711680")), 16711680);
    company80LineKind = readOrDefault(k80PenStyle, kJissen);
    company50LineKind = readOrDefault(k50PenStyle, kJissen);

    const QString m = ReadRegString(QLatin1String(kMarume));
    // Without a matching text roundingIndex keeps the value it had.
    for (int i = 0; i < 4; ++i) {
        if (m == marumeTexts()[i]) {
            roundingIndex = i;
            break;
        }
    }
}

// Every number is followed by a TAB, the last one too. The extra empty field this makes lies
// beyond the fields MakeHyoujyun asks for.
QString THyoujyunStore::Color1Text() const
{
    QString s;
    for (int c : histColours)
        s += QString::number(c) + kTab;
    return s;
}

// The order (series, limits, grid percent) is the one MakeHyoujyun counts on; a colour inserted
// before the end shifts the fields after it.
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
    // The fourth line holds the company name, escaped, and the switch as a plain number, as
    // MakeHyoujyun reads them.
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
    // The switch follows the three sheet colours as field 4.
    parts << QString::number(limitTextSwitch);
    return parts.join(kTab);
}

void THyoujyunStore::Save() const
{
    WriteRegString(QLatin1String(kColor1), Color1Text());
    WriteRegString(QLatin1String(kColor2), Color2Text());
    WriteRegString(QLatin1String(kHyoujyun), HyoujyunText());
    WriteRegString(QLatin1String(kSensyu), SensyuText());
    WriteRegString(QLatin1String(kColor3), Color3Text());
    WriteRegString(QLatin1String(k80Color), QString::number(company80Colour));
    WriteRegString(QLatin1String(k50Color), QString::number(company50Colour));
    // An empty kind is stored as kJissen, so LoadSyanaiValues finds a value next time.
    WriteRegString(QLatin1String(k80PenStyle), company80LineKind.isEmpty() ? kJissen : company80LineKind);
    WriteRegString(QLatin1String(k50PenStyle), company50LineKind.isEmpty() ? kJissen : company50LineKind);
    // An index outside 0 to 3 is stored as the first text, which keeps the array access in range.
    const int m = (roundingIndex >= 0 && roundingIndex < 4) ? roundingIndex : 0;
    WriteRegString(QLatin1String(kMarume), marumeTexts()[m]);
}

THyoujyunStore &hyoujyunStore()
{
    // Constructed at the first call, so callers don't depend on the order in which static objects
    // are initialised.
    static THyoujyunStore store;
    return store;
}

void MakeHyoujyun()
{
    hyoujyunStore().MakeHyoujyun();
}

namespace {
std::function<void()> &dialogOpener()
{
    // A local static for the same reason: an opener may be registered before this file's own
    // statics would be ready.
    static std::function<void()> opener;
    return opener;
}
}  // namespace

void setHyoujyunDialogOpener(std::function<void()> opener) { dialogOpener() = std::move(opener); }

void OpenHyoujyunDialog()
{
    // Calling an empty std::function throws, so nothing happens until an opener has been set.
    if (dialogOpener())
        dialogOpener()();
}
