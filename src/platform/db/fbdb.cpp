/*
 * Runs SQL on Firebird files through the engine's C interface, one transaction per DbOperation.
 * Its constructor takes an idle attachment from the pool or makes a new one, its Query binds named
 * values, executes and reads columns, and close() commits, while destruction without close() rolls
 * back. An engine error during a query rolls back at once and blocks further statements.
 * Afterwards the attachment may return with its prepared statements to a pool that threads share
 * under one mutex and that the event loop, a timer, a request or the exit empties. File functions
 * attach on their own.
 */
#include "fbdb.h"

#include "FbSql.h"
#include "fbEngine.h"
#include "fbStatementCache.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <ibase.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <thread>
#include <vector>

namespace fb {

namespace {

// Builds the parameter block of an attach or create call: a version byte, then one entry after
// another, each made of a tag byte, a length byte and that many bytes of value.
class ParameterBlock {
public:
    ParameterBlock() { m_bytes.append(char(isc_dpb_version1)); }
    // The length goes into a single byte, so a value may have at most 255 bytes; a longer one
    // would give a wrong length and shift the entries after it.
    void add(char tag, const QByteArray &value)
    {
        m_bytes.append(tag);
        m_bytes.append(char(value.size()));
        m_bytes.append(value);
    }
    // An entry with length 0: its presence alone is the setting.
    void addFlag(char tag)
    {
        m_bytes.append(tag);
        m_bytes.append(char(0));
    }
    // Four bytes, lowest first, whatever the byte order of the machine: 4096 (0x1000) becomes 00
    // 10 00 00.
    void addInt(char tag, quint32 value)
    {
        m_bytes.append(tag);
        m_bytes.append(char(4));
        for (int i = 0; i < 4; ++i)
            m_bytes.append(char((value >> (8 * i)) & 0xff));
    }
    const char *data() const { return m_bytes.constData(); }
    short size() const { return short(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

ParameterBlock attachParameters()
{
    ParameterBlock dpb;
    dpb.add(isc_dpb_user_name, kUser);
    dpb.add(isc_dpb_password, kPassword);
    dpb.add(isc_dpb_lc_ctype, kCharset);
    dpb.addFlag(isc_dpb_utf8_filename);
    dpb.add(isc_dpb_config, kConfig);
    return dpb;
}


// Symbolic links are resolved, so two names of one file share a pool entry. The canonical path is
// empty while the file does not exist; the absolute path serves then.
QString poolKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// ------------------------------------------------- idle attachment pool

// Attaching to a file that no other attachment holds costs far more than
// starting a transaction, so a closed operation leaves its attachment here
// for the next operation on the same file, with its prepared statements.
void detach(isc_db_handle handle, StatementCache *statements = nullptr);

// Which file a path names now (device and inode); {0, 0} when none.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

FileIdentity identityOf(const QString &path)
{
    // Follows symbolic links, so the identity is that of the file itself. A failing stat gives {0,
    // 0}, which takeIdle never accepts as a match.
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

// An attachment no operation is using, with the identity its file had when the operation that left
// it here began, and the statements prepared on it.
struct IdleAttachment {
    isc_db_handle handle;
    FileIdentity file;
    StatementsPtr statements;
};

// Both maps are keyed by poolKey() and, like the epoch, are read and changed with the mutex held.
// They are multimaps because nested or parallel operations may each have an attachment to the same
// file.
struct AttachmentPool {
    std::mutex mutex;
    std::multimap<QString, IdleAttachment> idle;
    std::multimap<QString, StatementCache *> active;  // of the running operations
    quint64 epoch = 0;  // bumped by every release; older attachments are not kept
    static constexpr size_t kPerFile = 2;  // an operation may run inside another
};

// Never destroyed: objects destroyed as the program ends may still release
// attachments. Its idle attachments are detached at the exit, in the place of
// its destruction.
AttachmentPool &pool()
{
    // The initializer runs once, even when several threads come here first, so the exit handler is
    // registered once as well.
    static AttachmentPool *const instance = [] {
        auto *p = new AttachmentPool;
        std::atexit([] { releaseIdleAttachments(); });
        return p;
    }();
    return *instance;
}

void detach(isc_db_handle handle, StatementCache *statements)
{
    // Statements belong to their attachment and are freed while it still exists. The handle is a
    // copy, so callers that go on must set their own to 0. The status is not looked at: there is
    // nothing left to undo.
    if (statements)
        statements->clear();
    ISC_STATUS_ARRAY status;
    isc_detach_database(status, &handle);
}

// A kept attachment to the file now at the path, with its statements. One
// whose file was deleted or replaced meanwhile (without
// releaseIdleAttachments) is dropped, so nothing is ever written to a file
// that is gone.
isc_db_handle takeIdle(const QString &key, const FileIdentity &file, quint64 *epoch, StatementsPtr *statements)
{
    // Stale attachments are collected under the lock and detached after it, so other threads do
    // not wait for the engine.
    std::vector<IdleAttachment> stale;
    isc_db_handle found = 0;
    {
        AttachmentPool &p = pool();
        std::lock_guard lock(p.mutex);
        *epoch = p.epoch;
        // One pass does both jobs: the first entry with the right identity is taken out, entries
        // with another identity are moved to the stale list, and further matching ones stay for a
        // later operation.
        auto [first, last] = p.idle.equal_range(key);
        for (auto it = first; it != last;) {
            // Two missing files compare equal as {0, 0}, hence the extra test: without a file at
            // the path there is nothing to match.
            if (!found && it->second.file == file && !(file == FileIdentity{})) {
                found = it->second.handle;
                *statements = std::move(it->second.statements);
                it = p.idle.erase(it);
            } else if (!(it->second.file == file)) {
                stale.push_back(std::move(it->second));
                it = p.idle.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (IdleAttachment &a : stale)
        detach(a.handle, a.statements.get());
    return found;
}

// Enters or removes a running operation's statement cache. The entry is a plain pointer, so it
// must be removed before the cache is destroyed, as finish() and rollbackAfter() do.
void setActive(const QString &key, StatementCache *statements, bool active)
{
    AttachmentPool &p = pool();
    std::lock_guard lock(p.mutex);
    if (active) {
        // Remembered so that dropOtherStatements touches caches of its own thread and leaves alone
        // those another thread may be working with.
        statements->thread = std::this_thread::get_id();
        p.active.emplace(key, statements);
        return;
    }
    // Several operations can share the key, so the entry is found by its cache and the others
    // stay.
    auto [first, last] = p.active.equal_range(key);
    for (auto it = first; it != last; ++it) {
        if (it->second == statements) {
            p.active.erase(it);
            return;
        }
    }
}

// Frees the statements the other attachments to a file keep: a schema change
// must find no statement using a table. Those of the idle attachments, and
// those of the operations this thread runs around the current one that their
// queries are not using.
void dropOtherStatements(const QString &key, const StatementCache *own)
{
    AttachmentPool &p = pool();
    // Held while the statements are freed, so no other thread can take an idle attachment out of
    // the pool in the middle of it.
    std::lock_guard lock(p.mutex);
    auto [first, last] = p.idle.equal_range(key);
    for (auto it = first; it != last; ++it)
        if (it->second.statements)
            it->second.statements->clear();
    auto [from, to] = p.active.equal_range(key);
    for (auto it = from; it != to; ++it)
        if (it->second != own && it->second->thread == std::this_thread::get_id())
            it->second->dropAllBut(it->second->inUse);
}

// While attached, the embedded engine keeps other processes out of the file,
// so kept attachments are dropped as soon as the application's event loop
// waits for the user again, i.e. once the action that used them is over (or
// after a set delay). Needs a running event loop in the application's thread.
// File scope: read by every thread that ends an operation on the engine.
std::atomic<int> idleReleaseDelay{0};
// Set when an operation leaves an attachment behind with delay 0; taken back by the first wait of
// the event loop, which then releases.
std::atomic<bool> releaseWhenIdle{false};

// Plans the release of the pool according to the delay: 0 means at the next wait of the event
// loop, a positive number that many milliseconds later, a negative one no planned release at all.
// It is called by giveBack with the pool's mutex held, so it must only plan: releasing here would
// lock the same non-recursive mutex again.
void scheduleIdleRelease()
{
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is no event loop to wait for; the attachments stay until
    // an explicit release or the exit.
    if (!app)
        return;
    if (QThread::currentThread() != app->thread()) {
        // An operation that ended on another thread: the application's thread
        // schedules the release.
        QMetaObject::invokeMethod(app, [] { scheduleIdleRelease(); }, Qt::QueuedConnection);
        return;
    }
    // File scope beside the pool it serves; set on the application's thread, cleared as its child goes.
    static QPointer<QTimer> timer;
    // Both pointers become null by themselves when the object they point to is destroyed, so a
    // later application object gets a new timer and a new connection.
    static QPointer<QAbstractEventDispatcher> watched;
    // Read once, so that one value decides all the branches below even if another thread changes
    // the setting meanwhile.
    const int delay = idleReleaseDelay.load();
    if (delay == 0) {
        if (timer)
            timer->stop();
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(app->thread());
        // Connected once per dispatcher; a connection for each finished operation would pile up
        // handlers.
        if (dispatcher && watched != dispatcher) {
            watched = dispatcher;
            // Emitted only when the loop is about to sleep, never from the
            // non-waiting event processing inside a running action.
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, app, [] {
                // The exchange clears the flag while reading it, so the many waits of an idle loop
                // release once per request and not each time.
                if (releaseWhenIdle.exchange(false))
                    releaseIdleAttachments();
            });
        }
        releaseWhenIdle = true;
        return;
    }
    // The delay may have been 0 before; a request left over from then must not release earlier
    // than the timer.
    releaseWhenIdle = false;
    if (!timer) {
        timer = new QTimer(app);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [] { releaseIdleAttachments(); });
    }
    // A timer still running from an earlier positive delay is stopped too.
    if (delay < 0) {
        timer->stop();
        return;
    }
    // Starting a running timer restarts it, so the delay counts from the end of the latest
    // operation: with 500 ms and operations ending at 0 and 300 ms, the release comes at about 800
    // ms.
    timer->start(delay);
}

// Puts an operation's attachment into the pool or detaches it. The caller hands over both handle
// and statements and must not use them afterwards.
void giveBack(const QString &key, isc_db_handle handle, StatementsPtr statements, const FileIdentity &file,
              quint64 epoch)
{
    // After a schema change the cache is emptied before the attachment is kept, so the next
    // operation prepares its statements on the new schema.
    if (statements && statements->ranDdl) {
        statements->clear();
        statements->ranDdl = false;
    }
    AttachmentPool &p = pool();
    {
        std::lock_guard lock(p.mutex);
        // The epoch was read when the operation began. If it has moved, a release ran meanwhile,
        // and keeping this attachment would hold the file open against that request. With two idle
        // ones for the key already there, a third is not kept either.
        if (epoch == p.epoch && p.idle.count(key) < AttachmentPool::kPerFile) {
            p.idle.emplace(key, IdleAttachment{handle, file, std::move(statements)});
            scheduleIdleRelease();
            return;
        }
    }
    // Reached only when the attachment was not moved into the pool, so the statements are still
    // here to be freed.
    detach(handle, statements.get());
}

// ---------------------------------------------------------- parameters

enum class ValueKind { Null, Text, Int, Double, Timestamp, Blob };

// A text is kept as its CP932 bytes; its QString only when a character has
// no CP932 form (for the message).
struct Value {
    // Tells which fields count: bytes for Text and Blob, integer, number or timestamp for the
    // kinds of those names, none for Null.
    ValueKind kind = ValueKind::Null;
    // False when the text has a character without a CP932 form. The setter accepts such a text;
    // bind() refuses it with a message that names the characters.
    bool encodable = true;
    QString text;
    qint64 integer = 0;
    double number = 0;
    QDateTime timestamp;
    QByteArray bytes;
};

// File scope: counts the engine's layout reads on every thread.
std::atomic<quint64> gLayouts{0};

// A parameter or column name as given: upper case ASCII, no ':' or spaces.
bool isUpperName(const QString &name)
{
    // Lets slot() and position() use a name as it is, without building an upper case copy for
    // every access. Anything that fails the test takes the slower path.
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || (u >= 'a' && u <= 'z') || u == ':' || u <= ' ')
            return false;
    }
    return true;
}

// Brings a name to the form the slots are stored under: " :name " becomes "NAME". One leading
// colon is removed.
QString paramName(const QString &name)
{
    QString n = name.trimmed().toUpper();
    if (n.startsWith(u':'))
        n.remove(0, 1);
    return n;
}

// The text's CP932 bytes into out, whose storage is reused; false when a
// character has no CP932 form.
bool encodeInto(QByteArray &out, const QString &text)
{
    const qsizetype n = text.size();
    const QChar *from = text.constData();
    // One byte per character is right as long as the text is ASCII.
    out.resize(n);
    char *to = out.data();
    for (qsizetype i = 0; i < n; ++i) {
        // The first other character gives up the quick copy: the whole text is converted again,
        // which replaces the bytes written so far.
        if (from[i].unicode() >= 0x80) {
            bool ok = true;
            out = toCp932(text, &ok);
            return ok;
        }
        to[i] = char(from[i].unicode());
    }
    return true;
}

// Writes an integer with a decimal scale without going through floating point, so no digit is
// lost: -1234 with scale -2 gives "-12.34". A positive scale appends zeros.
QString formatScaled(qint64 value, int scale)
{
    if (scale >= 0) {
        QString s = QString::number(value);
        return scale == 0 ? s : s + QString(scale, u'0');
    }
    const bool negative = value < 0;
    // Negated as unsigned, because the smallest 64-bit integer has no positive counterpart in the
    // signed type.
    QString digits = QString::number(negative ? -quint64(value) : quint64(value));
    const int places = -scale;
    // Pads until one digit stands before the point: 5 with two places becomes "005" and then
    // "0.05".
    if (digits.size() <= places)
        digits = QString(places - digits.size() + 1, u'0') + digits;
    digits.insert(digits.size() - places, u'.');
    return negative ? u'-' + digits : digits;
}

double pow10(int n)
{
    double f = 1;
    for (int i = 0; i < n; ++i)
        f *= 10;
    return f;
}

}  // namespace

// ------------------------------------------------------------- operation

struct DbOperation::Impl {
    // The file's key in the pool, fixed for the life of the operation; the entry in the active map
    // is removed under the same key.
    QString key;
    Access access = Access::ReadWrite;
    // Taken before attaching and handed to the pool with the attachment, where takeIdle compares
    // it with the file then at the path.
    FileIdentity file;
    // The pool's epoch at the start; giveBack compares it to see whether a release was asked for
    // during the operation.
    quint64 epoch = 0;
    // 0 once the attachment has been detached or given back, which keeps finish() from doing
    // either a second time.
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    StatementsPtr statements;  // the attachment's
    bool closed = false;
    // Not empty means the transaction is gone: checkUsable() then refuses further work, and
    // close() finishes without a commit.
    QString failure;  // engine error that rolled the operation back
    Query query;
    // For cancel() from another thread: the attachment once made, and
    // whether it was cancelled (then it is not kept for reuse).
    std::mutex cancelMutex;
    isc_db_handle cancelHandle = 0;
    bool cancelled = false;

    void rollbackAfter(const QString &message);
    [[noreturn]] void raise(const ISC_STATUS *status);  // rolls back, then throws
    void checkUsable() const;
    void finish();
};

// The state behind a Query: SQL text, named values, the current statement and the position in its
// result. It works on the attachment and transaction of the operation it points to, and reports
// engine errors through that operation's raise(), which rolls everything back.
struct Query::Impl {
    DbOperation::Impl *op = nullptr;

    QString sql;
    // Counted apart from the text so that add() also puts a line break after an empty first line.
    int lineCount = 0;

    // Parameters by name; clear() empties the values and keeps the names, so
    // the statements' slot positions stay valid.
    struct Slot {
        QString name;
        Value value;
    };
    std::vector<Slot> params;
    size_t nextSlot = 0;  // looked at first: names mostly come in the same order
    // Drawn from a counter that all queries share, so no two queries have the same number. A
    // cached statement that passes from one query to another therefore never mistakes its old slot
    // positions for current ones.
    quint64 layout = ++gLayouts;  // new whenever a name is added

    // Owned by the operation's statement cache, which also has it as inUse so that a schema change
    // in a nested operation does not free it.
    Statement *st = nullptr;  // the statement of the SQL text, once executed

    // Bound values by position, their storage reused from one execution to
    // the next.
    union Fixed {
        ISC_INT64 integer;
        double number;
        ISC_TIMESTAMP timestamp;
        ISC_QUAD blob;
    };
    // Text forms of numbers bound to blob columns; texts and blobs themselves are bound from the
    // bytes in their slots.
    std::vector<QByteArray> encoded;
    std::vector<Fixed> fixed;
    // The NULL indicators, 0 or -1, that the engine reads through sqlind.
    std::vector<short> inNull;

    // A select has an open cursor, and hasRow tells whether a row was fetched. The single row of a
    // statement with RETURNING has hasRow set but no cursor, which next() has to tell apart.
    bool cursorOpen = false;
    bool atEof = true;
    bool hasRow = false;

    // Closes an open cursor and lets go of the statement; the statement stays
    // with its attachment.
    void release()
    {
        // Errors are ignored here, unlike in closeCursor(): the rollback after an error comes
        // through this method, and raising again would call it once more.
        if (cursorOpen && st && st->handle) {
            ISC_STATUS_ARRAY status;
            isc_dsql_free_statement(status, &st->handle, DSQL_close);
        }
        st = nullptr;
        // The cache may already be gone when the rollback failed and the attachment was dropped.
        if (op->statements)
            op->statements->inUse = nullptr;
        cursorOpen = false;
        atEof = true;
        hasRow = false;
    }

    // Finds or adds the value of a parameter. The reference holds until the next name is added,
    // which may move the vector.
    Value &slot(const QString &name)
    {
        const QString key = isUpperName(name) ? name : paramName(name);
        for (size_t i = 0, n = params.size(); i < n; ++i) {
            // The search begins after the last hit and wraps around: with three names and nextSlot
            // 3 it looks at 0, 1, 2. Setting the same names in the same order for each record thus
            // hits at the first try.
            const size_t k = (nextSlot + i) % n;
            if (params[k].name == key) {
                nextSlot = k + 1;
                return params[k].value;
            }
        }
        // One past the new last position, which the wrap turns into 0: the next search starts with
        // the first name.
        nextSlot = params.size() + 1;
        params.push_back({key, Value{}});
        layout = ++gLayouts;
        return params.back().value;
    }

    void closeCursor()
    {
        if (cursorOpen && st) {
            ISC_STATUS_ARRAY status;
            // DSQL_close ends the cursor but keeps the statement prepared, so the same SQL can be
            // executed again without preparing.
            isc_dsql_free_statement(status, &st->handle, DSQL_close);
            if (failed(status))
                op->raise(status);
        }
        cursorOpen = false;
        atEof = true;
        hasRow = false;
    }

    // The statement of the SQL text: the current one, one this attachment
    // prepared before, or a new one.
    void prepare()
    {
        // A query repeated with the same text keeps its statement without even a look into the
        // cache.
        if (st && st->sql == sql)
            return;
        st = nullptr;
        StatementCache &cache = *op->statements;
        // Cleared before searching, so that a failed preparation leaves no statement marked as
        // used.
        cache.inUse = nullptr;
        if (Statement *kept = cache.find(sql)) {
            cache.inUse = st = kept;
            return;
        }
        ISC_STATUS_ARRAY status;
        std::unique_ptr<Statement> s = prepareStatement(&op->db, &op->tr, sql, status);
        if (!s)
            op->raise(status);
        // The cache takes ownership; the query keeps a plain pointer.
        cache.inUse = st = cache.add(std::move(s));
    }

    // The name an error message shows for a parameter: the column found in the SQL text, else the
    // name the engine reports, else the parameter itself, such as ":NAME".
    QString columnFor(int position) const
    {
        const QString column = st->parsed.columns.value(position);
        if (!column.isEmpty())
            return column;
        const std::vector<XSQLVAR> &described = st->inDescribed;
        if (position < int(described.size()) && described[size_t(position)].sqlname_length > 0)
            return QString::fromLatin1(described[size_t(position)].sqlname, described[size_t(position)].sqlname_length);
        return u':' + st->parsed.names.value(position);
    }

    static bool isTextType(int type) { return type == SQL_TEXT || type == SQL_VARYING; }

    // Writes the bytes as a new blob in the operation's transaction and returns its 8-byte id,
    // which is what gets bound in place of the contents.
    QByteArray createBlob(const QByteArray &bytes)
    {
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        ISC_QUAD id{};
        isc_create_blob2(status, &op->db, &op->tr, &blob, &id, 0, nullptr);
        if (failed(status))
            op->raise(status);
        // The length of a segment is an unsigned short, so long contents go in pieces: 70000 bytes
        // as 32768, 32768 and 4464. Empty contents write no segment and still give a blob.
        for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
            const unsigned short chunk = static_cast<unsigned short>(qMin<qsizetype>(32768, bytes.size() - pos));
            isc_put_segment(status, &blob, chunk, bytes.constData() + pos);
            if (failed(status)) {
                ISC_STATUS_ARRAY ignored;
                // The half-written blob is discarded with a status array of its own, so the one
                // with the real error still reaches raise().
                isc_cancel_blob(ignored, &blob);
                op->raise(status);
            }
        }
        isc_close_blob(status, &blob);
        if (failed(status))
            op->raise(status);
        return QByteArray(reinterpret_cast<const char *>(&id), sizeof id);
    }

    // The parameter slot of each position, found once per statement and
    // slot layout.
    void resolveSlots()
    {
        Statement &s = *st;
        const size_t count = size_t(s.in->sqld);
        // The same statement with the same set of names needs no new search; changed values do not
        // matter, since only positions are remembered.
        if (s.layout == layout && s.slotOf.size() == count)
            return;
        // A position that stays at -1 has no value set and is bound as NULL. A name used twice in
        // the SQL gets the same slot in both places.
        s.slotOf.assign(count, -1);
        for (size_t i = 0; i < count; ++i) {
            const QString name = s.parsed.names.value(qsizetype(i));
            for (size_t k = 0; k < params.size(); ++k) {
                if (params[k].name == name) {
                    s.slotOf[i] = int(k);
                    break;
                }
            }
        }
        s.layout = layout;
    }

    const Value &valueAt(int position) const
    {
        static const Value none;
        const int k = st->slotOf[size_t(position)];
        return k < 0 ? none : params[size_t(k)].value;
    }

    // Fills the statement's input descriptors from the named values. The descriptors point into
    // the slots and into encoded, fixed and inNull, so these must not change until the engine call
    // has returned.
    void bind()
    {
        resolveSlots();
        XSQLDA *in = st->in.get();
        const int count = in->sqld;
        // Sized before any pointer into them is taken, as growing them later would move the
        // storage.
        encoded.resize(size_t(count));
        fixed.resize(size_t(count));
        inNull.assign(size_t(count), 0);

        // Texts first: a refused text stops before anything is written.
        for (int i = 0; i < count; ++i) {
            // Refusals are thrown directly and not through raise(), so the transaction stays open
            // and the caller may correct the text and execute again.
            const Value &value = valueAt(i);
            if (value.kind != ValueKind::Text)
                continue;
            const QByteArray &bytes = value.bytes;
            const XSQLVAR &d = st->inDescribed[size_t(i)];
            if (!value.encodable) {
                const QString bad = unstorableCharacters(value.text).join(QString());
                throw DbError(QStringLiteral("%1 に保存できない文字があります: %2").arg(columnFor(i), bad));
            }
            // The lowest bit of an SQL type only says that NULL is allowed, so it is masked off
            // before comparing. The limit is in bytes of CP932, where a Japanese character mostly
            // takes two.
            if (isTextType(d.sqltype & ~1) && bytes.size() > d.sqllen) {
                throw DbError(QStringLiteral("%1 の文字数が多すぎます（%2 バイトまで、%3 バイトあります）。")
                                  .arg(columnFor(i))
                                  .arg(d.sqllen)
                                  .arg(bytes.size()));
            }
        }

        for (int i = 0; i < count; ++i) {
            XSQLVAR &v = in->sqlvar[i];
            const XSQLVAR &d = st->inDescribed[size_t(i)];
            // Starts again from the engine's own description, because the previous execution
            // overwrote type, length and scale with those of its values.
            v = d;
            v.sqlind = &inNull[size_t(i)];
            const Value &value = valueAt(i);
            const int described = d.sqltype & ~1;
            Fixed &slotValue = fixed[size_t(i)];

            // For a blob column the bytes are stored first and the id is bound; for other columns
            // they are bound as text and the engine converts them.
            auto bindBytes = [&](const QByteArray &bytes) {
                if (described == SQL_BLOB) {
                    const QByteArray id = createBlob(bytes);
                    std::memcpy(&slotValue.blob, id.constData(), sizeof slotValue.blob);
                    v.sqltype = SQL_BLOB | 1;
                    v.sqldata = reinterpret_cast<char *>(&slotValue.blob);
                    v.sqllen = short(sizeof(ISC_QUAD));
                } else {
                    v.sqltype = SQL_TEXT | 1;
                    v.sqllen = short(qMin<qsizetype>(bytes.size(), 32767));
                    v.sqldata = const_cast<char *>(bytes.constData());
                    v.sqlsubtype = isTextType(described) ? d.sqlsubtype : 0;
                    v.sqlscale = 0;
                }
            };
            // NULL of the described type.
            auto bindNull = [&] {
                v.sqltype = short(d.sqltype | 1);
                inNull[size_t(i)] = -1;
                v.sqldata = reinterpret_cast<char *>(&slotValue);
            };
            // A fixed-size value of its own type.
            auto bindFixed = [&](int type, int size) {
                v.sqltype = short(type | 1);
                v.sqlscale = 0;
                v.sqlsubtype = 0;
                v.sqllen = short(size);
                v.sqldata = reinterpret_cast<char *>(&slotValue);
            };

            switch (value.kind) {
            case ValueKind::Null:
                bindNull();
                break;
            case ValueKind::Text:
            case ValueKind::Blob:
                bindBytes(value.bytes);
                break;
            case ValueKind::Int:
                // A number has no direct form in a blob, so its decimal text is stored.
                if (described == SQL_BLOB) {
                    encoded[size_t(i)] = QByteArray::number(value.integer);
                    bindBytes(encoded[size_t(i)]);
                    break;
                }
                slotValue.integer = value.integer;
                // Bound as a 64-bit integer with scale 0 whatever the column's type; the engine
                // converts it to that type.
                bindFixed(SQL_INT64, sizeof(ISC_INT64));
                break;
            case ValueKind::Double:
                if (described == SQL_BLOB) {
                    encoded[size_t(i)] = QByteArray::number(value.number, 'g', 15);
                    bindBytes(encoded[size_t(i)]);
                    break;
                }
                slotValue.number = value.number;
                bindFixed(SQL_DOUBLE, sizeof(double));
                break;
            case ValueKind::Timestamp:
                // An invalid date and time is stored as NULL.
                if (!value.timestamp.isValid()) {
                    bindNull();
                    break;
                }
                slotValue.timestamp = encodeTimestamp(value.timestamp);
                bindFixed(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
                break;
            }
        }
    }

    bool selects() const
    {
        return st->type == isc_info_sql_stmt_select || st->type == isc_info_sql_stmt_select_for_upd;
    }

    // The one way to run a statement. The order matters: the old cursor is closed before its
    // statement can be replaced, and the parameters are bound after preparing because they need
    // the statement's description. With wantRows the first row is fetched at once, so eof() is
    // meaningful right after open().
    void execute(bool wantRows)
    {
        op->checkUsable();
        closeCursor();
        prepare();
        if (st->type == isc_info_sql_stmt_ddl) {
            // A schema change finds no other prepared statement of the file,
            // and the operation that made it leaves none behind.
            op->statements->dropAllBut(st);
            // Makes giveBack empty this cache when the operation ends.
            op->statements->ranDdl = true;
            dropOtherStatements(op->key, op->statements.get());
        }
        bind();
        ISC_STATUS_ARRAY status;
        // The engine gets a null pointer and not an empty descriptor when there are no parameters.
        XSQLDA *in = st->in->sqld ? st->in.get() : nullptr;
        if (selects()) {
            isc_dsql_execute(status, &op->tr, &st->handle, SQL_DIALECT_V6, in);
            if (failed(status))
                op->raise(status);
            cursorOpen = true;
            atEof = false;
            if (wantRows)
                fetch();
            else
                closeCursor();
        } else {
            // Statements with RETURNING or executed procedures give one row.
            XSQLDA *outDa = st->out->sqld ? st->out.get() : nullptr;
            isc_dsql_execute2(status, &op->tr, &st->handle, SQL_DIALECT_V6, in, outDa);
            if (failed(status))
                op->raise(status);
            // A single row is already in the output descriptors here; next() then goes straight to
            // the end.
            hasRow = outDa != nullptr;
            atEof = !hasRow;
        }
    }

    void fetch()
    {
        ISC_STATUS_ARRAY status;
        const ISC_STATUS rc = isc_dsql_fetch(status, &st->handle, SQL_DIALECT_V6, st->out.get());
        // 100 is the engine's code for no more rows. The cursor stays open until the next
        // execution, closeCursor() or the end of the operation.
        if (rc == 100) {
            atEof = true;
            hasRow = false;
            return;
        }
        if (failed(status))
            op->raise(status);
        hasRow = true;
    }

    void next()
    {
        op->checkUsable();
        if (atEof)
            return;
        // The single row of a statement with RETURNING: there is nothing to fetch, so moving on
        // means the end.
        if (!cursorOpen) {
            atEof = true;
            hasRow = false;
            return;
        }
        fetch();
    }

    // Names are matched in upper case. Callers reading many rows can look a column up once through
    // Query::column() and use the number.
    int position(const QString &name) const
    {
        if (st) {
            const auto it = st->columnIndex.constFind(isUpperName(name) ? name : name.toUpper());
            if (it != st->columnIndex.cend())
                return *it;
        }
        throw DbError(QStringLiteral("データベースのファイルに項目 %1 がありません。").arg(name));
    }

    // The column's value, or nullptr when it is NULL or there is no row.
    const XSQLVAR *valueOf(int position) const
    {
        // Checked before any access: without a statement or with a number outside the result an
        // exception is thrown, whereas NULL and a missing row quietly give nullptr.
        if (!st || position < 0 || position >= st->out->sqld)
            throw DbError(QStringLiteral("データベースのファイルに %1 番目の項目がありません。").arg(position + 1));
        const XSQLVAR *v = &st->out->sqlvar[position];
        if (!hasRow || *v->sqlind < 0)
            return nullptr;
        return v;
    }

    const XSQLVAR *valueOf(const QString &name) const { return valueOf(position(name)); }

    QByteArray readBlob(const XSQLVAR *v) const
    {
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        ISC_QUAD id;
        // Values in the output buffer are copied out with memcpy here and below, since nothing has
        // to align them for their type.
        std::memcpy(&id, v->sqldata, sizeof id);
        isc_open_blob2(status, &op->db, &op->tr, &blob, &id, 0, nullptr);
        if (failed(status))
            op->raise(status);
        QByteArray bytes;
        char buffer[32768];
        for (;;) {
            unsigned short got = 0;
            const ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof buffer, buffer);
            if (rc == isc_segstr_eof)
                break;
            // isc_segment is not an error: the segment was longer than the buffer, its first part
            // is here and the next call goes on with it.
            if (rc != 0 && rc != isc_segment) {
                ISC_STATUS_ARRAY ignored;
                isc_close_blob(ignored, &blob);
                op->raise(status);
            }
            bytes.append(buffer, got);
        }
        isc_close_blob(status, &blob);
        return bytes;
    }

    // Raw bytes of a text or blob column.
    QByteArray bytesOf(const XSQLVAR *v) const
    {
        switch (v->sqltype & ~1) {
        case SQL_TEXT:
            return QByteArray(v->sqldata, v->sqllen);
        case SQL_VARYING: {
            // A VARYING value starts with a 2-byte length, and the characters follow it.
            short len;
            std::memcpy(&len, v->sqldata, sizeof len);
            return QByteArray(v->sqldata + 2, len);
        }
        case SQL_BLOB:
            return readBlob(v);
        default:
            return textOf(v).toLatin1();
        }
    }

    // The stored integer without its scale: 12.34 in a column with two places comes back as 1234.
    // Types other than the three integer ones give 0.
    qint64 scaledInt(const XSQLVAR *v) const
    {
        switch (v->sqltype & ~1) {
        case SQL_SHORT: {
            short s;
            std::memcpy(&s, v->sqldata, sizeof s);
            return s;
        }
        case SQL_LONG: {
            ISC_LONG l;
            std::memcpy(&l, v->sqldata, sizeof l);
            return l;
        }
        case SQL_INT64: {
            ISC_INT64 l;
            std::memcpy(&l, v->sqldata, sizeof l);
            return l;
        }
        }
        return 0;
    }

    static bool isIntegerType(int type) { return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64; }

    // Reads any column as a number. Types without a direct form go through textOf(), which calls
    // back here only for types handled above, so the two cannot loop; text that is no number gives
    // 0.
    double numberOf(const XSQLVAR *v) const
    {
        const int type = v->sqltype & ~1;
        if (isIntegerType(type)) {
            const qint64 n = scaledInt(v);
            // For 1234 with scale -2 this is 1234 / 100 = 12.34. Dividing by the exact power is
            // more precise than multiplying by 0.01, which has no exact binary form.
            return v->sqlscale < 0 ? double(n) / pow10(-v->sqlscale) : double(n) * pow10(v->sqlscale);
        }
        if (type == SQL_FLOAT) {
            float f;
            std::memcpy(&f, v->sqldata, sizeof f);
            return f;
        }
        if (type == SQL_DOUBLE || type == SQL_D_FLOAT) {
            double d;
            std::memcpy(&d, v->sqldata, sizeof d);
            return d;
        }
        if (type == SQL_BOOLEAN)
            return *v->sqldata ? 1 : 0;
        bool ok = false;
        const double d = textOf(v).trimmed().toDouble(&ok);
        return ok ? d : 0;
    }

    QDateTime timestampOf(const XSQLVAR *v) const
    {
        switch (v->sqltype & ~1) {
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, v->sqldata, sizeof ts);
            return decodeTimestamp(ts);
        }
        case SQL_TYPE_DATE: {
            // The time part stays zero, so a plain date reads as midnight.
            ISC_TIMESTAMP ts{};
            std::memcpy(&ts.timestamp_date, v->sqldata, sizeof ts.timestamp_date);
            return decodeTimestamp(ts);
        }
        case SQL_TYPE_TIME: {
            ISC_TIMESTAMP ts{};
            ts.timestamp_date = 15018;  // 1899-12-30
            std::memcpy(&ts.timestamp_time, v->sqldata, sizeof ts.timestamp_time);
            return decodeTimestamp(ts);
        }
        }
        const QString text = textOf(v).trimmed();
        // Texts are tried against these formats in order and then as ISO; when none fits, the
        // result is an invalid QDateTime.
        for (const char *format : {"yyyy/MM/dd H:mm:ss", "yyyy/MM/dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
            const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(format));
            if (dt.isValid())
                return dt;
        }
        return QDateTime::fromString(text, Qt::ISODateWithMs);
    }

