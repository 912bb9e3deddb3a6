// Thin access layer over the Firebird client C API (embedded engine).
//
// One DbOperation = one attachment and one transaction for one database
// operation: constructed = attached (by path, SYSDBA, client character set
// SJIS_0208) and in a transaction; close() commits; destroyed without
// close() = rolled back. Text travels as Windows-31J (CP932) bytes.
//
// An engine error inside an operation rolls the whole operation back at once
// (nothing of it is committed) and raises DbError; the operation is then
// spent: further statements raise again and close() only releases it.
// A text that cannot be stored (no CP932 form, or more bytes than its column
// holds) is refused before its statement runs, with a DbError naming the
// column; the operation stays usable, and rolls back if the error escapes.
//
// A closed operation leaves its attachment idle for the next operation on
// the same file (each operation still has its own transaction). Call
// releaseIdleAttachments() before copying, replacing or deleting a file, or
// before another program opens it (the embedded engine holds an attached
// file exclusively). A kept attachment whose file was deleted or replaced
// (another inode at the path) is dropped, never used.
//
// The engine applies CREATE/ALTER TABLE at commit: use a new table or column
// in the next operation, not in the one that made it. Put non-ASCII values in
// parameters rather than SQL literals: the engine reads SQL text through its
// own SJIS table, which lacks some Windows characters (髙 as FBFC).
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace fb {

// What went wrong, as far as the engine's error tells.
enum class ErrorKind {
    Other,
    InUse,           // another program holds the file
    NotFound,        // no such file or folder
    NoPermission,    // the system refused access
    ReadOnly,        // the file cannot be written
    Damaged,         // not a database file, cut short, or its consistency check failed
    LockConflict,    // another transaction holds the rows
    DiskFull,        // no space left for the file
    ConnectionLost,  // the engine or the file went away during the operation
};

// Raised by every failing database action. message() is Japanese: for an
// engine error the cause (causeText of its kind), then the engine's own text
// in brackets on a line of its own; for a refusal of ours its text.
// detail(): the engine's own text (empty for ours); codes(): the engine's
// error codes (isc_… values, in order; empty for ours). reported(): the user
// was already told (the in-use question was declined).
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString &message, ErrorKind kind = ErrorKind::Other,
                     bool reported = false);
    // An engine error: the message is the kind's cause in Japanese and the
    // file it concerns, when given; the engine's own text (detail) goes with
    // it as the details of the message box (msg::detailsPart).
    static DbError fromEngine(ErrorKind kind, const QString &detail, const QList<long> &codes = {},
                              const QString &file = QString());
    QString message() const { return m_message; }
    QString detail() const { return m_detail; }
    const QList<long> &codes() const { return m_codes; }
    ErrorKind kind() const { return m_kind; }
    bool reported() const { return m_reported; }

private:
    QString m_message;
    QString m_detail;
    QList<long> m_codes;
    ErrorKind m_kind;
    bool m_reported;
};

// The kind of an engine error from its error codes (isc_… values of the
// status vector, in order) and the system's error number (0: none).
ErrorKind errorKindOf(const QList<long> &codes, int systemError);

// The cause of an engine error of that kind, in Japanese, as one sentence.
QString causeText(ErrorKind kind);

// Called when a file cannot be attached because another program holds it;
// true: try again. Without a handler (or on false) the attachment fails with
// a DbError of kind InUse whose message names the file in Japanese. A
// handler that cannot ask the user throws the DbError to fail with.
using InUseHandler = std::function<bool(const QString &path)>;
void setInUseHandler(InUseHandler handler);

// The Japanese text for a file another program holds (or another process
// of this program prepares).
QString inUseMessage(const QString &path);

// Runs once, right after the engine first started (first attachment or
// creation). The engine sets its own SIGINT/SIGTERM handlers then; the
// program puts its own back here.
void setEngineStartedHook(std::function<void()> hook);

// The folder of the engine's lock files (FIREBIRD_LOCK, else set per user).
// Each process of this program holds it while it runs; the first one while
// none runs clears the files the engine left there.
QString engineLockFolder();

