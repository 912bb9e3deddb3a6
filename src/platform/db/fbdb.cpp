#include "fbdb.h"

#include "FbSql.h"
#include "fbEngine.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>

#include <ibase.h>
#include <csignal>
#include <dirent.h>
#include <dlfcn.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <vector>

namespace fb {

namespace {

// ------------------------------------------------------------------ ICU

// At its first attachment the engine looks for ICU by loading library names
// one after the other ("libicuuc.so.5", "libicuuc.so.52", "libicuuc.so.4",
// "libicuuc.so.419", ... up to "libicuuc.so.72" on Debian 12): some 470
// failed searches of the library path, most of a start-up's system time.
// Firebird 3 reads no setting for it (fbintl.conf's icu_versions serves the
// collations only). So the engine's loads of bare ICU names go straight to
// the folder of the client library, where the system keeps its ICU: the name
// that is there loads from there, any other fails at one open, with the
// loader's own error text. Without an ICU in that folder nothing changes.

// The folder with a trailing slash; empty when it holds no libicuuc.
const std::string &icuFolder()
{
    static const std::string folder = [] {
        Dl_info info{};
        if (!dladdr(reinterpret_cast<void *>(&isc_attach_database), &info) || !info.dli_fname)
            return std::string();
        std::string dir(info.dli_fname);
        const size_t slash = dir.rfind('/');
        if (slash == std::string::npos)
            return std::string();
        dir.resize(slash + 1);
        bool found = false;
        if (DIR *d = opendir(dir.c_str())) {
            while (const dirent *e = readdir(d)) {
                if (std::strncmp(e->d_name, "libicuuc.so.", 12) == 0) {
                    found = true;
                    break;
                }
            }
            closedir(d);
        }
        return found ? dir : std::string();
    }();
    return folder;
}

bool isBareIcuName(const char *file)
{
    return file && !std::strchr(file, '/') &&
           (std::strncmp(file, "libicuuc.so.", 12) == 0 || std::strncmp(file, "libicui18n.so.", 14) == 0);
}

// --------------------------------------------------------------- status

QString decodeMessage(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromCp932(bytes) : text;
}

QString statusMessage(const ISC_STATUS *status)
{
    QStringList parts;
    const ISC_STATUS *p = status;
    char buffer[1024];
    while (fb_interpret(buffer, sizeof buffer, &p) > 0)
        parts << decodeMessage(QByteArray(buffer));
    return parts.join(u'\n');
}


// The error codes and the system's error number of a status vector.
ErrorKind kindOf(const ISC_STATUS *status)
{
    QList<long> codes;
    int sysErrno = 0;
    for (const ISC_STATUS *p = status; *p != isc_arg_end;) {
        const ISC_STATUS arg = *p++;
        const ISC_STATUS value = *p++;
        if (arg == isc_arg_gds)
            codes << long(value);
        else if (arg == isc_arg_unix)
            sysErrno = int(value);
        else if (arg == isc_arg_cstring)
            ++p;  // a counted string takes two slots
    }
    return errorKindOf(codes, sysErrno);
}


std::function<void()> &engineStartedHook()
{
    static std::function<void()> hook;
    return hook;
}

std::atomic<bool> gEngineStarted{false};




class ParameterBlock {
public:
    ParameterBlock() { m_bytes.append(char(isc_dpb_version1)); }
    void add(char tag, const QByteArray &value)
    {
        m_bytes.append(tag);
        m_bytes.append(char(value.size()));
        m_bytes.append(value);
    }
    void addFlag(char tag)
    {
        m_bytes.append(tag);
        m_bytes.append(char(0));
    }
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


QString poolKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// ------------------------------------------------- idle attachment pool

// Attaching to a file that no other attachment holds costs far more than
// starting a transaction, so a closed operation leaves its attachment here
// for the next operation on the same file.
void detach(isc_db_handle handle);

// Which file a path names now (device and inode); {0, 0} when none.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

FileIdentity identityOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino)};
}

