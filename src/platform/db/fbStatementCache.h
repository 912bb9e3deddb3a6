#pragma once
// The prepared statements of an attachment (fbdb.cpp): a statement with its
// descriptor areas and row buffer, its preparation, and the cache that keeps
// an attachment's statements by SQL text. Not for use outside src/platform/db.

#include "FbSql.h"

#include <ibase.h>

#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace fb {

struct SqldaDeleter {
    void operator()(XSQLDA *da) const { std::free(da); }
};
using SqldaPtr = std::unique_ptr<XSQLDA, SqldaDeleter>;

// A statement prepared on an attachment, with its descriptor areas.
struct Statement {
    isc_stmt_handle handle = 0;
    QString sql;
    detail::ParsedSql parsed;
    int type = 0;
    SqldaPtr in;
    SqldaPtr out;
    std::vector<XSQLVAR> inDescribed;  // as described, before binding
    QByteArray rowBuffer;
    QHash<QString, int> columnIndex;
    // The parameter slot of each '?' for the slot layout `layout` of a query.
    std::vector<int> slotOf;
    quint64 layout = 0;
};

void freeStatement(Statement &s);

// The SQL text (with named parameters) prepared in the transaction, its
// columns bound to its row buffer. Null when the engine refuses it: status
// holds the engine's error, and nothing of the statement is left. Raises
// DbError when the text has a character without a Windows-31J code.
std::unique_ptr<Statement> prepareStatement(isc_db_handle *db, isc_tr_handle *tr, const QString &sql,
                                            ISC_STATUS *status);

// The prepared statements of one attachment by SQL text, the most recently
// used last. They live as long as the attachment: freed before it detaches.
struct StatementCache {
    static constexpr size_t kLimit = 48;
    std::vector<std::unique_ptr<Statement>> entries;
    bool ranDdl = false;  // an operation changed the schema: nothing is kept
    const Statement *inUse = nullptr;  // by the operation's query
    std::thread::id thread;            // of the operation using it

    Statement *find(const QString &sql);
    // Keeps a prepared statement; the least recently used one goes when full.
    Statement *add(std::unique_ptr<Statement> statement);
    // Frees every statement but keep (when given).
    void dropAllBut(const Statement *keep);
    void clear() { dropAllBut(nullptr); }
};
using StatementsPtr = std::unique_ptr<StatementCache>;

}  // namespace fb