// How a start of the engine went (startEngine).
enum class EngineStart {
    Answered,  // the engine is there (or failed, and the first attachment says why)
    NoAnswer,  // not back within the time: left waiting on a thread of its own
    Quit,      // a quit signal came before it was back
};

// Begins the engine's start on a thread of its own and returns at once (the
// program builds its main window meanwhile); startEngine waits for it. Until
// then this thread, and the threads it starts, hold the quit signals back.
// Nothing when the engine runs or its start was begun. With file, the start
// attaches it (read only) and keeps the attachment for the next operation on
// it; else it attaches a file that is not there.
void beginEngineStart(const QString &file = QString());

// Starts the engine (begun before or here), before the first attachment,
// waiting at most limit for it. A quit signal that comes before the engine
// is back gives Quit (and is taken). Answered at once when the engine runs.
// Call on the thread that began the start.
EngineStart startEngine(std::chrono::milliseconds limit);

// Text <-> Windows-31J bytes. canEncode is false when a character has no
// CP932 form, or when the engine would refuse the bytes: its SJIS_0208 reads
// 80–9F and E0–EF as first bytes of two and refuses a text that ends on one
// (the README says which codes reach there). An IBM extension character
// whose FA–FC code would leave the text refused is written in its
// NEC-selected ED/EE code.
// The bytes are in the result all the same. 0x00-0x7F are the ASCII
// characters both ways, whatever else the text holds.
QByteArray toCp932(const QString &text, bool *canEncode = nullptr);
// The bytes Windows' converter writes, each character in its own code;
// hasForms is false when a character has none.
QByteArray windowsCp932(const QString &text, bool *hasForms = nullptr);
QString fromCp932(QByteArrayView bytes);

// UTF-16 units of the character at i: 2 for a high surrogate followed by a
// low one, otherwise 1 (a lone surrogate is a character of its own).
inline qsizetype charLengthAt(const QString &text, qsizetype i)
{
    return (i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate()) ? 2 : 1;
}

// A character for a message: itself, or "U+E03F" for one that shows
// nothing: a control, format, private-use, unassigned or separator
// character, a lone surrogate, a mark that stands on none.
QString charForMessage(const QString &character);

// The characters a message names when toCp932 refuses text (as
// charForMessage gives them): those without a CP932 form, else the one whose
// code the engine reads across into the end of the text.
QStringList unstorableCharacters(const QString &text);

// Creates a new database file (page size 4096, default character set
// SJIS_0208, user SYSDBA). Raises DbError when it cannot. Without forced
// writes the engine leaves writing to the system (a file being set up).
void createDatabase(const QString &path, bool forcedWrites = true);

// Turns the engine's forced (synchronous) writes of a file on or off.
void setForcedWrites(const QString &path, bool on);

// Schema statements (ASCII) in one transaction on an attachment of their
// own (the kept ones of the file are released first), run on a thread of
// their own: the engine does their work at the commit (an index over every
// row of a table). Meanwhile goOn is called on this thread every 40 ms; once
// it answers false the engine cancels the work and it is rolled back. True:
// committed; false: stopped, nothing changed. Raises DbError.
bool execSchemaChange(const QString &path, const QStringList &statements, const std::function<bool()> &goOn);

// While one lives, another process of this program that finds path in use
// is told that this one is preparing it (inUseMessage): an exclusive lock on
// a file named after path in the engine's lock folder.
class PreparingFile {
public:
    explicit PreparingFile(const QString &path);
    ~PreparingFile();
    PreparingFile(const PreparingFile &) = delete;
    PreparingFile &operator=(const PreparingFile &) = delete;

private:
    QByteArray m_mark;
    int m_fd = -1;
};

// Whether another process of this program is preparing path now.
bool preparedElsewhere(const QString &path);

// How many statements this process has prepared (for tests of their reuse).
quint64 preparedStatementCount();

// Drops the idle attachments kept for reuse (all files, or one file), e.g.
// before a file is copied, replaced or deleted.
void releaseIdleAttachments();
void releaseIdleAttachments(const QString &path);