struct IdleAttachment {
    isc_db_handle handle;
    FileIdentity file;
};

struct AttachmentPool {
    std::mutex mutex;
    std::multimap<QString, IdleAttachment> idle;
    quint64 epoch = 0;  // bumped by every release; older attachments are not kept
    static constexpr size_t kPerFile = 2;  // an operation may run inside another

    ~AttachmentPool()
    {
        for (const auto &[key, entry] : idle)
            detach(entry.handle);
    }
};

AttachmentPool &pool()
{
    static AttachmentPool instance;
    return instance;
}

void detach(isc_db_handle handle)
{
    ISC_STATUS_ARRAY status;
    isc_detach_database(status, &handle);
}

// A kept attachment to the file now at the path. One whose file was
// deleted or replaced meanwhile (without releaseIdleAttachments) is dropped,
// so nothing is ever written to a file that is gone.
isc_db_handle takeIdle(const QString &key, const FileIdentity &file, quint64 *epoch)
{
    std::vector<isc_db_handle> stale;
    isc_db_handle found = 0;
    {
        AttachmentPool &p = pool();
        std::lock_guard lock(p.mutex);
        *epoch = p.epoch;
        auto [first, last] = p.idle.equal_range(key);
        for (auto it = first; it != last;) {
            if (!found && it->second.file == file && !(file == FileIdentity{})) {
                found = it->second.handle;
                it = p.idle.erase(it);
            } else if (!(it->second.file == file)) {
                stale.push_back(it->second.handle);
                it = p.idle.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (isc_db_handle h : stale)
        detach(h);
    return found;
}

// While attached, the embedded engine keeps other processes out of the file,
// so kept attachments are dropped as soon as the application's event loop
// waits for the user again, i.e. once the action that used them is over (or
// after a set delay). Needs a running event loop in the application's thread.
std::atomic<int> idleReleaseDelay{0};
std::atomic<bool> releaseWhenIdle{false};

void scheduleIdleRelease()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    static QPointer<QTimer> timer;
    static QPointer<QAbstractEventDispatcher> watched;
    const int delay = idleReleaseDelay.load();
    if (delay == 0) {
        if (timer)
            timer->stop();
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(app->thread());
        if (dispatcher && watched != dispatcher) {
            watched = dispatcher;
            // Emitted only when the loop is about to sleep, never from the
            // non-waiting event processing inside a running action.
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, app, [] {
                if (releaseWhenIdle.exchange(false))
                    releaseIdleAttachments();
            });
        }
        releaseWhenIdle = true;
        return;
    }
    releaseWhenIdle = false;
    if (!timer) {
        timer = new QTimer(app);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [] { releaseIdleAttachments(); });
    }
    if (delay < 0) {
        timer->stop();
        return;
    }
    timer->start(delay);
}

void giveBack(const QString &key, isc_db_handle handle, const FileIdentity &file, quint64 epoch)
{
    AttachmentPool &p = pool();
    {
        std::lock_guard lock(p.mutex);
        if (epoch == p.epoch && p.idle.count(key) < AttachmentPool::kPerFile) {
            p.idle.emplace(key, IdleAttachment{handle, file});
            scheduleIdleRelease();
            return;
        }
    }
    detach(handle);
}

// ---------------------------------------------------------- parameters

enum class ValueKind { Null, Text, Int, Double, Timestamp, Blob };

struct Value {
    ValueKind kind = ValueKind::Null;
    QString text;
    qint64 integer = 0;
    double number = 0;
    QDateTime timestamp;
    QByteArray bytes;
};

XSQLDA *allocSqlda(int count)
{
    const int n = qMax(count, 1);
    auto *da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    da->version = SQLDA_VERSION1;
    da->sqln = short(n);
    return da;
}

struct SqldaDeleter {
    void operator()(XSQLDA *da) const { std::free(da); }
};
using SqldaPtr = std::unique_ptr<XSQLDA, SqldaDeleter>;