    // The text form of any column. A fixed-length text keeps the blanks the engine pads it with,
    // and types not listed give an empty string.
    QString textOf(const XSQLVAR *v) const
    {
        const int type = v->sqltype & ~1;
        switch (type) {
        case SQL_TEXT:
            return fromCp932(QByteArrayView(v->sqldata, v->sqllen));
        case SQL_VARYING: {
            short len;
            std::memcpy(&len, v->sqldata, sizeof len);
            return fromCp932(QByteArrayView(v->sqldata + 2, len));
        }
        case SQL_BLOB:
            return fromCp932(readBlob(v));
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            return formatScaled(scaledInt(v), v->sqlscale);
        case SQL_FLOAT:
            // 7 and 15 significant digits are what a float and a double hold reliably; more would
            // show rounding noise such as 0.10000000000000001.
            return QString::number(numberOf(v), 'g', 7);
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return QString::number(numberOf(v), 'g', 15);
        case SQL_TIMESTAMP:
        case SQL_TYPE_DATE: {
            const QDateTime dt = timestampOf(v);
            // Midnight is left out, so such a timestamp looks like a plain date: "2024/01/02" and
            // not "2024/01/02 0:00:00".
            if (dt.time() == QTime(0, 0))
                return dt.toString(QStringLiteral("yyyy/MM/dd"));
            return dt.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
        }
        case SQL_TYPE_TIME:
            return timestampOf(v).toString(QStringLiteral("H:mm:ss"));
        case SQL_BOOLEAN:
            return *v->sqldata ? QStringLiteral("True") : QStringLiteral("False");
        }
        return QString();
    }
};

void DbOperation::Impl::rollbackAfter(const QString &message)
{
    // Kept so that later calls on this operation repeat the cause of the rollback instead of
    // failing with an unrelated error.
    failure = message;
    // The cursor is closed while its transaction still exists.
    query.d->release();
    if (tr) {
        ISC_STATUS_ARRAY status;
        isc_rollback_transaction(status, &tr);
        if (failed(status)) {
            // The attachment itself is unusable; do not keep it.
            tr = 0;
            // Taken out of the active map before the cache is destroyed, which would otherwise
            // leave a dangling pointer there. With db at 0, finish() has nothing more to give
            // back.
            setActive(key, statements.get(), false);
            detach(db, statements.get());
            statements.reset();
            db = 0;
        }
    }
}

void DbOperation::Impl::raise(const ISC_STATUS *status)
{
    // The error is read before the rollback, and the rollback uses status arrays of its own, so
    // the exception describes the first failure.
    DbError error = engineError(status);
    rollbackAfter(error.message());
    throw error;
}

void DbOperation::Impl::checkUsable() const
{
    if (closed)
        throw DbError(QStringLiteral("データベースの操作は既に終わっています。"));
    if (!failure.isEmpty())
        throw DbError(QStringLiteral("データベースの操作はエラーのため取り消されました。\n") + failure);
}

// Ends the operation's hold on its attachment, after the transaction has been committed or rolled
// back. The cache leaves the active map first, since it is about to move to the pool or be freed.
void DbOperation::Impl::finish()
{
    if (statements)
        setActive(key, statements.get(), false);
    {
        const std::lock_guard lock(cancelMutex);
        // Under the lock, so a cancel() from another thread either comes before this or finds no
        // handle; it can never hit an attachment that already serves the next operation.
        cancelHandle = 0;
        if (cancelled && db) {
            // A cancel may still wait in the attachment for its next request.
            detach(db, statements.get());
            db = 0;
        }
    }
    // Gives the attachment and statements away; giveBack may still detach them when the pool is
    // full or was released meanwhile.
    if (db)
        giveBack(key, db, std::move(statements), file, epoch);
    statements.reset();
    db = 0;
}


namespace {
// The transaction of an operation: the engine's default (concurrency, write,
// wait), or read only with the same consistent view.
void startTransaction(ISC_STATUS *status, isc_tr_handle *tr, isc_db_handle *db, Access access)
{
    static const char readOnly[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_concurrency, isc_tpb_wait};
    if (access == Access::ReadOnly)
        isc_start_transaction(status, tr, 1, db, short(sizeof readOnly), readOnly);
    else
        isc_start_transaction(status, tr, 1, db, 0, nullptr);
}
}  // namespace

// Gets an attachment and starts the transaction on it. A throwing constructor runs no destructor
// of the object, so each way out by exception has to leave no attachment behind.
DbOperation::DbOperation(const QString &path, Access access)
    : d(std::make_unique<Impl>())
{
    prepareEnvironment();
    d->access = access;
    d->query.d->op = d.get();
    d->key = poolKey(path);
    d->file = identityOf(d->key);
    d->db = takeIdle(d->key, d->file, &d->epoch, &d->statements);
    ISC_STATUS_ARRAY status;
    if (d->db) {
        // This also serves as the test whether the kept attachment still works.
        startTransaction(status, &d->tr, &d->db, access);
        if (failed(status)) {
            // A kept attachment that went bad: attach anew.
            detach(d->db, d->statements.get());
            d->db = 0;
            d->tr = 0;
        }
    }
    if (!d->db) {
        d->statements = std::make_unique<StatementCache>();
        const ParameterBlock dpb = attachParameters();
        const QByteArray file = enginePath(path);
        EngineStartGuard guard;
        // Repeats as long as the file is in use and the handler answers true. With no handler, or
        // a refusal, the error is thrown together with the information whether anybody was asked.
        for (;;) {
            isc_attach_database(status, 0, file.constData(), &d->db, dpb.size(), dpb.data());
            engineStarted();  // also by a failed attachment
            if (!failed(status))
                break;
            d->db = 0;
            DbError error = engineError(status, path);
            if (error.kind() != ErrorKind::InUse)
                throw error;
            const InUseHandler &ask = inUseHandler();
            const bool asked = bool(ask);
            if (!asked || !ask(path))
                throw DbError(inUseMessage(path), ErrorKind::InUse, asked);
        }
        startTransaction(status, &d->tr, &d->db, access);
        if (failed(status)) {
            const DbError error = engineError(status);
            detach(d->db, d->statements.get());
            d->db = 0;
            throw error;
        }
    }
    // Registered once the transaction runs, so none of the exceptions above leaves an entry in the
    // active map.
    setActive(d->key, d->statements.get(), true);
    const std::lock_guard lock(d->cancelMutex);
    // From here on cancel() has something to act on.
    d->cancelHandle = d->db;
}

// May be called from another thread while the operation waits in the engine. Does nothing before
// the attachment is made, after the operation has finished or on a second call. The mutex keeps
// the handle valid during the call.
void DbOperation::cancel()
{
    const std::lock_guard lock(d->cancelMutex);
    if (!d->cancelHandle || d->cancelled)
        return;
    d->cancelled = true;
    ISC_STATUS_ARRAY status;
    fb_cancel_operation(status, &d->cancelHandle, fb_cancel_raise);
}

// Leaving the scope without close(), for example through an exception, discards the changes. After
// a failed query the transaction is already gone and only the attachment is given up.
DbOperation::~DbOperation()
{
    if (d->closed)
        return;
    d->query.d->release();
    if (d->tr) {
        ISC_STATUS_ARRAY status;
        isc_rollback_transaction(status, &d->tr);
        if (failed(status)) {
            detach(d->db, d->statements.get());
            d->db = 0;
        }
    }
    d->finish();
}

Query &DbOperation::query() { return d->query; }

// Asks the engine for page size, allocated and used pages. An error is thrown without rolling the
// transaction back, unlike errors of the query.
PageCounts DbOperation::pageCounts()
{
    d->checkUsable();
    const char items[] = {isc_info_page_size, isc_info_allocation, fb_info_pages_used, isc_info_end};
    char buffer[64] = {};
    ISC_STATUS_ARRAY status;
    isc_database_info(status, &d->db, short(sizeof items), items, short(sizeof buffer), buffer);
    if (failed(status))
        throw engineError(status);
    PageCounts counts;
    // Each entry is a tag byte, two bytes of length and the value, lowest byte first, so one with
    // a 4-byte value moves p by 7. An entry that would reach past the buffer ends the loop.
    for (const char *p = buffer; p + 3 <= buffer + sizeof buffer && *p != isc_info_end;) {
        const short len = short(isc_vax_integer(p + 1, 2));
        if (len < 0 || p + 3 + len > buffer + sizeof buffer)
            break;
        const qint64 value = isc_vax_integer(p + 3, len);
        if (*p == isc_info_page_size)
            counts.pageSize = value;
        else if (*p == isc_info_allocation)
            counts.allocated = value;
        else if (*p == fb_info_pages_used)
            counts.used = value;
        p += 3 + len;
    }
    // The last used page comes from a separate reading of the file. It is taken over only when
    // that reading counts as many used pages as the engine does; otherwise lastUsed keeps its
    // initial value.
    const PageInventory read = readPageInventory(d->key, counts.pageSize);
    if (counts.used >= 0 && read.used == counts.used)
        counts.lastUsed = read.lastUsed;
    return counts;
}

// True after an engine error that rolled the operation back. A text refused before execution does
// not count.
bool DbOperation::hasFailed() const { return !d->failure.isEmpty(); }

// Commits and finishes; a second call does nothing. After an earlier engine error it returns
// without an exception, so a caller that swallowed that error has to ask hasFailed().
void DbOperation::close()
{
    if (d->closed)
        return;
    d->query.d->release();
    if (!d->failure.isEmpty()) {
        // Already rolled back when the error was raised.
        d->closed = true;
        d->finish();
        return;
    }
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &d->tr);
    if (failed(status)) {
        const DbError error = engineError(status);
        // A failed commit leaves the transaction open, so it is rolled back before the attachment
        // is given up.
        d->rollbackAfter(error.message());
        d->closed = true;
        d->finish();
        throw error;
    }
    d->tr = 0;
    d->closed = true;
    d->finish();
}

