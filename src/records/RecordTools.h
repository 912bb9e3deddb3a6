// Small helpers shared by the sheet and master records: making sure of
// tables, and checking texts against their VARCHAR columns before writing.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace fb { class Query; }

namespace records {

// Conditions on key columns in a form an index on the column serves: a text
// is "COL=:P"; the empty text is "(COL='' or COL is null)", so the NULL keys
// of older files are found as the empty key is.
class KeyFilter {
public:
    KeyFilter &add(const char *column, const QString &param, const QString &value);
    // "COL=:A and (COL2='' or COL2 is null) …"; "" when nothing was added.
    QString sql() const;
    // Binds the parameters the conditions use.
    void bind(fb::Query &q) const;

private:
    QStringList m_parts;
    QStringList m_params;
    QStringList m_values;
};

// Makes sure the main database file exists and holds the given tables with
// all their columns (through the schema module). Does nothing while no data
// folder is configured.
void EnsureTables(const QStringList &tables);

// Byte width of a text in CP932; ok is false when the text cannot be stored
// (fb::toCp932; then badChar holds the character a message names).
int Cp932Width(const QString &text, bool *ok = nullptr, QString *badChar = nullptr);

// The text cut to at most maxBytes CP932 bytes in Windows' codes (for a
// blob, where the engine reads no characters), never inside a character.
// Characters without a CP932 form are left out; ok tells whether any was.
QByteArray CutCp932(const QString &text, int maxBytes, bool *ok = nullptr);

// A VARCHAR(n) column of the file's character set SJIS_0208 holds 2n bytes.
inline int ColumnBytes(int chars) { return 2 * chars; }

// One text to be written into a VARCHAR(chars) column (or a text slot of
// 2 x chars bytes); label names the column for the user.
struct ColumnText {
    QString label;
    QString value;
    int chars;
};
// The text for the VARCHAR column table.column of the main file, its length
// taken from the table definitions.
ColumnText SchemaText(const QString &label, const QString &value, const char *table, const char *column);

// Empty when the text can be stored in its column, else the user message.
QString ColumnProblem(const ColumnText &c);
// True when ColumnProblem finds none (without building a message; an ASCII
// text is only measured).
bool FitsColumn(const QString &value, int chars);

// Checks every text; at the first one that cannot be stored shows a warning
// naming it (prefixed by where, when given) and returns false.
bool CheckColumnTexts(std::initializer_list<ColumnText> texts, const QString &where = QString());
bool CheckColumnTexts(const QList<ColumnText> &texts, const QString &where = QString());

// The integer of a one-value query such as "select Max(ID) as MM from T"
// (its column named MM): 0 when it gives no row or NULL; the second form
// binds :A to a.
int QueryMax(fb::Query &q, const QString &sql);
int QueryMax(fb::Query &q, const QString &sql, const QString &a);

}  // namespace records