ISC_TIMESTAMP encodeTimestamp(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    std::tm tm{};
    tm.tm_year = d.year() - 1900;
    tm.tm_mon = d.month() - 1;
    tm.tm_mday = d.day();
    tm.tm_hour = t.hour();
    tm.tm_min = t.minute();
    tm.tm_sec = t.second();
    ISC_TIMESTAMP ts;
    isc_encode_timestamp(&tm, &ts);
    ts.timestamp_time += ISC_TIME(t.msec()) * 10;
    return ts;
}

QDateTime decodeTimestamp(const ISC_TIMESTAMP &ts)
{
    std::tm tm{};
    isc_decode_timestamp(&ts, &tm);
    const int msec = int(ts.timestamp_time % 10000) / 10;
    return QDateTime(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                     QTime(tm.tm_hour, tm.tm_min, tm.tm_sec, msec));
}

QString formatScaled(qint64 value, int scale)
{
    if (scale >= 0) {
        QString s = QString::number(value);
        return scale == 0 ? s : s + QString(scale, u'0');
    }
    const bool negative = value < 0;
    QString digits = QString::number(negative ? -quint64(value) : quint64(value));
    const int places = -scale;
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

// ----------------------------------------------- engine (fbEngine.h)

// The engine's lock files go to FIREBIRD_LOCK (default /tmp/firebird, made
// with mode 0770 by the first user to run any Firebird program; everyone else
// then gets "operating system directive access failed"). Unless the caller
// chose a folder, a per-user one is set before the first attachment; child
// processes (isql-fb in tests) inherit it. Since the engine runs in Super
// mode it holds a file exclusively while attached: another process can open
// the file only after the kept attachments are released.
void prepareEnvironment()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
            return;
        QStringList candidates;
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtime.isEmpty())
            candidates << runtime + QStringLiteral("/firebird");
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (!cache.isEmpty())
            candidates << cache + QStringLiteral("/firebird");
        candidates << QDir::tempPath() + QStringLiteral("/firebird-") + qEnvironmentVariable("USER", QStringLiteral("user"));
        for (const QString &dir : candidates) {
            if (QDir().mkpath(dir) && QFileInfo(dir).isWritable()) {
                qputenv("FIREBIRD_LOCK", QFile::encodeName(dir));
                return;
            }
        }
    });
}

bool failed(const ISC_STATUS *status) { return status[0] == 1 && status[1] != 0; }

DbError engineError(const ISC_STATUS *status)
{
    return DbError::fromEngine(kindOf(status), statusMessage(status));
}

void engineStarted()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gEngineStarted = true;
        if (engineStartedHook())
            engineStartedHook()();
    });
}

EngineStartGuard::EngineStartGuard()
{
    if (gEngineStarted)
        return;
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&held, s);
    m_active = pthread_sigmask(SIG_BLOCK, &held, &m_old) == 0;
}

EngineStartGuard::~EngineStartGuard()
{
    if (m_active)
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
}

InUseHandler &inUseHandler()
{
    static InUseHandler handler;
    return handler;
}

QByteArray enginePath(const QString &path) { return QDir::toNativeSeparators(path).toUtf8(); }

// ------------------------------------------------------------- operation

struct DbOperation::Impl {
    QString key;
    Access access = Access::ReadWrite;
    FileIdentity file;
    quint64 epoch = 0;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    bool closed = false;
    QString failure;  // engine error that rolled the operation back
    Query query;

    void rollbackAfter(const QString &message);
    [[noreturn]] void raise(const ISC_STATUS *status);  // rolls back, then throws
    void checkUsable() const;
    void finish();
};

struct Query::Impl {
    DbOperation::Impl *op = nullptr;

    QStringList lines;
    std::map<QString, Value> params;

    // Prepared statement (kept while the SQL text stays the same).
    isc_stmt_handle stmt = 0;
    QString preparedSql;
    detail::ParsedSql parsed;
    int statementType = 0;
    SqldaPtr in;
    SqldaPtr out;
    std::vector<XSQLVAR> inDescribed;  // as described, before binding
    std::vector<QByteArray> bound;     // storage for bound values
    std::vector<short> inNull;
    QByteArray rowBuffer;
    QHash<QString, int> columnIndex;