// ----------------------------------------------------------------- query

Query::Query() : d(std::make_unique<Impl>()) {}
Query::~Query() = default;

// Prepares for another SQL text. The names stay with NULL values, so the slot positions remembered
// by the statements remain right.
void Query::clear()
{
    d->sql.clear();
    d->lineCount = 0;
    for (Impl::Slot &s : d->params)
        s.value = Value{};
    d->closeCursor();
}

void Query::add(const QString &line)
{
    if (d->lineCount++ > 0)
        d->sql += u'\n';
    d->sql += line;
}

void Query::setSql(const QString &sql)
{
    d->sql = sql;
    // As if one line had been added, so a following add() starts on a new line.
    d->lineCount = 1;
}

QString Query::sql() const { return d->sql; }

// A value keeps only what its kind uses, so the texts and bytes of the
// value before are let go.
void Query::setText(const QString &name, const QString &value)
{
    Value &v = d->slot(name);
    v.kind = ValueKind::Text;
    v.encodable = encodeInto(v.bytes, value);
    // The original is kept only for the message that names the refused characters.
    v.text = v.encodable ? QString() : value;
}

void Query::setInt(const QString &name, qint64 value)
{
    Value &v = d->slot(name);
    v.text = QString();
    v.bytes = QByteArray();
    v.kind = ValueKind::Int;
    v.integer = value;
}

