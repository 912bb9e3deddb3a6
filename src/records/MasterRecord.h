// One implementation of the master records (ordering parties, contractors,
// detail items, measurers, work types, jobs): a small table says the stored
// table, its key and columns; a record binds its fields to those columns and
// loads, finds, saves (insert or update), deletes and lists through it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

namespace records {

// One stored column. A text column has a label: it names the text in the
// message when the text does not fit.
struct MasterColumn {
    const char *name;
    const char *label = nullptr;
    bool loaded = true;  // false: written, never read back
};

// How the key list of a table comes out.
enum class MasterList {
    KeyOrder,          // every row in key order
    Distinct,          // the distinct rows as the engine gives them
    DistinctNonEmpty,  // as Distinct, the empty key left out
    NumberOrder,       // the distinct rows (NULL as "") by their smallest number
};

struct MasterTable {
    const char *name;
    QList<MasterColumn> columns;  // the key first
    MasterList list = MasterList::KeyOrder;
    // The integer column that numbers the rows: a new row gets the largest
    // number + 1, an existing one keeps its number.
    const char *numberColumn = nullptr;
    bool savingNotice = false;  // the saving notice shows before the write

    // Whether a row of that key is stored.
    bool Has(const QString &key) const;
    // The first `count` columns of each row, listed as `list` says.
    QList<QStringList> Rows(int count) const;
    // Empties keys (nothing stale when the read fails), then fills it with
    // the keys listed as `list` says.
    void FillKeys(QStringList &keys) const;
    // The largest stored number + 1 (1 on an empty table).
    int NextNumber() const;
};

// A record's field for one column: a text, a number or bytes.
using MasterField = std::variant<QString *, int *, QByteArray *>;

// A record's fields bound to the columns of its table, in column order.
// The fields must outlive the binding (records hold both and are not copied).
class MasterRecord {
public:
    MasterRecord(const MasterTable &table, QList<MasterField> fields);

    // Reads the row of that key into the loaded fields; false (fields as they
    // were) when there is none.
    bool Load(const QString &key);
    // At the first text that does not fit its column shows a warning naming
    // it and returns false.
    bool CheckTexts() const;
    // Inserts the row or updates the row of its key (numbering it first when
    // the table numbers its rows).
    void Write();
    // CheckTexts, then Write; false when refused.
    bool Store();
    // Deletes the row of the key field's value.
    void Delete();

private:
    const MasterTable &m_table;
    QList<MasterField> m_fields;
};

}  // namespace records