    bool cursorOpen = false;
    bool atEof = true;
    bool hasRow = false;

    void release()
    {
        if (stmt) {
            ISC_STATUS_ARRAY status;
            isc_dsql_free_statement(status, &stmt, DSQL_drop);
            stmt = 0;
        }
        preparedSql.clear();
        cursorOpen = false;
        atEof = true;
        hasRow = false;
        columnIndex.clear();
    }

    QString sqlText() const { return lines.join(u'\n'); }

    void closeCursor()
    {
        if (cursorOpen && stmt) {
            ISC_STATUS_ARRAY status;
            isc_dsql_free_statement(status, &stmt, DSQL_close);
            if (failed(status))
                op->raise(status);
        }
        cursorOpen = false;
        atEof = true;
        hasRow = false;
    }

    void prepare()
    {
        const QString sql = sqlText();
        if (stmt && sql == preparedSql)
            return;
        ISC_STATUS_ARRAY status;
        if (!stmt) {
            isc_dsql_allocate_statement(status, &op->db, &stmt);
            if (failed(status))
                op->raise(status);
        }
        preparedSql.clear();
        parsed = detail::parseNamedParameters(sql);
        bool encodable = true;
        const QByteArray bytes = toCp932(parsed.positional, &encodable);
        if (!encodable)
            throw DbError(QStringLiteral("SQL 文に保存できない文字があります。"));

        out.reset(allocSqlda(20));
        isc_dsql_prepare(status, &op->tr, &stmt, 0, bytes.constData(), SQL_DIALECT_V6, out.get());
        if (failed(status))
            op->raise(status);
        if (out->sqld > out->sqln) {
            out.reset(allocSqlda(out->sqld));
            isc_dsql_describe(status, &stmt, SQL_DIALECT_V6, out.get());
            if (failed(status))
                op->raise(status);
        }
        in.reset(allocSqlda(qMax(1, int(parsed.names.size()))));
        isc_dsql_describe_bind(status, &stmt, SQL_DIALECT_V6, in.get());
        if (failed(status))
            op->raise(status);
        if (in->sqld > in->sqln) {
            in.reset(allocSqlda(in->sqld));
            isc_dsql_describe_bind(status, &stmt, SQL_DIALECT_V6, in.get());
            if (failed(status))
                op->raise(status);
        }
        inDescribed.assign(in->sqlvar, in->sqlvar + in->sqld);

        const char item = isc_info_sql_stmt_type;
        char info[16];
        isc_dsql_sql_info(status, &stmt, 1, &item, sizeof info, info);
        if (failed(status))
            op->raise(status);
        statementType = 0;
        if (info[0] == isc_info_sql_stmt_type) {
            const short len = short(isc_vax_integer(info + 1, 2));
            statementType = int(isc_vax_integer(info + 3, len));
        }

        setupOutput();
        preparedSql = sql;
    }

    void setupOutput()
    {
        columnIndex.clear();
        int size = 0;
        std::vector<int> offsets;
        for (int i = 0; i < out->sqld; ++i) {
            XSQLVAR &v = out->sqlvar[i];
            int len = v.sqllen;
            if ((v.sqltype & ~1) == SQL_VARYING)
                len += 2;
            size = (size + 7) & ~7;
            offsets.push_back(size);
            size += len;
            size = (size + 7) & ~7;
            size += int(sizeof(short));
        }
        rowBuffer = QByteArray(size + 8, '\0');
        for (int i = 0; i < out->sqld; ++i) {
            XSQLVAR &v = out->sqlvar[i];
            int len = v.sqllen;
            if ((v.sqltype & ~1) == SQL_VARYING)
                len += 2;
            v.sqldata = rowBuffer.data() + offsets[i];
            const int indOffset = (offsets[i] + len + 7) & ~7;
            v.sqlind = reinterpret_cast<short *>(rowBuffer.data() + indOffset);
            v.sqltype |= 1;  // always hand out an indicator
            const QString name = fromCp932(QByteArray(v.aliasname, v.aliasname_length)).trimmed().toUpper();
            if (!columnIndex.contains(name))
                columnIndex.insert(name, i);
        }
    }