void Query::setDouble(const QString &name, double value)
{
    Value &v = d->slot(name);
    v.text = QString();
    v.bytes = QByteArray();
    v.kind = ValueKind::Double;
    v.number = value;
}

void Query::setTimestamp(const QString &name, const QDateTime &value)
{
    Value &v = d->slot(name);
    v.text = QString();
    v.bytes = QByteArray();
    v.kind = ValueKind::Timestamp;
    v.timestamp = value;
}

void Query::setBlob(const QString &name, const QByteArray &value)
{
    Value &v = d->slot(name);
    v.text = QString();
    v.kind = ValueKind::Blob;
    v.bytes = value;
}

// Replaces the whole value, which also lets go of its bytes and text.
void Query::setNull(const QString &name) { d->slot(name) = Value{}; }

void Query::exec() { d->execute(false); }
void Query::open() { d->execute(true); }
bool Query::eof() const { return d->atEof; }
void Query::next() { d->next(); }
void Query::closeCursor()
{
    // Does nothing once the operation failed or was closed: its cursor is gone by then, and a
    // caller cleaning up gets no second exception.
    if (d->op->failure.isEmpty() && !d->op->closed)
        d->closeCursor();
}

QString Query::text(const QString &column) const { return text(d->position(column)); }
qint64 Query::integer(const QString &column) const { return integer(d->position(column)); }
double Query::number(const QString &column) const { return number(d->position(column)); }
QDateTime Query::timestamp(const QString &column) const { return timestamp(d->position(column)); }
QByteArray Query::blob(const QString &column) const { return blob(d->position(column)); }
bool Query::isNull(const QString &column) const { return isNull(d->position(column)); }
int Query::column(const QString &name) const { return d->position(name); }

