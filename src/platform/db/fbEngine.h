#pragma once
// The engine's side of the database layer, shared by its files (fbdb.cpp,
// fbFileCopies.cpp): the attachment's user and configuration, the engine's
// start, its status vectors. Not for use outside src/platform/db.

#include "fbdb.h"

#include <ibase.h>
#include <csignal>

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace fb {

inline constexpr char kUser[] = "SYSDBA";
inline constexpr char kPassword[] = "plowbirch";
inline constexpr char kCharset[] = "SJIS_0208";

// Files are opened by the embedded engine only. Naming the provider in the
// attachment's own configuration (isc_dpb_config) keeps the client from
// trying a server (the default list is Remote, Engine12, Loopback; when the
// engine fails, Loopback's "connection refused" would hide its message).
// This works for root and for ordinary users alike without FIREBIRD_CONF,
// FIREBIRD or ISC_USER: the user name travels in the parameter block and the
// embedded engine checks no password. What an ordinary user does need is a
// writable lock folder, see below.
inline constexpr char kConfig[] = "Providers=Engine12";

// Sets a per-user lock folder for the engine before its first attachment,
// and holds it for the program's lifetime.
void prepareEnvironment();

// True when a status vector holds an error.
bool failed(const ISC_STATUS *status);

// The error of a status vector: its kind, the cause in Japanese, the
// engine's text after it.
DbError engineError(const ISC_STATUS *status, const QString &file = QString());

// Called after every call that can start the engine (runs the started hook once).
void engineStarted();

// While the engine starts, the quit signals wait: it sets handlers of its
// own then, and a signal that came before the started hook put the
// program's back would shut the engine down under the program.
class EngineStartGuard {
public:
    EngineStartGuard();
    ~EngineStartGuard();
    EngineStartGuard(const EngineStartGuard &) = delete;
    EngineStartGuard &operator=(const EngineStartGuard &) = delete;

private:
    sigset_t m_old;
    bool m_active = false;
};

// The question asked while another program holds a file (setInUseHandler).
InUseHandler &inUseHandler();

// A path as the engine takes it (UTF-8, isc_dpb_utf8_filename).
QByteArray enginePath(const QString &path);

// The pages the inventory pages of a file mark as used, counted as the
// engine counts them, and the highest page they mark as used, the last ones
// handed out included (-1 where none is read).
struct PageInventory {
    qint64 used = -1;
    qint64 lastUsed = -1;
};
PageInventory readPageInventory(const QString &path, qint64 pageSize);

// The engine's timestamps to and from QDateTime, milliseconds kept.
ISC_TIMESTAMP encodeTimestamp(const QDateTime &value);
QDateTime decodeTimestamp(const ISC_TIMESTAMP &ts);

}  // namespace fb