    QString columnFor(int position) const
    {
        const QString column = parsed.columns.value(position);
        if (!column.isEmpty())
            return column;
        if (position < int(inDescribed.size()) && inDescribed[position].sqlname_length > 0)
            return QString::fromLatin1(inDescribed[position].sqlname, inDescribed[position].sqlname_length);
        return u':' + parsed.names.value(position);
    }

    static bool isTextType(int type) { return type == SQL_TEXT || type == SQL_VARYING; }

    QByteArray &store(const void *data, int size)
    {
        bound.emplace_back(static_cast<const char *>(data), size);
        return bound.back();
    }

    QByteArray createBlob(const QByteArray &bytes)
    {
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        ISC_QUAD id{};
        isc_create_blob2(status, &op->db, &op->tr, &blob, &id, 0, nullptr);
        if (failed(status))
            op->raise(status);
        for (qsizetype pos = 0; pos < bytes.size(); pos += 32768) {
            const unsigned short chunk = static_cast<unsigned short>(qMin<qsizetype>(32768, bytes.size() - pos));
            isc_put_segment(status, &blob, chunk, bytes.constData() + pos);
            if (failed(status)) {
                ISC_STATUS_ARRAY ignored;
                isc_cancel_blob(ignored, &blob);
                op->raise(status);
            }
        }
        isc_close_blob(status, &blob);
        if (failed(status))
            op->raise(status);
        return QByteArray(reinterpret_cast<const char *>(&id), sizeof id);
    }

    void bind()
    {
        const int count = in->sqld;
        bound.clear();
        bound.reserve(size_t(count));
        inNull.assign(size_t(count), 0);

        // Texts first: a refused text stops before anything is written.
        std::vector<QByteArray> texts(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto it = params.find(parsed.names.value(i));
            if (it == params.end() || it->second.kind != ValueKind::Text)
                continue;
            bool encodable = true;
            texts[size_t(i)] = toCp932(it->second.text, &encodable);
            const XSQLVAR &d = inDescribed[size_t(i)];
            if (!encodable) {
                QString bad;
                const QString &text = it->second.text;
                for (qsizetype k = 0; k < text.size();) {
                    const qsizetype n = charLengthAt(text, k);
                    bool ok = true;
                    toCp932(text.mid(k, n), &ok);
                    if (!ok)
                        bad += charForMessage(text.mid(k, n));
                    k += n;
                }
                throw DbError(QStringLiteral("%1 に保存できない文字があります: %2").arg(columnFor(i), bad));
            }
            if (isTextType(d.sqltype & ~1) && texts[size_t(i)].size() > d.sqllen) {
                throw DbError(QStringLiteral("%1 の文字数が多すぎます（%2 バイトまで、%3 バイトあります）。")
                                  .arg(columnFor(i))
                                  .arg(d.sqllen)
                                  .arg(texts[size_t(i)].size()));
            }
        }

        for (int i = 0; i < count; ++i) {
            XSQLVAR &v = in->sqlvar[i];
            const XSQLVAR &d = inDescribed[size_t(i)];
            v = d;
            v.sqlind = &inNull[size_t(i)];
            const auto it = params.find(parsed.names.value(i));
            const Value none;
            const Value &value = it == params.end() ? none : it->second;
            const int described = d.sqltype & ~1;

            auto bindBytes = [&](const QByteArray &bytes) {
                if (described == SQL_BLOB) {
                    QByteArray &id = store(nullptr, 0);
                    id = createBlob(bytes);
                    v.sqltype = SQL_BLOB | 1;
                    v.sqldata = id.data();
                    v.sqllen = short(sizeof(ISC_QUAD));
                } else {
                    QByteArray &stored = store(bytes.constData(), int(bytes.size()));
                    v.sqltype = SQL_TEXT | 1;
                    v.sqllen = short(qMin<qsizetype>(stored.size(), 32767));
                    v.sqldata = stored.data();
                    v.sqlsubtype = isTextType(described) ? d.sqlsubtype : 0;
                    v.sqlscale = 0;
                }
            };

            // NULL of the described type.
            auto bindNull = [&] {
                v.sqltype = short(d.sqltype | 1);
                inNull[size_t(i)] = -1;
                v.sqldata = store(nullptr, 0).data();
            };
            // A fixed-size value of its own type, copied into the bound storage.
            auto bindFixed = [&](int type, const void *data, int size) {
                v.sqltype = short(type | 1);
                v.sqlscale = 0;
                v.sqlsubtype = 0;
                v.sqllen = short(size);
                v.sqldata = store(data, size).data();
            };

            switch (value.kind) {
            case ValueKind::Null:
                bindNull();
                break;
            case ValueKind::Text:
                bindBytes(texts[size_t(i)]);
                break;
            case ValueKind::Blob:
                bindBytes(value.bytes);
                break;
            case ValueKind::Int: {
                if (described == SQL_BLOB) {
                    bindBytes(QByteArray::number(value.integer));
                    break;
                }
                const ISC_INT64 n = value.integer;
                bindFixed(SQL_INT64, &n, sizeof n);
                break;
            }
            case ValueKind::Double: {
                const double x = value.number;
                if (described == SQL_BLOB) {
                    bindBytes(QByteArray::number(x, 'g', 15));
                    break;
                }
                bindFixed(SQL_DOUBLE, &x, sizeof x);
                break;
            }
            case ValueKind::Timestamp: {
                if (!value.timestamp.isValid()) {
                    bindNull();
                    break;
                }
                const ISC_TIMESTAMP ts = encodeTimestamp(value.timestamp);
                bindFixed(SQL_TIMESTAMP, &ts, sizeof ts);
                break;
            }
            }
        }
    }