QString Query::text(int column) const
{
    const XSQLVAR *v = d->valueOf(column);
    return v ? d->textOf(v) : QString();
}

// NULL gives 0. Unscaled integers are returned exactly; other values are rounded.
qint64 Query::integer(int column) const
{
    const XSQLVAR *v = d->valueOf(column);
    if (!v)
        return 0;
    const int type = v->sqltype & ~1;
    if (Impl::isIntegerType(type) && v->sqlscale == 0)
        return d->scaledInt(v);
    if (type == SQL_TEXT || type == SQL_VARYING || type == SQL_BLOB) {
        const QString text = d->textOf(v).trimmed();
        bool ok = false;
        // Whole numbers in text are read directly, because a double would lose digits beyond about
        // 15. A text such as "12.6" fails here and is rounded to 13 below.
        const qint64 n = text.toLongLong(&ok);
        if (ok)
            return n;
    }
    const double x = d->numberOf(v);
    // The limits lie just inside the 64-bit range, so the rounding cannot overflow; values
    // outside, and NaN, give 0.
    return (x >= -9.2e18 && x <= 9.2e18) ? qRound64(x) : 0;
}

double Query::number(int column) const
{
    const XSQLVAR *v = d->valueOf(column);
    return v ? d->numberOf(v) : 0;
}

