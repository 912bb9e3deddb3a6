/*
 * Rewrites named parameters as '?' and finds the column each one belongs to. scan() goes through
 * the text once, copies all but the parameters unchanged and returns tokens without spaces and
 * comments. parseNamedParameters() then matches INSERT values to columns by position, and for the
 * parameters left looks back from each over a comparison. Token::param, names and columns share
 * one numbering, a place for each '?'.
 */
#include "FbSql.h"

#include <vector>

namespace fb::detail {

namespace {

enum class Tok { Ident, Param, String, Number, Punct };

struct Token {
    Tok kind;
    QString text;  // identifiers and keywords upper case; names unquoted
    int param = -1;  // index of the '?' for Param tokens
};

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Returns the tokens and fills the positional SQL and the parameter names.
std::vector<Token> scan(const QString &sql, ParsedSql &out)
{
    std::vector<Token> tokens;
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        // 'it''s' gives the token text it's, while the positional SQL keeps the quotes as written.
        // A quoted name keeps its case, unlike a plain one.
        if (c == u'\'' || c == u'"') {
            // Quoted text or quoted name; a doubled quote stays inside.
            int j = i + 1;
            QString body;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        body += c;
                        j += 2;
                        continue;
                    }
                    break;
                }
                body += sql[j++];
            }
            // Without a closing quote j is already n, and the limit keeps the end inside the text.
            const int end = qMin(j + 1, n);
            out.positional += sql.mid(i, end - i);
            tokens.push_back({c == u'\'' ? Tok::String : Tok::Ident, body});
            i = end;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            int j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out.positional += sql.mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.positional += sql.mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && isIdentStart(sql[i + 1])) {
            int j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            // The index is the size of names before the append, so the two lines keep this order.
            // A repeated name gets a place of its own: "A = :X OR B = :X" gives X twice, with
            // indexes 0 and 1.
            tokens.push_back({Tok::Param, name, int(out.names.size())});
            out.names << name;
            out.positional += u'?';
            i = j;
        } else if (isIdentStart(c)) {
            int j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            const QString word = sql.mid(i, j - i);
            out.positional += word;
            tokens.push_back({Tok::Ident, word.toUpper()});
            i = j;
        } else if (c.isDigit()) {
            // Letters and dots are taken along, so 1.5 and 1E5 are one token each.
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'.'))
                ++j;
            out.positional += sql.mid(i, j - i);
            tokens.push_back({Tok::Number, sql.mid(i, j - i)});
            i = j;
        } else if (c.isSpace()) {
            out.positional += c;
            ++i;
        } else {
            // Two-character operators are kept together.
            QString op(c);
            if (i + 1 < n) {
                // The column search steps back one token over the operator: were "<=" two tokens,
                // "A <= :X" would find "<" where it expects A.
                const QString two = sql.mid(i, 2);
                if (two == u"<>" || two == u"<=" || two == u">=" || two == u"!=" || two == u"^=" || two == u"||")
                    op = two;
            }
            out.positional += op;
            tokens.push_back({Tok::Punct, op});
            i += op.size();
        }
    }
    return tokens;
}

bool isComparison(const Token &t)
{
    static const QStringList ops{QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("!="), QStringLiteral("^=")};
    static const QStringList words{QStringLiteral("LIKE"), QStringLiteral("STARTING"), QStringLiteral("CONTAINING"), QStringLiteral("WITH")};
    return (t.kind == Tok::Punct && ops.contains(t.text)) || (t.kind == Tok::Ident && words.contains(t.text));
}

bool isKeyword(const QString &word)
{
    static const QStringList words{QStringLiteral("NOT"), QStringLiteral("WHERE"), QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("SET"), QStringLiteral("SELECT"), QStringLiteral("VALUES")};
    return words.contains(word);
}

// INSERT INTO T (c1, c2, …) VALUES (v1, v2, …): a value that is exactly one
// parameter is written to the column at the same place.
void mapInsertColumns(const std::vector<Token> &t, ParsedSql &out)
{
    if (t.size() < 4 || t[0].kind != Tok::Ident || t[0].text != u"INSERT" || t[1].text != u"INTO")
        return;
    // Token 2 is taken as the table, so the column list has to open at token 3; without a list
    // nothing is mapped.
    size_t i = 3;
    if (i >= t.size() || t[i].text != u"(")
        return;
    QStringList cols;
    for (++i; i < t.size() && t[i].text != u")"; ++i)
        if (t[i].kind == Tok::Ident)
            cols << t[i].text;
    // Steps past the closing bracket, then past VALUES; an INSERT from a SELECT leaves here.
    if (++i >= t.size() || t[i].text != u"VALUES" || ++i >= t.size() || t[i].text != u"(")
        return;
    // Only commas at depth 0 part the values, and item counts those that map to nothing too, so
    // later ones stay aligned. With columns X, Y, Z and values (:A, COALESCE(:B, 0), :C), A goes
    // to X and C to Z; the second value is several tokens and B gets no column here.
    int depth = 0, item = 0;
    std::vector<const Token *> current;
    auto finishItem = [&] {
        if (current.size() == 1 && current[0]->kind == Tok::Param && item < cols.size())
            out.columns[current[0]->param] = cols[item];
        current.clear();
        ++item;
    };
    for (++i; i < t.size(); ++i) {
        const Token &k = t[i];
        if (k.kind == Tok::Punct && k.text == u"(") {
            ++depth;
        } else if (k.kind == Tok::Punct && k.text == u")") {
            if (depth == 0) {
                finishItem();
                // The first row ends the search; what follows its bracket is not read as values.
                return;
            }
            --depth;
        } else if (depth == 0 && k.kind == Tok::Punct && k.text == u",") {
            finishItem();
            continue;
        }
        current.push_back(&k);
    }
}

}  // namespace

ParsedSql parseNamedParameters(const QString &sql)
{
    ParsedSql out;
    const std::vector<Token> t = scan(sql, out);
    // Both searches below write by index, so each parameter needs its empty place first.
    for (int k = 0; k < out.names.size(); ++k)
        out.columns << QString();

    mapInsertColumns(t, out);

    // "COLUMN = :A" (set lists and conditions), "t.COLUMN = :A" included.
    for (size_t i = 0; i < t.size(); ++i) {
        // A column found from the INSERT list is kept.
        if (t[i].kind != Tok::Param || !out.columns[t[i].param].isEmpty())
            continue;
        if (i < 2 || !isComparison(t[i - 1]))
            continue;
        // "NAME NOT STARTING WITH :A" has its parameter at token 4: c starts at 2 (STARTING),
        // moves to 1 (NOT) and then to 0 (NAME). The c >= 1 tests keep the unsigned index from
        // wrapping below 0.
        size_t c = i - 2;
        if (t[i - 1].text == QStringLiteral("WITH") && t[c].text == QStringLiteral("STARTING") && c >= 1)
            --c;  // "COLUMN STARTING WITH :A"
        if (t[c].kind == Tok::Ident && t[c].text == u"NOT" && c >= 1)
            --c;  // "COLUMN NOT LIKE :A"
        // For "T.NAME = :A" this is NAME, without its qualifier. In "UPPER(NAME) = :A" it is the
        // closing bracket, so the column stays empty.
        const Token &col = t[c];
        if (col.kind == Tok::Ident && !isKeyword(col.text))
            out.columns[t[i].param] = col.text;
    }
    return out;
}

}  // namespace fb::detail