// Kept attachments are also dropped by the application's event loop: by
// default (0) as soon as the loop waits for events again, so once a user
// action has finished another program can open the file; a positive value
// waits that many milliseconds without a database operation instead;
// negative: never.
void setIdleReleaseDelay(int milliseconds);

// Copies the database file at source to target as one consistent state
// while programs may be writing to it: this program attaches (the engine
// holds an attached file exclusively, so other programs wait, see
// InUseHandler), the engine freezes the file (ALTER DATABASE BEGIN BACKUP:
// changes go to a delta file beside it), the kernel copies the frozen file,
// END BACKUP merges the delta back, and the copy's header is marked as an
// ordinary database again (as nbackup -F does). A BEGIN BACKUP refused as
// already in backup mode ends that old freeze and begins again. target is written in place
// (give a new temporary file) and removed on failure. Raises DbError (InUse,
// the engine's error, or the system's error in Japanese). The copy is not
// waited for on the disk: startWriteOut, then syncFile(target) before the
// copy takes the place of another file.
// From the freeze on, every failure ends it again; one that cannot be ended
// is said in the error (see endFrozenBackup). With progress, the bytes go in
// chunks and progress(bytes copied, file size) comes before each: its false
// stops the copy, which is removed, the file thawed, and false returned.
bool copyDatabase(const QString &source, const QString &target,
                  const std::function<bool(qint64 done, qint64 total)> &progress = {});

// Ends the freeze of a file that a backup left frozen (ALTER DATABASE END
// BACKUP: the engine merges the changes kept in the delta file beside it
// back into the file), as the engine tells it, also when only its tables
// still keep the backup mode. True when it was frozen. Raises DbError (of the
// kind of the engine's error) saying that the file's data are whole and the
// merge is tried again; the file is then listed for endPendingBackups.
bool endFrozenBackup(const QString &path);

// Whether the file's header or a delta file beside it says a backup froze
// it (read from the files, without the engine).
bool frozenByItsFiles(const QString &path);

// endFrozenBackup again for the files listed, without the in-use question
// (when the program quits); a file still frozen waits for the next start.
void endPendingBackups();

// The file is listed for endPendingBackups: a freeze of this run not ended.
bool thawPending(const QString &path);

// For tests: runs before each step of copyDatabase and endFrozenBackup; an
// exception it raises stands for that step failing.
enum class CopyStep {
    Copy,  // the file is frozen; the copy is to be written
    Thaw,  // END BACKUP is to be sent
    WriteOut,  // startWriteOut is to start (on its caller's thread, maybe a worker: delays only)
};
void setCopyFaultHook(std::function<void(CopyStep)> hook);

// Starts writing the file's data to the disk and returns once the system
// has taken it all (sync_file_range), without waiting for the disk: on a
// large file that alone can take a second, so a caller runs it beside other
// work. Errors are left for syncFile to say.
void startWriteOut(const QString &path);

// Waits until the file's data is on the disk (fsync). Raises DbError with
// the system's error in Japanese.
void syncFile(const QString &path);

// The engine's full validation (pages, records, indexes; nothing repaired) of
// a database file no one else uses. Raises DbError with the engine's summary
// (kind Damaged) when it finds errors. With progress, the bytes of the file
// the engine has read come while it walks (progress(read, file size); the
// size itself once it is through): its false ends the walk by cutting the
// file to nothing, and false is returned (remove the file then).
bool validateDatabase(const QString &path, const std::function<bool(qint64 done, qint64 total)> &progress = {});

// Copies a database file that no engine holds to target, for reading it
// without any write to the file itself (every attachment writes its header,
// even with read-only transactions, and the engine attaches no writable
// database from a read-only medium). While the bytes are copied no engine
// can attach the file; one that holds it gives DbError of kind InUse. With
// progress, the bytes go in chunks and progress(bytes copied, file size)
// comes before each: its false removes the copy and returns false.
bool snapshotDatabase(const QString &source, const QString &target,
                      const std::function<bool(qint64 done, qint64 total)> &progress = {});