QDateTime Query::timestamp(int column) const
{
    const XSQLVAR *v = d->valueOf(column);
    return v ? d->timestampOf(v) : QDateTime();
}

QByteArray Query::blob(int column) const
{
    const XSQLVAR *v = d->valueOf(column);
    return v ? d->bytesOf(v) : QByteArray();
}

bool Query::isNull(int column) const { return d->valueOf(column) == nullptr; }

// Reads a text column without copying or decoding. The view points into the statement's output
// buffer and so holds only until the next fetch or execution. False means the column is not a text
// type; NULL gives true with a null view.
bool Query::textBytes(int column, QByteArrayView *bytes) const
{
    // Comes first because it throws for a missing statement or a wrong column number, which the
    // next access relies on.
    const XSQLVAR *v = d->valueOf(column);
    const int type = d->st->out->sqlvar[column].sqltype & ~1;
    if (type != SQL_TEXT && type != SQL_VARYING)
        return false;
    if (!v) {
        *bytes = QByteArrayView();
    } else if (type == SQL_TEXT) {
        *bytes = QByteArrayView(v->sqldata, v->sqllen);
    } else {
        short len;
        std::memcpy(&len, v->sqldata, sizeof len);
        *bytes = QByteArrayView(v->sqldata + 2, len);
    }
    return true;
}