    bool selects() const
    {
        return statementType == isc_info_sql_stmt_select || statementType == isc_info_sql_stmt_select_for_upd;
    }

    void execute(bool wantRows)
    {
        op->checkUsable();
        closeCursor();
        prepare();
        bind();
        ISC_STATUS_ARRAY status;
        if (selects()) {
            isc_dsql_execute(status, &op->tr, &stmt, SQL_DIALECT_V6, in->sqld ? in.get() : nullptr);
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
            XSQLDA *outDa = out->sqld ? out.get() : nullptr;
            isc_dsql_execute2(status, &op->tr, &stmt, SQL_DIALECT_V6, in->sqld ? in.get() : nullptr, outDa);
            if (failed(status))
                op->raise(status);
            hasRow = outDa != nullptr;
            atEof = !hasRow;
        }
        bound.clear();
    }

    void fetch()
    {
        ISC_STATUS_ARRAY status;
        const ISC_STATUS rc = isc_dsql_fetch(status, &stmt, SQL_DIALECT_V6, out.get());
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
        if (!cursorOpen) {
            atEof = true;
            hasRow = false;
            return;
        }
        fetch();
    }

    const XSQLVAR *column(const QString &name) const
    {
        const auto it = columnIndex.constFind(name.toUpper());
        if (it == columnIndex.cend())
            throw DbError(QStringLiteral("データベースのファイルに項目 %1 がありません。").arg(name));
        return &out->sqlvar[*it];
    }

    const XSQLVAR *valueOf(const QString &name) const
    {
        const XSQLVAR *v = column(name);
        if (!hasRow || *v->sqlind < 0)
            return nullptr;
        return v;
    }

