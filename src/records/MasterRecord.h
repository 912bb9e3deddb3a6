// One implementation of the master records (ordering parties, contractors,
// detail items, measurers, work types, jobs, sections): a small table says
// the stored table, its key and columns; a record binds its fields to those
// columns and loads, finds, saves (insert or update), deletes and lists
// through it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

namespace fb {
class Query;
}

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

// The owner of rows that belong to another record (a section to its job),
// named by two columns. The owner's code is the second key column, and both
// key columns compare with NULL as "". Rows are numbered within the owner's
// name; the row of an empty key is the owner's own row: numbered 0 when new,
// never listed. A row without an owner code is deleted only among the rows
// of its owner name.
struct MasterOwner {
    const char *code = nullptr;
    const char *name = nullptr;
};

struct MasterTable {
    const char *name;
    QList<MasterColumn> columns;  // the key first
    MasterList list = MasterList::KeyOrder;
    // The integer column that numbers the rows: a new row gets the largest
    // number + 1, an existing one keeps its number.
    const char *numberColumn = nullptr;
    bool savingNotice = false;  // the saving notice shows before the write
    MasterOwner owner = {};     // none unless its code is set

    // Whether a row of that key is stored (a table of a one-column key).
    bool Has(const QString &key) const;
    // The first `count` columns of each row, listed as `list` says; of an
    // owned table, the rows of that owner code.
    QList<QStringList> Rows(int count, const QString &ownerCode = QString()) const;
    // The keys listed as `list` says (of that owner code).
    QStringList Keys(const QString &ownerCode = QString()) const;
    // The largest stored number + 1 (1 when there is none); of an owned
    // table, among the rows of that owner name.
    int NextNumber(const QString &ownerName = QString()) const;
};

// A record's field for one column: a text, a number or bytes.
using MasterField = std::variant<QString *, int *, QByteArray *>;

// A record's fields bound to the columns of its table, in column order.
// The fields must outlive the binding (records hold both and are not copied).
class MasterRecord {
public:
    MasterRecord(const MasterTable &table, QList<MasterField> fields);

    // Reads the row of that key into the loaded fields; false (fields as they
    // were) when there is none. A table of a one-column key.
    bool Load(const QString &key);
    // At the first text that does not fit its column shows a warning naming
    // it and returns false.
    bool CheckTexts() const;
    // Inserts the row or updates the row of its key (numbering it first when
    // the table numbers its rows).
    void Write();
    // As Write on q's attachment, the number written as the record holds it.
    void WriteAsNumbered(fb::Query &q);
    // CheckTexts, then Write; false when refused.
    bool Store();
    // Deletes the row of the key fields' values.
    void Delete();

private:
    const QString &fieldText(const char *column) const;
    void bindKey(fb::Query &q) const;
    void write(fb::Query &q, bool numbering);

    const MasterTable &m_table;
    QList<MasterField> m_fields;
};

}  // namespace records