// The names as the query returns them, aliases included, in column order; empty before the first
// execution.
QStringList Query::columnNames() const
{
    QStringList names;
    if (!d->st)
        return names;
    const XSQLDA *out = d->st->out.get();
    for (int i = 0; i < out->sqld; ++i)
        names << fromCp932(QByteArray(out->sqlvar[i].aliasname, out->sqlvar[i].aliasname_length)).trimmed();
    return names;
}

// ------------------------------------------------------- file functions

void createDatabase(const QString &path, bool forcedWrites)
{
    prepareEnvironment();
    // The path travels in the parameter block, never inside SQL text, so no
    // character of it (quotes included) needs escaping.
    ParameterBlock dpb;
    dpb.add(isc_dpb_user_name, kUser);
    dpb.add(isc_dpb_password, kPassword);
    dpb.add(isc_dpb_lc_ctype, kCharset);
    dpb.addInt(isc_dpb_page_size, 4096);
    dpb.add(isc_dpb_set_db_charset, kCharset);
    dpb.addInt(isc_dpb_sql_dialect, SQL_DIALECT_V6);
    dpb.addInt(isc_dpb_set_db_sql_dialect, SQL_DIALECT_V6);
    // Written only to switch it off; otherwise the engine's default applies.
    if (!forcedWrites)
        dpb.addInt(isc_dpb_force_write, 0);
    dpb.addFlag(isc_dpb_utf8_filename);
    dpb.add(isc_dpb_config, kConfig);

    const QByteArray file = enginePath(path);
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    EngineStartGuard guard;
    isc_create_database(status, 0, file.constData(), &db, dpb.size(), dpb.data(), 0);
    engineStarted();
    if (failed(status)) {
        const DbError error = engineError(status, path);
        if (db)
            detach(db);  // a half-made file is never left attached
        throw error;
    }
    detach(db);
}