    QByteArray readBlob(const XSQLVAR *v) const
    {
        ISC_STATUS_ARRAY status;
        isc_blob_handle blob = 0;
        ISC_QUAD id;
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

    double numberOf(const XSQLVAR *v) const
    {
        const int type = v->sqltype & ~1;
        if (isIntegerType(type)) {
            const qint64 n = scaledInt(v);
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
        for (const char *format : {"yyyy/MM/dd H:mm:ss", "yyyy/MM/dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
            const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(format));
            if (dt.isValid())
                return dt;
        }
        return QDateTime::fromString(text, Qt::ISODateWithMs);
    }

    QString textOf(const XSQLVAR *v) const
    {
        const int type = v->sqltype & ~1;
        switch (type) {
        case SQL_TEXT:
        case SQL_VARYING:
        case SQL_BLOB:
            return fromCp932(bytesOf(v));
        case SQL_SHORT:
        case SQL_LONG:
        case SQL_INT64:
            return formatScaled(scaledInt(v), v->sqlscale);
        case SQL_FLOAT:
            return QString::number(numberOf(v), 'g', 7);
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return QString::number(numberOf(v), 'g', 15);
        case SQL_TIMESTAMP:
        case SQL_TYPE_DATE: {
            const QDateTime dt = timestampOf(v);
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
    failure = message;
    query.d->release();
    if (tr) {
        ISC_STATUS_ARRAY status;
        isc_rollback_transaction(status, &tr);
        if (failed(status)) {
            // The attachment itself is unusable; do not keep it.
            tr = 0;
            detach(db);
            db = 0;
        }
    }
}

void DbOperation::Impl::raise(const ISC_STATUS *status)
{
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

void DbOperation::Impl::finish()
{
    if (db)
        giveBack(key, db, file, epoch);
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

DbOperation::DbOperation(const QString &path, Access access)
    : d(std::make_unique<Impl>())
{
    prepareEnvironment();
    d->access = access;
    d->query.d->op = d.get();
    d->key = poolKey(path);
    d->file = identityOf(d->key);
    d->db = takeIdle(d->key, d->file, &d->epoch);
    ISC_STATUS_ARRAY status;
    if (d->db) {
        startTransaction(status, &d->tr, &d->db, access);
        if (failed(status)) {
            // A kept attachment that went bad: attach anew.
            detach(d->db);
            d->db = 0;
            d->tr = 0;
        }
    }
    if (!d->db) {
        const ParameterBlock dpb = attachParameters();
        const QByteArray file = enginePath(path);
        EngineStartGuard guard;
        for (;;) {
            isc_attach_database(status, 0, file.constData(), &d->db, dpb.size(), dpb.data());
            engineStarted();  // also by a failed attachment
            if (!failed(status))
                break;
            d->db = 0;
            DbError error = engineError(status);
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
            detach(d->db);
            d->db = 0;
            throw error;
        }
    }
}

DbOperation::~DbOperation()
{
    if (d->closed)
        return;
    d->query.d->release();
    if (d->tr) {
        ISC_STATUS_ARRAY status;
        isc_rollback_transaction(status, &d->tr);
        if (failed(status)) {
            detach(d->db);
            d->db = 0;
        }
    }
    d->finish();
}

Query &DbOperation::query() { return d->query; }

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
    return counts;
}

bool DbOperation::hasFailed() const { return !d->failure.isEmpty(); }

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

void Query::clear()
{
    d->lines.clear();
    d->params.clear();
    d->closeCursor();
}

void Query::add(const QString &line) { d->lines << line; }

void Query::setSql(const QString &sql)
{
    d->lines = QStringList{sql};
}

QString Query::sql() const { return d->sqlText(); }

namespace {
QString paramName(const QString &name)
{
    QString n = name.trimmed().toUpper();
    if (n.startsWith(u':'))
        n.remove(0, 1);
    return n;
}
}  // namespace

void Query::setText(const QString &name, const QString &value)
{
    Value &v = d->params[paramName(name)];
    v = Value{};
    v.kind = ValueKind::Text;
    v.text = value;
}

void Query::setInt(const QString &name, qint64 value)
{
    Value &v = d->params[paramName(name)];
    v = Value{};
    v.kind = ValueKind::Int;
    v.integer = value;
}

void Query::setDouble(const QString &name, double value)
{
    Value &v = d->params[paramName(name)];
    v = Value{};
    v.kind = ValueKind::Double;
    v.number = value;
}

void Query::setTimestamp(const QString &name, const QDateTime &value)
{
    Value &v = d->params[paramName(name)];
    v = Value{};
    v.kind = ValueKind::Timestamp;
    v.timestamp = value;
}

void Query::setBlob(const QString &name, const QByteArray &value)
{
    Value &v = d->params[paramName(name)];
    v = Value{};
    v.kind = ValueKind::Blob;
    v.bytes = value;
}

void Query::setNull(const QString &name) { d->params[paramName(name)] = Value{}; }

void Query::exec() { d->execute(false); }
void Query::open() { d->execute(true); }
bool Query::eof() const { return d->atEof; }
void Query::next() { d->next(); }
void Query::closeCursor()
{
    if (d->op->failure.isEmpty() && !d->op->closed)
        d->closeCursor();
}

QString Query::text(const QString &column) const
{
    const XSQLVAR *v = d->valueOf(column);
    return v ? d->textOf(v) : QString();
}

qint64 Query::integer(const QString &column) const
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
        const qint64 n = text.toLongLong(&ok);
        if (ok)
            return n;
    }
    const double x = d->numberOf(v);
    return (x >= -9.2e18 && x <= 9.2e18) ? qRound64(x) : 0;
}

double Query::number(const QString &column) const
{
    const XSQLVAR *v = d->valueOf(column);
    return v ? d->numberOf(v) : 0;
}

QDateTime Query::timestamp(const QString &column) const
{
    const XSQLVAR *v = d->valueOf(column);
    return v ? d->timestampOf(v) : QDateTime();
}

QByteArray Query::blob(const QString &column) const
{
    const XSQLVAR *v = d->valueOf(column);
    return v ? d->bytesOf(v) : QByteArray();
}

bool Query::isNull(const QString &column) const { return d->valueOf(column) == nullptr; }

QStringList Query::columnNames() const
{
    QStringList names;
    if (!d->out || d->preparedSql.isEmpty())
        return names;
    for (int i = 0; i < d->out->sqld; ++i)
        names << fromCp932(QByteArray(d->out->sqlvar[i].aliasname, d->out->sqlvar[i].aliasname_length)).trimmed();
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
        const DbError error = engineError(status);
        if (db)
            detach(db);  // a half-made file is never left attached
        throw error;
    }
    detach(db);
}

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
        throw engineError(status);
    detach(db);
}

void setInUseHandler(InUseHandler handler) { inUseHandler() = std::move(handler); }

void setEngineStartedHook(std::function<void()> hook) { engineStartedHook() = std::move(hook); }

void setIdleReleaseDelay(int milliseconds) { idleReleaseDelay = milliseconds; }

void releaseIdleAttachments()
{
    std::vector<isc_db_handle> handles;
    {
        AttachmentPool &p = pool();
        std::lock_guard lock(p.mutex);
        ++p.epoch;
        for (const auto &[key, entry] : p.idle)
            handles.push_back(entry.handle);
        p.idle.clear();
    }
    for (isc_db_handle h : handles)
        detach(h);
}

void releaseIdleAttachments(const QString &path)
{
    const QString key = poolKey(path);
    std::vector<isc_db_handle> handles;
    {
        AttachmentPool &p = pool();
        std::lock_guard lock(p.mutex);
        ++p.epoch;
        auto [first, last] = p.idle.equal_range(key);
        for (auto it = first; it != last; ++it)
            handles.push_back(it->second.handle);
        p.idle.erase(first, last);
    }
    for (isc_db_handle h : handles)
        detach(h);
}


}  // namespace fb

// Loads of bare ICU names from the client library's folder (see icuFolder);
// every other load as the system does it.
extern "C" void *dlopen(const char *file, int mode) noexcept
{
    using Open = void *(*)(const char *, int);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    if (fb::isBareIcuName(file) && !fb::icuFolder().empty())
        return next((fb::icuFolder() + file).c_str(), mode);
    return next(file, mode);
}
