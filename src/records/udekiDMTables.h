// Table definitions and column upkeep lists of the schema module, as data.
#pragma once

namespace dekidm {

// One table of a file's table list.
//   columns: "COL TYPE|COL TYPE|…" in definition order; nullptr = the name has
//            no definition (never created, no upkeep).
//   upkeep:  "COL CODE|COL CODE|…" in slot order; nullptr = the definition's
//            columns, each with the code of its type.
struct TableDef {
    const char *name;  // "" for an unused index
    const char *columns;
    const char *upkeep;
};

extern const TableDef kMainTables[];
extern const int kMainTableCount;

// n of a VARCHAR(n) column as the main file's table definitions declare it;
// 0 for a column that is no VARCHAR or is not defined.
int VarcharChars(const char *table, const char *column);
extern const TableDef kHaigouTables[];
extern const int kHaigouTableCount;

// An index the main file must have: on the columns (comma-separated, in
// order) that the per-sheet and per-job queries look rows up by. replaces:
// an index of ours that this one serves in full, dropped when this one is
// made.
struct IndexDef {
    const char *name;
    const char *table;
    const char *columns;
    const char *replaces = nullptr;
};

extern const IndexDef kMainIndexes[];
extern const int kMainIndexCount;

}  // namespace dekidm