// The setting travels with the attach call, so attaching and detaching again is all that is
// needed. Kept attachments to the file are released first.
void setForcedWrites(const QString &path, bool on)
{
    prepareEnvironment();
    releaseIdleAttachments(path);
    ParameterBlock dpb = attachParameters();
    dpb.addInt(isc_dpb_force_write, on ? 1 : 0);
    const QByteArray file = enginePath(path);
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    EngineStartGuard guard;
    isc_attach_database(status, 0, file.constData(), &db, dpb.size(), dpb.data());
    engineStarted();
    if (failed(status))
        throw engineError(status, path);
    detach(db);
}

// Runs the statements in one transaction on a thread of its own, while the calling thread asks
// goOn about every 40 ms whether to continue. Returns true when committed and false when
// cancelled; other failures are thrown. Either all the statements take effect or none.
bool execSchemaChange(const QString &path, const QStringList &statements, const std::function<bool()> &goOn)
{
    prepareEnvironment();
    // No kept attachment holds a statement prepared on the old schema.
    releaseIdleAttachments(path);
    // Shared by both threads, its fields guarded by the mutex. The thread is detached and could
    // outlast this call, for example when goOn throws, so it holds its own reference.
    struct Work {
        std::mutex mutex;
        std::condition_variable back;
        isc_db_handle db = 0;  // while attached, for the cancel
        bool done = false, committed = false;
        std::optional<DbError> error;
    };
    const auto work = std::make_shared<Work>();
    const QByteArray file = enginePath(path);
    QList<QByteArray> sql;
    // Statements must consist of Latin-1 characters; others have no form in this conversion.
    for (const QString &s : statements)
        sql << s.toLatin1();
    std::thread([work, file, sql] {
        // Quit signals go to the thread that waits below.
        sigset_t quit;
        sigemptyset(&quit);
        for (int s : {SIGTERM, SIGINT, SIGHUP})
            sigaddset(&quit, s);
        pthread_sigmask(SIG_BLOCK, &quit, nullptr);
        ISC_STATUS_ARRAY status;
        isc_db_handle db = 0;
        isc_tr_handle tr = 0;
        const ParameterBlock dpb = attachParameters();
        isc_attach_database(status, 0, file.constData(), &db, dpb.size(), dpb.data());
        engineStarted();
        bool committed = false;
        std::optional<DbError> error;
        if (failed(status)) {
            error = engineError(status);
        } else {
            {
                const std::lock_guard lock(work->mutex);
                work->db = db;
            }
            startTransaction(status, &tr, &db, Access::ReadWrite);
            for (const QByteArray &s : sql) {
                // Also catches a transaction that could not be started, since the same status
                // array is tested before the first statement.
                if (failed(status))
                    break;
                isc_dsql_execute_immediate(status, &db, &tr, 0, s.constData(), SQL_DIALECT_V6, nullptr);
            }
            if (!failed(status))
                isc_commit_transaction(status, &tr);
            committed = !failed(status);
            if (!committed) {
                // A cancellation is no error for the caller: error stays empty, and the function
                // returns false.
                if (DbError e = engineError(status); !e.codes().contains(isc_cancelled))
                    error = e;
                ISC_STATUS_ARRAY ignored;
                if (tr)
                    isc_rollback_transaction(ignored, &tr);
            }
            {
                const std::lock_guard lock(work->mutex);
                // Withdrawn under the lock before detaching, so the waiting thread cannot cancel
                // on a handle that is going away.
                work->db = 0;
            }
            detach(db);
        }
        const std::lock_guard lock(work->mutex);
        work->committed = committed;
        work->error = error;
        // Set after the detach, so the file is already let go when the caller continues.
        work->done = true;
        work->back.notify_all();
    }).detach();

    bool cancelled = false;
    std::unique_lock lock(work->mutex);
    while (!work->back.wait_for(lock, std::chrono::milliseconds(40), [&work] { return work->done; })) {
        if (cancelled)
            continue;
        // goOn may take its time or process events; without the lock the worker can report its
        // result meanwhile.
        lock.unlock();
        const bool go = !goOn || goOn();
        lock.lock();
        // Before the attachment exists there is nothing to cancel, so goOn is simply asked again
        // at the next turn. After the cancel it is not asked any more, and the loop just waits for
        // the worker, which may still have committed in time.
        if (!go && work->db) {
            ISC_STATUS_ARRAY status;
            fb_cancel_operation(status, &work->db, fb_cancel_raise);
            cancelled = true;
        }
    }
    if (work->error)
        throw *work->error;
    return work->committed;
}

// Takes effect when the next operation ends: 0 releases when the event loop waits, a positive
// value after that time, a negative one leaves the release to explicit calls and the exit.
void setIdleReleaseDelay(int milliseconds) { idleReleaseDelay = milliseconds; }

void releaseIdleAttachments()
{
    std::vector<IdleAttachment> released;
    {
        AttachmentPool &p = pool();
        std::lock_guard lock(p.mutex);
        // Operations still running are not in the idle list; the new epoch makes giveBack detach
        // their attachments when they end.
        ++p.epoch;
        for (auto &[key, entry] : p.idle)
            released.push_back(std::move(entry));
        p.idle.clear();
    }
    // Outside the lock, so that other threads can use the pool while the engine detaches.
    for (IdleAttachment &a : released)
        detach(a.handle, a.statements.get());
}

void releaseIdleAttachments(const QString &path)
{
    const QString key = poolKey(path);
    std::vector<IdleAttachment> released;
    {
        AttachmentPool &p = pool();
        std::lock_guard lock(p.mutex);
        // One epoch serves all files, so attachments of operations running on other files are not
        // kept either; they are merely made anew the next time.
        ++p.epoch;
        auto [first, last] = p.idle.equal_range(key);
        for (auto it = first; it != last; ++it)
            released.push_back(std::move(it->second));
        p.idle.erase(first, last);
    }
    for (IdleAttachment &a : released)
        detach(a.handle, a.statements.get());
}


}  // namespace fb