// Marks such a copy of a file left frozen by a backup (its pages as they
// were at the freeze) as an ordinary database, which the engine attaches
// without the file's delta. Raises DbError when it cannot be written.
void markCopyOrdinary(const QString &copy);

class Query;

// What an operation's transaction may do.
enum class Access {
    ReadWrite,
    ReadOnly,  // SELECT only; a consistent view of one moment
};

// A file's page size, the pages the engine finds in it (isc_info_allocation),
// the pages its page inventory marks as used (fb_info_pages_used) and the
// highest number among those, read from the inventory in the file (-1 when
// what is read there does not count the engine's used pages).
struct PageCounts {
    qint64 pageSize = -1;
    qint64 allocated = -1;
    qint64 used = -1;
    qint64 lastUsed = -1;
};

class DbOperation {
public:
    explicit DbOperation(const QString &path, Access access = Access::ReadWrite);  // raises DbError
    ~DbOperation();                              // rolls back when not closed
    DbOperation(const DbOperation &) = delete;
    DbOperation &operator=(const DbOperation &) = delete;

    Query &query();
    // The engine's page counts of the file (-1 where it does not say).
    PageCounts pageCounts();
    void close();  // commits and releases; raises DbError when the commit fails
    bool hasFailed() const;  // an engine error rolled this operation back
    // From another thread while this operation works on its own: the
    // statement the engine runs for it ends with a DbError (one that comes
    // between statements may end the next). Nothing before the attachment is
    // made. The attachment is then not kept for reuse.
    void cancel();

private:
    friend class Query;
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A statement with named parameters :A … :Z, :AA …; a name used twice is one
// value. SQL is set, parameters bound by name, then exec() or open()/next().
class Query {
public:
    void clear();                       // empties SQL text and parameters
    void add(const QString &line);      // appends a line to the SQL text
    void setSql(const QString &sql);    // replaces the SQL text
    QString sql() const;

    void setText(const QString &name, const QString &value);
    void setInt(const QString &name, qint64 value);
    void setDouble(const QString &name, double value);
    void setTimestamp(const QString &name, const QDateTime &value);
    void setBlob(const QString &name, const QByteArray &value);
    void setNull(const QString &name);

    // A statement is prepared once per attachment: the attachment keeps its
    // prepared statements by SQL text for the later operations on it (until
    // it is released; an operation that changes the schema leaves none), so
    // one text executed per row, or per save, with new values is cheap.
    void exec();        // insert / update / delete / DDL
    void open();        // select; positions on the first row (eof() when none)
    bool eof() const;
    void next();
    void closeCursor();

    // Columns by name (case-insensitive); NULL reads as "" / 0 / invalid / empty.
    // text() of a number gives its decimal text, of a timestamp
    // "yyyy/MM/dd H:mm:ss" ("yyyy/MM/dd" at midnight); CHAR keeps its padding.
    // integer()/number() of a text that is no number give 0.
    QString text(const QString &column) const;
    qint64 integer(const QString &column) const;
    double number(const QString &column) const;
    QDateTime timestamp(const QString &column) const;
    QByteArray blob(const QString &column) const;
    bool isNull(const QString &column) const;
    QStringList columnNames() const;

    // The same by position (0 = the first column of the select list): a
    // loop over many rows finds its columns' positions once, by column().
    int column(const QString &name) const;  // raises DbError when there is none
    QString text(int column) const;
    qint64 integer(int column) const;
    double number(int column) const;
    QDateTime timestamp(int column) const;
    QByteArray blob(int column) const;
    bool isNull(int column) const;
    // The fetched Windows-31J bytes of a CHAR (padded) or VARCHAR column,
    // valid until the next row: many values read without a QString each.
    // NULL gives no bytes; false for a column of another type (use text()).
    bool textBytes(int column, QByteArrayView *bytes) const;

private:
    friend class DbOperation;
    struct Impl;
    Query();
    ~Query();
    std::unique_ptr<Impl> d;
};

}  // namespace fb
