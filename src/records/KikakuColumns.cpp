#include "KikakuColumns.h"

#include "AceLib.h"
#include "MessageService.h"
#include "fbdb.h"

#include <cmath>
#include <map>

namespace kikakucol {

namespace {

struct Column {
    int width;
    const char *label;
};

const std::map<QString, Column> &columns()
{
    static const std::map<QString, Column> table = {
        {"KOUSYUMEI", {64, "工種名"}},
        {"KOUSYU", {64, "工種名"}},
        {"KOUKUMEI", {64, "項目名"}},
        {"SAIMOKUMEI", {64, "細目名"}},
        {"KUBUN", {8, "区分"}},
        {"KIKAKUUE", {8, "規格値の上限値"}},
        {"KIKAKUSHITA", {8, "規格値の下限値"}},
        {"GOUHI", {8, "合格判定値"}},
        {"JYOUKEN", {8, "条件"}},
        {"JISYAMEI", {32, "自社規格値の名称"}},
        {"JISYAUE", {8, "自社規格値の上限値"}},
        {"JISYASHITA", {8, "自社規格値の下限値"}},
        {"TEKIOU", {128, "摘要"}},
        {"JYOUGENMOJI", {64, "文字追加(上限)"}},
        {"KAGENMOJI", {64, "文字追加(下限)"}},
        {"KOJIMEI", {128, "工事名"}},
    };
    return table;
}

}  // namespace

int ColumnWidth(const QString &column)
{
    auto it = columns().find(column);
    return it == columns().end() ? 0 : it->second.width;
}

QString ColumnLabel(const QString &column)
{
    auto it = columns().find(column);
    return it == columns().end() ? column : QString::fromUtf8(it->second.label);
}

bool Fits(const QString &column, const QString &text)
{
    if (text.isEmpty())
        return true;
    bool encodable = true;
    const QByteArray bytes = fb::toCp932(text, &encodable);
    return encodable && bytes.size() <= 2 * ColumnWidth(column);
}

bool CheckTexts(const QList<ColumnText> &texts, const QString &where)
{
    for (const ColumnText &t : texts) {
        if (Fits(t.column, t.text))
            continue;
        bool encodable = true;
        fb::toCp932(t.text, &encodable);
        const int n = ColumnWidth(t.column);
        if (!encodable)
            msg::warning(where + QStringLiteral("%1に保存できない文字が含まれています。")
                             .arg(ColumnLabel(t.column)));
        else
            msg::warning(where + QStringLiteral("%1が長すぎます。全角%2文字（半角%3文字）以内で入力してください。")
                             .arg(ColumnLabel(t.column))
                             .arg(n)
                             .arg(2 * n));
        return false;
    }
    return true;
}

bool KeyFits(const QString &ks, const QString &km, const QString &sm)
{
    return Fits("KOUSYUMEI", ks) && Fits("KOUKUMEI", km) && Fits("SAIMOKUMEI", sm);
}

double CellNumber(const QString &s)
{
    QString t = s.trimmed();
    if (t.size() > 1 && t.at(0) == QChar('+') && (t.at(1).isDigit() || t.at(1) == QChar('.')))
        t.remove(0, 1);
    const double v = SafeStrToFloat(t);
    return std::isfinite(v) ? v : 0.0;
}

}  // namespace kikakucol
