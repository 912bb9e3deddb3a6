/*
 * Answers what a column is called and how much it holds, and checks texts against that before they
 * are stored or looked up. One map gives each column's table and label; the width comes from the
 * table definitions, so it follows them without a number here. The checks hand label, text and
 * width to the general ones in records.
 */
#include "KikakuColumns.h"

#include "RecordTools.h"
#include "udekiDMTables.h"

#include <map>

namespace kikakucol {

namespace {

// The table holding each column (the rule table unless named) and its label.
struct Column {
    const char *table;
    const char *label;
};

// KOUSYUMEI is a column of the rule table and also the name of the table that holds KOUSYU. A
// column missing here gets width 0 and its own name as label.
const std::map<QString, Column> &columns()
{
    static const char *const kRules = "DEKIGATAKIKAKU";
    static const std::map<QString, Column> table = {
        {"KOUSYUMEI", {kRules, "工種名"}},
        {"KOUSYU", {"KOUSYUMEI", "工種名"}},
        {"KOUKUMEI", {kRules, "項目名"}},
        {"SAIMOKUMEI", {kRules, "細目名"}},
        {"KUBUN", {kRules, "区分"}},
        {"KIKAKUUE", {kRules, "規格値の上限値"}},
        {"KIKAKUSHITA", {kRules, "規格値の下限値"}},
        {"GOUHI", {kRules, "合格判定値"}},
        {"JYOUKEN", {kRules, "条件"}},
        {"JISYAMEI", {kRules, "自社規格値の名称"}},
        {"JISYAUE", {kRules, "自社規格値の上限値"}},
        {"JISYASHITA", {kRules, "自社規格値の下限値"}},
        {"TEKIOU", {kRules, "摘要"}},
        {"JYOUGENMOJI", {kRules, "文字追加(上限)"}},
        {"KAGENMOJI", {kRules, "文字追加(下限)"}},
        {"KOJIMEI", {"KOJI", "工事名"}},
    };
    return table;
}

records::ColumnText textOf(const QString &column, const QString &text)
{
    return {ColumnLabel(column), text, ColumnWidth(column)};
}

}  // namespace

int ColumnWidth(const QString &column)
{
    auto it = columns().find(column);
    return it == columns().end() ? 0 : dekidm::VarcharChars(it->second.table, column.toLatin1().constData());
}

QString ColumnLabel(const QString &column)
{
    auto it = columns().find(column);
    return it == columns().end() ? column : QString::fromUtf8(it->second.label);
}

bool Fits(const QString &column, const QString &text)
{
    // An empty text fits whatever the column, so KeyFits accepts a key without a detail.
    return text.isEmpty() || records::ColumnProblem(textOf(column, text)).isEmpty();
}

bool CheckTexts(const QList<ColumnText> &texts, const QString &where)
{
    QList<records::ColumnText> checks;
    for (const ColumnText &t : texts)
        checks << textOf(t.column, t.text);
    return records::CheckColumnTexts(checks, where);
}

bool KeyFits(const QString &ks, const QString &km, const QString &sm)
{
    return Fits("KOUSYUMEI", ks) && Fits("KOUKUMEI", km) && Fits("SAIMOKUMEI", sm);
}

}  // namespace kikakucol
