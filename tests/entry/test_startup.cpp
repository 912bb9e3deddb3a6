// Start-up on a damaged profile: every bad data folder or database file is
// named with its cause in Japanese and nothing is deleted; a creation killed
// at any point leaves no file at the final path; a quit signal ends the
// program in order; a file held by another process is said so, at start and
// on save, and nothing is written; the engine's lock folder that a killed
// program left stuck is cleared, one a live program holds is left, and a
// start the engine does not answer is said and ends, or ends on a signal.
#include "DbFiles.h"
#include "LineDate.h"
#include "MessageService.h"
#include "Progress.h"
#include "QuitSignals.h"
#include "Registry.h"
#include "Settings.h"
#include "SheetStorage.h"
#include "StartupCheck.h"
#include "TestSettings.h"
#include "OwnXvfb.h"
#include "TestMain.h"
#include "TestMessages.h"
#include "TestSupport.h"
#include "UserAction.h"
#include "Tdeki.h"
#include "Torimatome.h"
#include "fbdb.h"
#include "udekiDM.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include <csignal>
#include <memory>
#include <optional>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <xcb/xcb.h>

using testsupport::countOf;
using testsupport::execSql;
using testsupport::userTables;

namespace {

bool runningAsRoot() { return ::geteuid() == 0; }

QString mainFile(const QString &folder) { return QDir(folder).filePath(QStringLiteral("QX71.FDB")); }

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The SHA-256 of bytes, in hex: a file compared before and after.
std::string sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A complete database file made once, to be cut or copied.
QString completeFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        TempSettings s;
        WriteRegString(QStringLiteral("qx71passdata"), dir.path());
        TdekiDm().CheckAll();
        fb::releaseIdleAttachments();
        return mainFile(dir.path());
    }();
    return path;
}

// The page size of the files the program makes.
constexpr qint64 kPage = 4096;

// Files of 300 sheets, each made once: as stored (free pages only where the
// engine grew the file ahead), and after the first or the last half of the
// sheets was deleted (free pages among the used ones, or after them).
enum class Deleted { None, FirstHalf, LastHalf };
constexpr int kSheets = 300;

QString sheetsFile(Deleted deleted)
{
    static QTemporaryDir dir;
    static std::map<Deleted, QString> made;
    if (const auto it = made.find(deleted); it != made.end())
        return it->second;
    const QString folder = dir.filePath(QStringLiteral("live%1").arg(int(deleted)));
    QDir().mkpath(folder);
    const QString live = mainFile(folder);
    QFile::copy(completeFile(), live);
    QFile::setPermissions(live, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString numbers = QStringLiteral("with recursive s(N) as (select 0 from rdb$database union all "
                                           "select N + 1 from s where N < %1) ")
                                .arg(kSheets - 1);
    execSql(QStringLiteral("insert into DEKIGATAHAED (ID, KOJIMEI) %1 select N, 'job' from s").arg(numbers), live);
    execSql(QStringLiteral("insert into DEKIGATALINE (ID, LINE1, LINE2, LINE3, LINENO) %1, "
                           "r(J) as (select 0 from rdb$database union all select J + 1 from r where J < 39) "
                           "select N, 'No.' || J, '150', '152', J from s cross join r")
                .arg(numbers),
            live);
    if (deleted != Deleted::None) {
        const QString which = deleted == Deleted::FirstHalf ? QStringLiteral("ID < %1") : QStringLiteral("ID >= %1");
        for (const char *table : {"DEKIGATALINE", "DEKIGATAHAED"})
            execSql(QStringLiteral("delete from %1 where %2").arg(QLatin1String(table), which.arg(kSheets / 2)), live);
        // A sweep frees the deleted rows' pages before the copy; reading past
        // them leaves part of that to the engine's background collector,
        // which may or may not be done when the copy is taken.
        fb::releaseIdleAttachments();
        QProcess gfix;
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-sweep"), live});
        EXPECT_TRUE(gfix.waitForFinished(60000) && gfix.exitStatus() == QProcess::NormalExit && gfix.exitCode() == 0)
            << gfix.readAllStandardError().toStdString();
    }
    // The engine keeps pages of the file it used in memory: a copy taken
    // as one consistent state is the file at rest.
    const QString file = dir.filePath(QStringLiteral("sheets%1.FDB").arg(int(deleted)));
    fb::copyDatabase(live, file);
    fb::releaseIdleAttachments();
    return made[deleted] = file;
}

// A file without sheets whose last page in use is the last one a table's
// row took, within the last byte of the pages handed out (in the inventory
// at page 1: the lowest free page at 16, the pages handed out at 24). Small
// tables are made, then a row goes into one after the other (the engine
// hands out one page for each) until the inventory says so; the file at
// rest then, with no attachment left. Made once; empty when it never did.
QString smallTablesLastFile()
{
    constexpr int kTables = 32;
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString live = dir.filePath(QStringLiteral("live.FDB"));
        QFile::copy(completeFile(), live);
        QFile::setPermissions(live, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        for (int i = 0; i < kTables; ++i)
            execSql(QStringLiteral("create table SMALL%1 (X integer)").arg(i), live);
        for (int i = 0; i < kTables; ++i) {
            execSql(QStringLiteral("insert into SMALL%1 values (1)").arg(i), live);
            fb::releaseIdleAttachments();
            const QByteArray inventory = fileBytes(live).mid(kPage, kPage);
            quint32 lowestFree = 0, handedOut = 0;
            std::memcpy(&lowestFree, inventory.constData() + 16, 4);
            std::memcpy(&handedOut, inventory.constData() + 24, 4);
            if (handedOut % 8 != 0 && lowestFree > (handedOut & ~7u)) {
                return live;
            }
        }
        return QString();
    }();
    return file;
}

// The pages of a file that differ, leaving out those the engine writes at
// every attachment: the header (type 1), the transaction inventory (3) and
// the change numbers (10).
QList<qint64> changedPages(const QByteArray &before, const QByteArray &after)
{
    QList<qint64> changed;
    for (qint64 at = 0; at < std::max(before.size(), after.size()); at += kPage) {
        const char type = at < before.size() ? before[at] : 0;
        if (type != 1 && type != 3 && type != 10 && before.mid(at, kPage) != after.mid(at, kPage))
            changed << at / kPage;
    }
    return changed;
}

// The fewest first pages of a file that pass the engine's full check of a
// file (each more does too).
qint64 pagesNeeded(const QString &file)
{
    static std::map<QString, qint64> known;
    if (const auto it = known.find(file); it != known.end())
        return it->second;
    const QByteArray whole = fileBytes(file);
    QTemporaryDir dir;
    int attempt = 0;
    auto passes = [&](qint64 pages) {
        const QString cut = dir.filePath(QStringLiteral("cut%1.FDB").arg(++attempt));
        writeBytes(cut, whole.left(pages * kPage));
        bool ok = true;
        try {
            fb::validateDatabase(cut);
        } catch (const fb::DbError &) {
            ok = false;
        }
        fb::releaseIdleAttachments();
        return ok;
    };
    qint64 low = 1, high = whole.size() / kPage;
    while (low < high) {
        const qint64 mid = (low + high) / 2;
        if (passes(mid))
            high = mid;
        else
            low = mid + 1;
    }
    return known[file] = high;
}

// The file of a kind of sheets cut to the pages given; when negative, to
// that many pages fewer than it needs.
QString cutSheetsFile(const QString &folder, Deleted deleted, qint64 pages)
{
    const QString file = sheetsFile(deleted);
    writeBytes(mainFile(folder), fileBytes(file).left((pages < 0 ? pagesNeeded(file) + pages : pages) * kPage));
    return mainFile(folder);
}

// The self-executable runs as a child for the process tests.
QString selfPath() { return QCoreApplication::applicationFilePath(); }

struct Profile : ::testing::Test {
    TempSettings settings;
    testsupport::TempDataDir data;
    QString folder() const { return data.path(); }
    void useFolder(const QString &f) { WriteRegString(QStringLiteral("qx71passdata"), f); }
};

// ---------------------------------------------------------------- start-up

struct BadCase {
    const char *name;
    std::function<QString(const QString &folder)> make;  // returns the path meant
    const char *cause;        // in the message
    bool replaceable;         // offered to be set aside for a new one
    bool needsNonRoot;        // permission bits do not stop root
    bool engineOpens = false; // a database: its tables are compared too
};

std::vector<BadCase> badCases()
{
    return {
        {"folder missing", [](const QString &f) { return f + QStringLiteral("/gone"); }, "がありません", false, false},
        {"file instead of folder",
         [](const QString &f) {
             const QString p = f + QStringLiteral("/plain");
             writeBytes(p, "x");
             return p;
         },
         "フォルダではありません", false, false},
        {"folder a loop of links",
         [](const QString &f) {
             const QString p = f + QStringLiteral("/loop");
             QFile::link(p, p);
             return p;
         },
         "シンボリックリンクが循環しています", false, false},
        {"folder without permission",
         [](const QString &f) {
             const QString p = f + QStringLiteral("/locked");
             QDir().mkpath(p);
             QFile::setPermissions(p, QFileDevice::Permissions());
             return p;
         },
         "権限がありません", false, true},
        {"folder not writable",
         [](const QString &f) {
             const QString p = f + QStringLiteral("/ro");
             QDir().mkpath(p);
             QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
             return p;
         },
         "書き込めません", false, true},
        {"empty file",
         [](const QString &f) {
             writeBytes(mainFile(f), QByteArray());
             return mainFile(f);
         },
         "空（0 バイト）", true, false},
        {"random bytes",
         [](const QString &f) {
             QByteArray b;
             for (int i = 0; i < 70000; ++i)
                 b.append(char((i * 7919 + 13) % 251));
             writeBytes(mainFile(f), b);
             return mainFile(f);
         },
         "壊れているか、データベースのファイルではありません", true, false},
        {"cut short",
         [](const QString &f) {
             writeBytes(mainFile(f), fileBytes(completeFile()).left(100000));
             return mainFile(f);
         },
         "壊れているか、データベースのファイルではありません", true, false},
        {"database without the sheet tables",
         [](const QString &f) { return testsupport::makeEmptyDatabase(mainFile(f)); },
         "出来形データの表がありません", true, false, true},
        {"cut to 90 %",
         [](const QString &f) {
             const QByteArray whole = fileBytes(completeFile());
             writeBytes(mainFile(f), whole.left(whole.size() * 9 / 10));
             return mainFile(f);
         },
         "壊れているか、データベースのファイルではありません", true, false, true},
        {"cut to 90 % at a page boundary",
         [](const QString &f) {
             const QByteArray whole = fileBytes(completeFile());
             writeBytes(mainFile(f), whole.left(whole.size() * 9 / 10 / 4096 * 4096));
             return mainFile(f);
         },
         "壊れているか、データベースのファイルではありません", true, false, true},
        {"without its last page in use, free pages among the used ones",
         [](const QString &f) { return cutSheetsFile(f, Deleted::FirstHalf, -1); },
         "壊れているか、データベースのファイルではありません", true, false, true},
        {"without its last page in use, free pages after it",
         [](const QString &f) { return cutSheetsFile(f, Deleted::LastHalf, -1); },
         "壊れているか、データベースのファイルではありません", true, false, true},
        {"without its last page in use, the last ones handed out",
         [](const QString &f) {
             writeBytes(mainFile(f), fileBytes(smallTablesLastFile()).left((pagesNeeded(smallTablesLastFile()) - 1) * kPage));
             return mainFile(f);
         },
         "壊れているか、データベースのファイルではありません", true, false, true},
        {"another program's table of our name",
         [](const QString &f) {
             testsupport::makeEmptyDatabase(mainFile(f));
             execSql(QStringLiteral("create table DEKIGATAHAED (X integer)"), mainFile(f));
             return mainFile(f);
         },
         "表 DEKIGATAHAED に、このプログラムにない列 X があります", false, false, true},
        {"a column of another kind",
         [](const QString &f) {
             testsupport::makeEmptyDatabase(mainFile(f));
             execSql(QStringLiteral("create table DEKIGATAHAED (ID integer, KOJIMEI timestamp)"), mainFile(f));
             return mainFile(f);
         },
         "表 DEKIGATAHAED の列 KOJIMEI が日付の列です（このプログラムでは文字）", false, false, true},
        {"read-only file",
         [](const QString &f) {
             QFile::copy(completeFile(), mainFile(f));
             QFile::setPermissions(mainFile(f), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
             return mainFile(f);
         },
         "読み取り専用", false, false},
        {"file without permission",
         [](const QString &f) {
             QFile::copy(completeFile(), mainFile(f));
             QFile::setPermissions(mainFile(f), QFileDevice::Permissions());
             return mainFile(f);
         },
         "権限がありません", false, true},
    };
}

// The user tables of a database file, read from a copy of it: an attachment
// writes to the file it attaches.
QStringList tablesOfCopy(const QString &file)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.FDB"));
    if (!QFile::copy(file, copy))
        return {QStringLiteral("<no copy>")};
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QStringList tables = userTables(copy);
    fb::releaseIdleAttachments(copy);
    return tables;
}

// The file as it was, byte for byte (SHA-256); a database with its tables.
void expectKept(const BadCase &c, const QString &now, const QByteArray &before, const QStringList &tablesBefore)
{
    const QByteArray after = fileBytes(now);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(sha256(after), sha256(before));
    if (c.engineOpens) {
        EXPECT_EQ(tablesOfCopy(now), tablesBefore);
    }
}

// The data folder of a bad case: the folder itself, or the one holding the file.
QString folderOf(const QString &meant)
{
    return meant.endsWith(QStringLiteral("QX71.FDB")) ? QFileInfo(meant).absolutePath() : meant;
}

TEST_F(Profile, EveryBadFolderOrFileIsNamedWithItsCauseAndKept)
{
    for (const BadCase &c : badCases()) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && runningAsRoot()) {
            std::printf("skipped \"%s\": permission bits do not stop root\n", c.name);
            continue;
        }
        QTemporaryDir dir;
        const QString meant = c.make(dir.path());
        fb::releaseIdleAttachments();
        const bool isFile = QFileInfo(meant).isFile();
        const QByteArray before = isFile ? fileBytes(meant) : QByteArray();
        const QStringList tablesBefore = c.engineOpens ? tablesOfCopy(meant) : QStringList();
        useFolder(folderOf(meant));

        // Ending the program: one message naming the path and the cause.
        testsupport::Messages a;
        a.otherwise = msg::Answer::Cancel;
        a.install();
        bool dialogShown = false;
        EXPECT_FALSE(CheckDataAtStart([&] { return dialogShown = true; }));
        ASSERT_EQ(a.all.size(), 1);
        EXPECT_TRUE(a.all[0].text.contains(QDir::toNativeSeparators(meant))) << a.all[0].text.toStdString();
        EXPECT_TRUE(a.all[0].text.contains(QString::fromUtf8(c.cause))) << a.all[0].text.toStdString();
        EXPECT_FALSE(dialogShown);
        EXPECT_EQ(a.all[0].buttons, c.replaceable ? msg::Buttons::YesNoCancel : msg::Buttons::OkCancel);
        if (isFile)
            expectKept(c, meant, before, tablesBefore);

        // The storage-location dialog fixes it: a good folder is chosen there.
        QTemporaryDir good;
        testsupport::Messages b;
        b.otherwise = c.replaceable ? msg::Answer::No : msg::Answer::Ok;
        b.install();
        EXPECT_TRUE(CheckDataAtStart([&] {
            useFolder(good.path());
            return true;
        }));
        EXPECT_EQ(b.all.size(), 1);
        if (isFile)
            expectKept(c, meant, before, tablesBefore);
        QFile::setPermissions(meant, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        fb::releaseIdleAttachments();
    }
}

TEST_F(Profile, BrokenFileIsSetAsideAndANewOneMadeOnlyWhenAgreed)
{
    for (const BadCase &c : badCases()) {
        if (!c.replaceable)
            continue;
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString meant = c.make(dir.path());
        fb::releaseIdleAttachments();
        const QByteArray before = fileBytes(meant);
        const QStringList tablesBefore = c.engineOpens ? tablesOfCopy(meant) : QStringList();
        useFolder(dir.path());
        testsupport::Messages a;
        a.answers = {msg::Answer::Yes};
        a.otherwise = msg::Answer::Ok;
        a.install();
        EXPECT_TRUE(CheckDataAtStart([] { return false; }));
        ASSERT_EQ(a.all.size(), 2);
        const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("QX71.FDB.*.broken")});
        ASSERT_EQ(kept.size(), 1);
        expectKept(c, dir.filePath(kept[0]), before, tablesBefore);
        EXPECT_TRUE(a.all[1].text.contains(QDir::toNativeSeparators(dir.filePath(kept[0]))));
        const QStringList tables = userTables(mainFile(dir.path()));
        EXPECT_TRUE(tables.contains(QStringLiteral("DEKIGATAHAED")));
        EXPECT_EQ(tables.size(), 99);
        fb::releaseIdleAttachments();
    }
}

// A file the program already used, found damaged when the start is tried
// again (the window's check failed on it): はい still sets it aside and makes
// a new one, as on a first attempt.
TEST_F(Profile, AFileUsedBeforeAndFoundDamagedIsReplacedWhenAgreed)
{
    QTemporaryDir dir;
    useFolder(dir.path());
    TdekiDm().CheckAll();  // the main window's check makes and uses the file
    fb::releaseIdleAttachments();
    const QString file = mainFile(dir.path());
    QByteArray junk;
    for (int i = 0; i < 70000; ++i)
        junk.append(char((i * 7919 + 13) % 251));
    writeBytes(file, junk);
    testsupport::Messages a;
    a.answers = {msg::Answer::Yes};
    a.otherwise = msg::Answer::Ok;
    a.install();
    EXPECT_TRUE(CheckDataAtStart([] { return false; }));
    ASSERT_EQ(a.all.size(), 2) << a.texts().join(" / ").toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("QX71.FDB.*.broken")}).size(), 1);
    EXPECT_EQ(userTables(file).size(), 99);
    fb::releaseIdleAttachments();
}

// A file that lacks any page the engine uses is damaged, whatever free pages
// it has: cut at 70 to 99 % and page by page at the end of its used pages
// and of the file, it gets the damaged-file question exactly where the
// engine's own full check of the cut file fails, and キャンセル leaves it as
// it was, byte for byte; the check itself writes to no cut file. One that
// lost only free pages starts without a word and is whole.
TEST_F(Profile, AFileLackingAnyPageInUseGetsTheDamagedFileQuestion)
{
    const struct {
        const char *name;
        QString file;
        int sheets;
        bool deleted;
    } files[] = {{"as stored", sheetsFile(Deleted::None), kSheets, false},
                 {"first half deleted", sheetsFile(Deleted::FirstHalf), kSheets / 2, true},
                 {"last half deleted", sheetsFile(Deleted::LastHalf), kSheets / 2, true},
                 {"no sheets, the last pages in use within the inventory's last byte", smallTablesLastFile(), 0, false}};
    for (const auto &[name, file, sheets, deleted] : files) {
        ASSERT_FALSE(file.isEmpty()) << name;
        const QByteArray whole = fileBytes(file);
        const qint64 pages = whole.size() / kPage;
        const qint64 needed = pagesNeeded(file);
        if (deleted) {
            // More pages are needed than are used: their count cannot tell.
            fb::DbOperation op(file, fb::Access::ReadOnly);
            EXPECT_LT(op.pageCounts().used, needed) << name;
        }
        fb::releaseIdleAttachments();
        std::set<qint64> cuts = {needed - 2, needed - 1, needed, needed + 1, pages - 1};
        for (int percent : {70, 75, 80, 85, 90, 95, 99})
            cuts.insert(pages * percent / 100);
        for (const qint64 cut : cuts) {
            SCOPED_TRACE(QStringLiteral("%1, %2 of %3 pages, %4 needed").arg(QLatin1String(name)).arg(cut).arg(pages).arg(needed).toStdString());
            QTemporaryDir dir;
            const QString meant = mainFile(dir.path());
            const QByteArray before = whole.left(cut * kPage);
            writeBytes(meant, before);
            // The check alone reads the file and writes nothing, whatever it finds.
            EXPECT_EQ(dbfiles::CheckMainFile(dir.path()).problem,
                      cut < needed ? dbfiles::Problem::FileNotDatabase : dbfiles::Problem::None);
            fb::releaseIdleAttachments();
            EXPECT_EQ(sha256(fileBytes(meant)), sha256(before));
            useFolder(dir.path());
            testsupport::Messages a;
            a.otherwise = msg::Answer::Cancel;
            a.install();
            const bool goesOn = CheckDataAtStart([] { return false; });
            fb::releaseIdleAttachments();
            if (cut < needed) {
                EXPECT_FALSE(goesOn);
                ASSERT_EQ(a.all.size(), 1);
                EXPECT_EQ(a.all[0].buttons, msg::Buttons::YesNoCancel);
                EXPECT_TRUE(a.all[0].text.contains(QDir::toNativeSeparators(meant)));
                EXPECT_TRUE(a.all[0].text.contains(QStringLiteral("壊れているか、データベースのファイルではありません")));
                const QByteArray after = fileBytes(meant);
                EXPECT_EQ(after.size(), before.size());
                EXPECT_EQ(changedPages(before, after), QList<qint64>());
                EXPECT_EQ(sha256(after), sha256(before));
            } else {
                EXPECT_TRUE(goesOn);
                EXPECT_EQ(a.texts(), QStringList());
                EXPECT_EQ(countOf(QStringLiteral("select count(*) as N from DEKIGATAHAED")), sheets);
                EXPECT_EQ(countOf(QStringLiteral("select count(*) as N from DEKIGATALINE")), sheets * 40);
                fb::releaseIdleAttachments();
                EXPECT_NO_THROW(fb::validateDatabase(meant));
            }
            fb::releaseIdleAttachments();
        }
    }
}

// A file of more pages than one inventory page covers (32,544 pages of 4 KB):
// the pages in use are counted through every inventory page, and a cut
// loses them past the first one as well; a file without its second
// inventory page is damaged too.
TEST_F(Profile, TheHighestPageInUseIsFoundPastTheFirstInventoryPage)
{
    constexpr qint64 kFirstInventory = 32544;
    QFile::copy(completeFile(), mainFile(folder()));
    QFile::setPermissions(mainFile(folder()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString live = mainFile(folder());
    fb::setForcedWrites(live, false);
    execSql(QStringLiteral("create table BIG (ID integer, B blob sub_type text)"), live);
    execSql(QStringLiteral("insert into BIG with recursive s(N) as (select 0 from rdb$database union all "
                           "select N + 1 from s where N < 999), r(J) as (select 0 from rdb$database union all "
                           "select J + 1 from r where J < 4) "
                           "select N * 5 + J, cast(lpad('', 30000, 'x') as blob sub_type text) from s cross join r"),
            live);
    execSql(QStringLiteral("delete from BIG where ID >= 2500"), live);
    countOf(QStringLiteral("select count(*) as N from BIG"), QString(), live);
    fb::releaseIdleAttachments();
    QTemporaryDir dir;
    const QString file = mainFile(dir.path());
    fb::copyDatabase(live, file);
    fb::releaseIdleAttachments();
    fb::PageCounts counts;
    {
        fb::DbOperation op(file, fb::Access::ReadOnly);
        counts = op.pageCounts();
    }
    fb::releaseIdleAttachments();
    // The inventory read from the file counts the engine's pages in use.
    ASSERT_GT(counts.lastUsed, kFirstInventory);
    ASSERT_LT(counts.used, kFirstInventory);
    useFolder(dir.path());
    const struct {
        qint64 pages;
        bool whole;
    } cuts[] = {{counts.lastUsed + 1, true}, {counts.lastUsed, false}, {kFirstInventory + 1, false}, {kFirstInventory - 1, false}};
    for (const auto &c : cuts) {
        SCOPED_TRACE(c.pages);
        ASSERT_TRUE(QFile::resize(file, c.pages * kPage));
        testsupport::Messages a;
        a.otherwise = msg::Answer::Cancel;
        a.install();
        EXPECT_EQ(CheckDataAtStart([] { return false; }), c.whole);
        fb::releaseIdleAttachments();
        if (c.whole) {
            EXPECT_EQ(a.texts(), QStringList());
            EXPECT_EQ(countOf(QStringLiteral("select count(*) as N from BIG where char_length(B) = 30000"), QString(), file), 2500);
            fb::releaseIdleAttachments();
            EXPECT_NO_THROW(fb::validateDatabase(file));
        } else {
            ASSERT_EQ(a.all.size(), 1);
            EXPECT_TRUE(a.all[0].text.contains(QStringLiteral("壊れているか、データベースのファイルではありません")));
            EXPECT_EQ(QFileInfo(file).size(), c.pages * kPage);
        }
        fb::releaseIdleAttachments();
    }
}

TEST_F(Profile, AGoodFolderAndFileAskNothing)
{
    testsupport::Messages a;
    a.otherwise = msg::Answer::Cancel;
    a.install();
    QFile::copy(completeFile(), mainFile(folder()));
    useFolder(folder());
    EXPECT_TRUE(CheckDataAtStart([] { return false; }));
    QTemporaryDir empty;  // no file yet: it is made later, nothing to say
    useFolder(empty.path());
    EXPECT_TRUE(CheckDataAtStart([] { return false; }));
    useFolder(QString());  // first run
    EXPECT_TRUE(CheckDataAtStart([] { return false; }));
    EXPECT_TRUE(a.all.isEmpty());
}

// The write calls this process has made so far (every thread).
qint64 writeCalls()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("syscw:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// A start on a good file only reads it after attaching: its checks (on a
// copy: the file is not touched) and the main window's record ensuring its
// tables write nothing. (A transaction that may write makes the engine write
// the file's header at once, a synchronous write on a file with forced
// writes, as every file the program makes.)
TEST_F(Profile, AStartOnAGoodFileWritesItOnlyAsItAttaches)
{
    testsupport::Messages a;
    a.otherwise = msg::Answer::Cancel;
    a.install();
    QFile::copy(completeFile(), mainFile(folder()));
    QFile::setPermissions(mainFile(folder()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    useFolder(folder());
    fb::releaseIdleAttachments();
    const std::string sha = sha256(fileBytes(mainFile(folder())));
    ASSERT_TRUE(CheckDataAtStart([] { return false; }));
    EXPECT_EQ(sha256(fileBytes(mainFile(folder()))), sha);
    const qint64 before = writeCalls();
    ASSERT_GE(before, 0);
    Tdeki record;
    EXPECT_LE(writeCalls() - before, 1) << "the attachment's write of the header, and nothing more";
    EXPECT_TRUE(a.all.isEmpty());
}

// A file of an older version has no lookup indexes: the start makes them,
// silently, keeping every row; the next start finds nothing to do.
TEST_F(Profile, StartAddsTheLookupIndexesToAnOlderFileOnce)
{
    testsupport::Messages a;
    a.otherwise = msg::Answer::Cancel;
    a.install();
    QFile::copy(completeFile(), mainFile(folder()));
    QFile::setPermissions(mainFile(folder()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const char *name : {"IX_DEKIGATALINE_ID_LINENO", "IX_DEKIGATAHAED_ID", "IX_DEKIGATAHAED_KOJIMEI", "IX_DEKIGATAHAED_KEY"})
        execSql(QStringLiteral("DROP INDEX %1").arg(QLatin1String(name)), mainFile(folder()));
    execSql(QStringLiteral("insert into DEKIGATALINE (ID, LINE1) values (3, 'x')"), mainFile(folder()));
    fb::releaseIdleAttachments();
    useFolder(folder());
    ASSERT_EQ(TdekiDm::MissingIndexes().size(), 4);

    EXPECT_TRUE(CheckDataAtStart([] { return false; }));
    EXPECT_TRUE(TdekiDm::MissingIndexes().isEmpty());
    EXPECT_EQ(countOf(QStringLiteral("select count(*) as N from rdb$indices where rdb$index_name starting with 'IX_'")),
              4);
    EXPECT_EQ(countOf(QStringLiteral("select count(*) as N from DEKIGATALINE where ID=3")), 1);
    EXPECT_TRUE(CheckDataAtStart([] { return false; }));
    EXPECT_EQ(countOf(QStringLiteral("select count(*) as N from rdb$indices where rdb$index_name starting with 'IX_'")),
              4);
    EXPECT_TRUE(a.all.isEmpty());
}

// A sheet's lines come in LINENO order from an index on (ID, LINENO), with
// no sort: a new file has it; an older file (an index on ID alone) gets it at
// start in place of that one. Every sheet reads back the same rows in the
// same order, LINENO compared as text ("10" before "9").
TEST_F(Profile, SheetLinesComeInIndexOrderInNewAndOlderFiles)
{
    // LINENO of each sheet's rows in the order they are stored (none equal).
    const QStringList numbers = {"0010", "9", "0002", "10", "", "<null>", "1", "0001",
                                 "A", "ｱ", "１", "0100", " 5", "0009"};
    const QString indexName = QStringLiteral("IX_DEKIGATALINE_ID_LINENO");
    const std::string expectedPlan = "PLAN (DEKIGATALINE ORDER IX_DEKIGATALINE_ID_LINENO)";
    const QString lineIndexes =
        QStringLiteral("select trim(rdb$index_name) as N from rdb$indices where rdb$relation_name = 'DEKIGATALINE'");
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older file" : "new file");
        fb::releaseIdleAttachments();
        QFile::remove(mainFile(folder()));
        ASSERT_TRUE(QFile::copy(completeFile(), mainFile(folder())));
        QFile::setPermissions(mainFile(folder()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        useFolder(folder());
        if (older) {
            if (countOf(QStringLiteral("select count(*) as N from rdb$indices where rdb$index_name = :A"), indexName))
                execSql(QStringLiteral("DROP INDEX %1").arg(indexName));
            if (!countOf(QStringLiteral("select count(*) as N from rdb$indices where rdb$index_name = 'IX_DEKIGATALINE_ID'")))
                execSql(QStringLiteral("CREATE INDEX IX_DEKIGATALINE_ID ON DEKIGATALINE (ID)"));
        }
        {
            fb::DbOperation op(GetDbFileName());
            fb::Query &q = op.query();
            q.setSql(QStringLiteral("insert into DEKIGATALINE (ID, LINE1, LINE3, LINENO) values (:A, :B, :C, :D)"));
            for (int id = 1; id <= 3; ++id)
                for (int k = 0; k < numbers.size(); ++k) {
                    q.setInt(QStringLiteral("A"), id);
                    q.setText(QStringLiteral("B"), QStringLiteral("r%1").arg(k));
                    q.setText(QStringLiteral("C"), QString::number(id * 100 + k));
                    if (numbers[k] == QLatin1String("<null>"))
                        q.setNull(QStringLiteral("D"));
                    else
                        q.setText(QStringLiteral("D"), numbers[k]);
                    q.exec();
                }
            op.close();
        }
        // The rows as the sheet and the extraction read them.
        Tdeki rec;
        const QString sheetSql = SheetStatements(rec).at(4);
        const QString extractSql = QString::fromLatin1(summary::kExtractLineSql);
        const auto readAll = [&] {
            QStringList rows;
            for (int id = 1; id <= 3; ++id) {
                rec.ID = id;
                rec.LineDate.clear();
                LoadLineData(rec);
                rows << rec.LineDate;
                fb::DbOperation op(GetDbFileName());
                fb::Query &q = op.query();
                q.setSql(extractSql);
                q.setInt(QStringLiteral("A"), id);
                for (q.open(); !q.eof(); q.next())
                    rows << q.text(QStringLiteral("LINE3"));
                op.close();
            }
            return rows;
        };
        const QStringList before = readAll();
        ASSERT_EQ(before.size(), 3 * 2 * numbers.size());
        if (older) {
            EXPECT_TRUE(testsupport::planOf(sheetSql).contains(QStringLiteral("SORT")));
        }

        EXPECT_TRUE(CheckDataAtStart([] { return false; }));
        EXPECT_EQ(testsupport::textsOf(lineIndexes, QStringLiteral("N")), QStringList{indexName});
        EXPECT_EQ(testsupport::planOf(sheetSql).toStdString(), expectedPlan);
        EXPECT_EQ(testsupport::planOf(extractSql).toStdString(), expectedPlan);
        EXPECT_EQ(readAll(), before);
        QStringList order;  // LINENO of the first sheet as read
        for (int k = 0; k < numbers.size(); ++k)
            order << linedate::RowNo(before[k]);
        EXPECT_LT(order.indexOf(QStringLiteral("10")), order.indexOf(QStringLiteral("9")));
        EXPECT_LT(order.indexOf(QStringLiteral("0100")), order.indexOf(QStringLiteral("1")));
        EXPECT_EQ(order.first(), QString());  // NULL first
    }
}

// The first creation fails part way (the file may grow no further, as on a
// full disk); a retry in the same process, once there is room, makes the
// file as a fresh start does.
TEST_F(Profile, CreationThatFailedOnceSucceedsOnTheRetryInTheSameRun)
{
    useFolder(folder());
    int faults = 0;
    TdekiDm::SetCreationFault([&](const QString &temp) {
        if (faults++ == 0) {
            // The engine holds the half-made file when the disk fills.
            fb::DbOperation op(temp);
            op.close();
            throw fb::DbError(fb::causeText(fb::ErrorKind::DiskFull), fb::ErrorKind::DiskFull);
        }
    });
    EXPECT_THROW(TdekiDm().CheckAll(), fb::DbError);
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(folder()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();

    TdekiDm().CheckAll();
    TdekiDm::SetCreationFault({});
    EXPECT_EQ(faults, 2);
    EXPECT_EQ(userTables(mainFile(folder())).size(), 99);
    execSql(QStringLiteral("insert into DEKIGATAHAED (ID, KOJIMEI) values (1, 'job')"), mainFile(folder()));
    EXPECT_EQ(countOf(QStringLiteral("select count(*) as N from DEKIGATAHAED")), 1);
    // Nothing of the failed attempt is left beside the file.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QX71.FDB")});
}

// A path longer than the system takes, made folder by folder below base.
QString makeOverlongFolder(const QString &base)
{
    int fd = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QString path = base;
    const QByteArray name(200, 'd');
    while (fd >= 0 && path.size() < 4200) {
        ::mkdirat(fd, name.constData(), 0700);
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        path += QLatin1Char('/') + QString::fromLatin1(name);
    }
    if (fd >= 0)
        ::close(fd);
    return path;
}

// Data folders read from the settings pass the storage dialog's check: each
// refused one is said with its reason and leads to the storage dialog (or
// the end), and no file is made anywhere.
TEST_F(Profile, FoldersFromTheSettingsAreCheckedAsTheStorageDialogChecksThem)
{
    QTemporaryDir base;
    const QString withBreak = base.filePath(QStringLiteral("a\nb"));
    ASSERT_TRUE(QDir().mkpath(withBreak));
    const QString overlong = makeOverlongFolder(base.path());
    const struct {
        const char *name;
        QString value;
        const char *reason;
    } cases[] = {
        {"relative", QStringLiteral("reldata"), "/ から始まるフォルダの指定ではありません"},
        {"relative upwards", QStringLiteral("../x"), "/ から始まるフォルダの指定ではありません"},
        {"very long, existing", overlong, "パスが長すぎるため使えません"},
        {"line break inside, existing", withBreak, "改行などの制御文字が含まれています"},
        {"a device", QStringLiteral("/dev/null"), "フォルダではありません"},
    };
    const QString cwd = QDir::currentPath();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(base.filePath(QStringLiteral("run")));
        QDir::setCurrent(base.filePath(QStringLiteral("run")));
        if (QString::fromLatin1(c.name).startsWith(QLatin1String("relative")))
            QDir().mkpath(c.value);  // it exists where the program happens to start
        useFolder(c.value);
        testsupport::Messages a;
        a.otherwise = msg::Answer::Cancel;
        a.install();
        bool dialogShown = false;
        EXPECT_FALSE(CheckDataAtStart([&] { return dialogShown = true; }));
        ASSERT_EQ(a.all.size(), 1);
        EXPECT_TRUE(a.all[0].text.contains(QString::fromUtf8(c.reason))) << a.all[0].text.toStdString();
        EXPECT_TRUE(a.all[0].text.contains(QStringLiteral("OK：保存場所の設定を開きます。")));
        EXPECT_EQ(a.all[0].buttons, msg::Buttons::OkCancel);

        testsupport::Messages b;
        b.otherwise = msg::Answer::Ok;
        b.install();
        EXPECT_TRUE(CheckDataAtStart([&] {
            dialogShown = true;
            useFolder(folder());
            return true;
        }));
        EXPECT_TRUE(dialogShown);
        QDir::setCurrent(cwd);
        QDirIterator it(base.path(), {QStringLiteral("QX71.FDB*")}, QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        EXPECT_FALSE(it.hasNext()) << it.next().toStdString();
    }
    // The removal of the temporary folder does not walk paths that long.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), base.filePath(QString(200, u'd'))});
}

// ---------------------------------------------------------------- settings

TEST_F(Profile, UnreadableSettingsFileIsReportedAndNeverReplacedSilently)
{
    struct Case {
        const char *name;
        std::function<void(const QString &)> make;
        const char *reason;
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"a folder at its path", [](const QString &p) { QDir().mkpath(p + QStringLiteral("/inner")); },
         "フォルダです", false},
        {"no read permission",
         [](const QString &p) {
             writeBytes(p, "[General]\nqx71passdata=/data\n");
             QFile::setPermissions(p, QFileDevice::WriteOwner);
         },
         "読む権限がありません", true},
        {"NULs among the values",
         [](const QString &p) { writeBytes(p, QByteArray("[General]\nqx71passdata=/da\0\0ta\n", 31)); },
         "内容が壊れています（2行目に制御文字", false},
        {"nothing but NULs", [](const QString &p) { writeBytes(p, QByteArray(4096, '\0')); },
         "内容が壊れています（1行目に制御文字", false},
        {"garbage bytes",
         [](const QString &p) {
             QByteArray junk;
             for (int i = 0; i < 2000; ++i)
                 junk.append(char((i * 7919 + 13) % 251));
             writeBytes(p, junk);
         },
         "内容が壊れています（UTF-8 ではありません）", false},
        {"a line that is no setting",
         [](const QString &p) { writeBytes(p, "[General]\nqx71passdata=/data\nthis is no setting\n"); },
         "内容が壊れています（3行目が設定の形ではありません）", false},
        {"a value that is no text",
         [](const QString &p) { writeBytes(p, "[General]\nqx71passdata=@Variant(\\0\\0\\0\\x7f)\n"); },
         "内容が壊れています（qx71passdata の値が文字列ではありません）", false},
        {"far too large",
         [](const QString &p) { writeBytes(p, "[General]\nx=" + QByteArray(2 * 1024 * 1024, 'a') + "\n"); },
         "設定ファイルとしては大きすぎます", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && runningAsRoot()) {
            std::printf("skipped \"%s\": permission bits do not stop root\n", c.name);
            continue;
        }
        TempSettings s;
        QFile::remove(s.file());
        c.make(s.file());
        const QString path = QDir::toNativeSeparators(s.file());
        {
            testsupport::Messages a;
            a.otherwise = msg::Answer::No;
            a.install();
            EXPECT_FALSE(CheckSettingsAtStart());
            ASSERT_EQ(a.all.size(), 1);
            EXPECT_TRUE(a.all[0].text.contains(path));
            EXPECT_TRUE(a.all[0].text.contains(QString::fromUtf8(c.reason)));
            EXPECT_TRUE(QFileInfo::exists(s.file()));  // left alone
        }
        testsupport::Messages a;
        a.answers = {msg::Answer::Yes};
        a.otherwise = msg::Answer::Ok;
        a.install();
        EXPECT_TRUE(CheckSettingsAtStart());
        EXPECT_FALSE(QFileInfo::exists(s.file()));
        const QStringList kept = QDir(s.folder()).entryList({QStringLiteral("verdano.ini.*.unreadable")},
                                                           QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_EQ(kept.size(), 1);
        // Kept with the date in its name.
        EXPECT_TRUE(kept.value(0).contains(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))))
            << kept.value(0).toStdString();
        ASSERT_EQ(a.all.size(), 2);
        EXPECT_TRUE(a.all[1].text.contains(kept.value(0)));
        WriteRegString(QStringLiteral("qx71passdata"), QStringLiteral("/new"));
        EXPECT_EQ(ReadRegString(QStringLiteral("qx71passdata")), QStringLiteral("/new"));
        QFile::setPermissions(QDir(s.folder()).filePath(kept.value(0)),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString reason;
    EXPECT_TRUE(SettingsFileReadable(&reason));  // missing: a first run
}

TEST_F(Profile, SettingsFilesOfTextAreReadable)
{
    TempSettings s;
    const QString japanese = QStringLiteral("/home/ユーザー/文書 a=b;c,\"d\"\t\\e");
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"hand-edited", "; comment\r\n\r\n[General]\r\n  qx71passdata = /data \r\nk=a=b\r\n"},
        {"a continued value", "[General]\nk=one \\\n  two\n"},
    };
    for (const auto &c : cases) {
        writeBytes(s.file(), c.bytes);
        QString reason;
        EXPECT_TRUE(SettingsFileReadable(&reason)) << c.name << ": " << reason.toStdString();
    }
    QFile::remove(s.file());
    setSettingsFile(s.file());
    WriteRegString(QStringLiteral("qx71passdata"), japanese);
    settings::SimMode.write(QStringLiteral("0482"));
    WriteRegString(QStringLiteral("キー"), QStringLiteral("@x"));
    QString reason;
    EXPECT_TRUE(SettingsFileReadable(&reason)) << reason.toStdString();
    EXPECT_EQ(ReadRegString(QStringLiteral("qx71passdata")), japanese);
}

// ---------------------------------------------------- interrupted creation

// Child: makes the main file in argv folder and kills itself at the n-th
// schema statement (0: never).
int childCreate(const QString &folder, int killAt)
{
    setSettingsFile(folder + QStringLiteral("/child.ini"));
    WriteRegString(QStringLiteral("qx71passdata"), folder);
    int n = 0;
    TdekiDm::SetDdlObserver([&](const QString &, const QString &) {
        if (++n == killAt)
            ::raise(SIGKILL);
    });
    TdekiDm().CheckAll();
    fb::releaseIdleAttachments();
    return 0;
}

TEST_F(Profile, CreationKilledAtAnyPointLeavesNoFileAtTheFinalPathAndTheNextStartMakesIt)
{
    for (int killAt : {1, 2, 40, 99, 100}) {
        SCOPED_TRACE(killAt);
        QTemporaryDir dir;
        QProcess child;
        child.start(selfPath(), {QStringLiteral("--create"), dir.path(), QString::number(killAt)});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        EXPECT_FALSE(QFileInfo::exists(mainFile(dir.path())));
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("QX71.FDB.creating-*")}).size(), 1);

        // The next start: nothing to complain about, the file is made whole.
        useFolder(dir.path());
        testsupport::Messages a;
        a.otherwise = msg::Answer::Cancel;
        a.install();
        EXPECT_TRUE(CheckDataAtStart([] { return false; }));
        EXPECT_TRUE(a.all.isEmpty());
        TdekiDm().CheckAll();
        EXPECT_EQ(userTables(mainFile(dir.path())).size(), 99);
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("QX71.FDB.creating-*")}).isEmpty());
        fb::releaseIdleAttachments();
    }
    // Not killed: the child leaves the complete file and no temporary one.
    QTemporaryDir dir;
    QProcess child;
    child.start(selfPath(), {QStringLiteral("--create"), dir.path(), QStringLiteral("0")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(userTables(mainFile(dir.path())).size(), 99);
    EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("QX71.FDB.creating-*")}).isEmpty());
    fb::releaseIdleAttachments();
}

// ------------------------------------------------------ another process


struct Holder {
    QProcess p;
    explicit Holder(const QString &file)
    {
        fb::releaseIdleAttachments();
        p.start(selfPath(), {QStringLiteral("--hold"), file});
        p.waitForReadyRead(30000);
    }
    void release()
    {
        p.closeWriteChannel();
        p.waitForFinished(30000);
    }
    ~Holder() { release(); }
};

TEST_F(Profile, AFileHeldByAnotherProgramIsSaidSoAtStartAndOnSaveAndNothingIsWritten)
{
    QFile::copy(completeFile(), mainFile(folder()));
    useFolder(folder());
    execSql(QStringLiteral("insert into DEKIGATAHAED (ID,KOJIMEI) values (3,'a')"));
    fb::releaseIdleAttachments();

    Holder holder(mainFile(folder()));
    ASSERT_TRUE(holder.p.readAll().contains("attached"));
    const QString named = QDir::toNativeSeparators(mainFile(folder()));
    {
        // At start: in use, with a retry; ending leaves it alone.
        testsupport::Messages a;
        a.otherwise = msg::Answer::Cancel;
        a.install();
        EXPECT_FALSE(CheckDataAtStart([] { return false; }));
        ASSERT_EQ(a.all.size(), 1);
        EXPECT_TRUE(a.all[0].text.contains(named));
        EXPECT_TRUE(a.all[0].text.contains(QStringLiteral("他のプログラムが使用中")));
        EXPECT_TRUE(a.all[0].text.contains(QStringLiteral("もう一度")));
    }
    InstallInUseQuestion();
    {
        // On save: asked; declined: an error already said, nothing written.
        testsupport::Messages a;
        a.otherwise = msg::Answer::Cancel;
        a.install();
        try {
            fb::DbOperation op(mainFile(folder()));
            ADD_FAILURE() << "attached a file held by another process";
        } catch (const fb::DbError &e) {
            EXPECT_EQ(e.kind(), fb::ErrorKind::InUse);
            EXPECT_TRUE(e.reported());
        }
        ASSERT_EQ(a.all.size(), 1);
        EXPECT_TRUE(a.all[0].text.contains(named));
        EXPECT_EQ(a.all[0].buttons, msg::Buttons::OkCancel);
    }
    {
        // Retried after the other program let go: the row goes in.
        testsupport::Messages a;
        a.otherwise = msg::Answer::Ok;
        a.onMessage = [&](const msg::Message &) { holder.release(); };
        a.install();
        execSql(QStringLiteral("insert into DEKIGATAHAED (ID,KOJIMEI) values (4,'b')"));
        EXPECT_EQ(a.all.size(), 1);
    }
    fb::setInUseHandler({});
    EXPECT_EQ(countOf(QStringLiteral("select count(*) as N from DEKIGATAHAED")), 2);
    fb::releaseIdleAttachments();
}

// The summary's extraction attaches beside progress beats, on a thread of
// its own, where no question can be shown: a file another program holds
// fails the action with the in-use message on the application's thread at
// once, never a retry nobody sees. Should it retry, the other program lets
// go after a few seconds, so the test fails instead of hanging.
TEST_F(Profile, AFileHeldByAnotherProgramFailsAnAttachmentBesideBeatsWithItsMessage)
{
    QFile::copy(completeFile(), mainFile(folder()));
    useFolder(folder());
    Holder holder(mainFile(folder()));
    ASSERT_TRUE(holder.p.readAll().contains("attached"));
    InstallInUseQuestion();
    testsupport::Messages a;
    a.otherwise = msg::Answer::Ok;  // もう一度 when asked
    a.install();
    QElapsedTimer took;
    took.start();
    bool letGo = false;
    const progress::Report report = [&](qint64, qint64) {
        if (!letGo && took.elapsed() > 5000) {
            letGo = true;
            holder.release();
        }
        return true;
    };
    EXPECT_FALSE(useraction::run(QStringLiteral("抽出"), [&] {
        summary::ExtractSummaryRows(mainFile(folder()), QStringLiteral("工事"), report);
    }));
    EXPECT_FALSE(letGo) << took.elapsed() << " ms";
    ASSERT_EQ(a.all.size(), 1) << a.texts().join(u'\n').toStdString();
    EXPECT_EQ(a.all[0].buttons, msg::Buttons::Ok);
    EXPECT_TRUE(a.all[0].text.contains(QStringLiteral("「抽出」を実行できませんでした。")));
    EXPECT_TRUE(a.all[0].text.contains(QDir::toNativeSeparators(mainFile(folder()))));
    EXPECT_TRUE(a.all[0].text.contains(QStringLiteral("他のプログラムが使用中")));
    fb::setInUseHandler({});
    fb::releaseIdleAttachments();
}

// ------------------------------------------------------ the engine's lock folder

// The engine's files in a lock folder, each held open to tell afterwards
// whether it is still there under its name.
class EngineFiles {
public:
    explicit EngineFiles(const QString &folder) : m_folder(folder)
    {
        for (const QString &name : QDir(folder).entryList({QStringLiteral("fb*")}, QDir::Files | QDir::System))
            m_fds.insert(name, ::open(QFile::encodeName(QDir(folder).filePath(name)).constData(), O_RDONLY | O_CLOEXEC));
    }
    ~EngineFiles()
    {
        for (const int fd : std::as_const(m_fds))
            if (fd >= 0)
                ::close(fd);
    }
    QStringList names() const { return m_fds.keys(); }
    // Those still there under their names.
    QStringList kept() const
    {
        QStringList kept;
        for (auto it = m_fds.cbegin(); it != m_fds.cend(); ++it) {
            struct stat held {}, now {};
            if (it.value() >= 0 && ::fstat(it.value(), &held) == 0
                && ::stat(QFile::encodeName(QDir(m_folder).filePath(it.key())).constData(), &now) == 0
                && held.st_ino == now.st_ino)
                kept << it.key();
        }
        return kept;
    }

private:
    QString m_folder;
    QMap<QString, int> m_fds;
};

// Leaves the engine's shared trace storage in folder as a program killed
// inside it leaves it while something else still has the file open (a child
// it started inherits its descriptors): the storage's mutex (process-shared,
// 16 bytes in: lock word, count, owner's thread) held by the thread owner,
// which no longer runs, and the file's lock held by this process. Returns the
// descriptor that holds it (-1: no storage there).
int leaveStorageHeld(const QString &folder, qint64 owner)
{
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/fb12_trace")).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const qint32 held[4] = {2, 0, qint32(owner), 1};
    if (::pwrite(fd, held, sizeof held, 16) != ssize_t(sizeof held) || ::flock(fd, LOCK_SH) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// A child process of this program on the lock folder lock.
struct LockFolderChild {
    QProcess p;
    LockFolderChild(const QString &lock, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD_LOCK"), lock);
        p.setProcessEnvironment(env);
        p.start(selfPath(), args);
    }
    ~LockFolderChild()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(10000);
        }
    }
    // Ended within ms (else killed), with what it printed.
    bool endsWithin(int ms)
    {
        if (p.waitForFinished(ms))
            return true;
        p.kill();
        p.waitForFinished(10000);
        return false;
    }
};

// A lock folder, and two database files for the programs on it.
struct LockFolder : ::testing::Test {
    QTemporaryDir lock, data;
    const QString first = testsupport::makeEmptyDatabase(data.filePath(QStringLiteral("first.FDB")));
    const QString second = testsupport::makeEmptyDatabase(data.filePath(QStringLiteral("second.FDB")));

    // A program attached to the first file until its input closes (null
    // when it did not attach).
    std::unique_ptr<LockFolderChild> holdFirst()
    {
        auto holder = std::make_unique<LockFolderChild>(lock.path(), QStringList{QStringLiteral("--hold"), first});
        if (!holder->p.waitForReadyRead(30000))
            return nullptr;
        return holder;
    }
    // The program's start on the folder, waiting at most limitMs for the
    // engine, then attaching the second file.
    std::unique_ptr<LockFolderChild> start(int limitMs)
    {
        return std::make_unique<LockFolderChild>(
            lock.path(), QStringList{QStringLiteral("--start"), second, QString::number(limitMs)});
    }
};

// A folder of engine lock files that a killed program left with its trace
// storage held, on which every start of the engine waits for ever: with no
// program of ours alive on it, the start clears the engine's files there
// first and opens at once.
TEST_F(LockFolder, StaleFilesAreClearedAndTheStartOpens)
{
    qint64 killed = 0;
    {
        const std::unique_ptr<LockFolderChild> holder = holdFirst();
        ASSERT_TRUE(holder);
        killed = holder->p.processId();
        ::kill(pid_t(killed), SIGKILL);
        ASSERT_TRUE(holder->p.waitForFinished(10000));
    }
    const EngineFiles left(lock.path());
    const int storage = leaveStorageHeld(lock.path(), killed);
    ASSERT_GE(storage, 0) << left.names().join(' ').toStdString();

    const std::unique_ptr<LockFolderChild> next = start(60000);
    EXPECT_TRUE(next->endsWithin(20000)) << "the start waits on the lock folder";
    EXPECT_EQ(next->p.exitCode(), 0);
    EXPECT_EQ(next->p.readAllStandardOutput(), "attached\n");
    EXPECT_EQ(left.kept(), QStringList());
    ::close(storage);
}

// The engine's start begun before the main window is built goes on while
// the program does other work (here: looks for the engine's files in the
// lock folder, without asking the engine), and the start then finds it up.
TEST_F(LockFolder, TheEngineStartsWhileTheProgramDoesOtherWork)
{
    LockFolderChild next(lock.path(), {QStringLiteral("--begin"), second});
    ASSERT_TRUE(next.endsWithin(30000));
    EXPECT_EQ(next.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(next.p.exitCode(), 0);
    EXPECT_EQ(next.p.readAllStandardOutput(), "up before the wait\nattached\n");
}

// A first program alive on the folder keeps it: a second start leaves the
// engine's files there, and both work.
TEST_F(LockFolder, ALiveFirstProgramKeepsItsFiles)
{
    const std::unique_ptr<LockFolderChild> holder = holdFirst();
    ASSERT_TRUE(holder);
    const EngineFiles before(lock.path());
    ASSERT_TRUE(before.names().contains(QStringLiteral("fb12_trace"))) << before.names().join(' ').toStdString();

    const std::unique_ptr<LockFolderChild> next = start(60000);
    ASSERT_TRUE(next->endsWithin(30000));
    EXPECT_EQ(next->p.exitCode(), 0);
    EXPECT_EQ(next->p.readAllStandardOutput(), "attached\n");
    EXPECT_EQ(before.kept(), before.names());

    holder->p.closeWriteChannel();
    ASSERT_TRUE(holder->endsWithin(30000));
    EXPECT_EQ(holder->p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(holder->p.exitCode(), 0);
}

// A first program alive on the folder whose engine is stuck in its trace
// storage: a second start leaves the folder alone, waits for the engine a
// bounded time, then says so with the folder and ends.
TEST_F(LockFolder, AStartTheEngineDoesNotAnswerIsSaidAndEnds)
{
    const std::unique_ptr<LockFolderChild> holder = holdFirst();
    ASSERT_TRUE(holder);
    const int storage = leaveStorageHeld(lock.path(), 4194303);
    ASSERT_GE(storage, 0);
    const EngineFiles before(lock.path());

    QElapsedTimer t;
    t.start();
    const std::unique_ptr<LockFolderChild> next = start(2000);
    EXPECT_TRUE(next->endsWithin(12000)) << "still waiting";
    EXPECT_GE(t.elapsed(), 2000);
    EXPECT_EQ(next->p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(next->p.exitCode(), 1);
    const QString said = QString::fromUtf8(next->p.readAllStandardOutput());
    EXPECT_TRUE(said.startsWith(QStringLiteral("データベースのエンジンが応答しません（2 秒待ちました）。"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(lock.path()))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("attached")));
    EXPECT_EQ(before.kept(), before.names());
    ::close(storage);
}

// Another Firebird program on the lock folder: isql-fb attached to its own
// file, reading statements until its input closes.
struct Peer {
    QProcess p;
    QString file;
    // Started and attached, with its lock storage open (false: not within 30 s).
    bool start(const QString &isql, const QString &lock, const QString &peerFile)
    {
        file = peerFile;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD_LOCK"), lock);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(isql, {QStringLiteral("-q"), file});
        p.write("select 'up' from rdb$database;\n");
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 30000 && p.state() != QProcess::NotRunning) {
            if (openIn(QFileInfo(file).absolutePath()).contains(QFileInfo(file).fileName())
                && !openIn(lock).filter(QStringLiteral("fb_lock_")).isEmpty())
                return true;
            QThread::msleep(20);
        }
        return false;
    }
    ~Peer()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(10000);
        }
    }
    // The names of the files in folder it has open.
    QStringList openIn(const QString &folder) const
    {
        QStringList names;
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(p.processId()));
        for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            const QFileInfo target(fd.symLinkTarget());
            if (target.absolutePath() == canonical)
                names << target.fileName();
        }
        names.sort();
        return names;
    }
};

// A Firebird program alive on the folder that is not this one (no copy of
// this program is): a start clears the files a killed program left, keeps
// every file the live one uses, and the live one goes on writing and ends
// well.
TEST_F(LockFolder, AnotherLiveFirebirdProgramKeepsItsFiles)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        GTEST_SKIP() << "isql-fb not installed";
    struct Case {
        const char *name;
        bool killedBefore;  // a program on the first file was killed first
        bool strayHolds;    // and a descriptor of this process holds its lock storage
    };
    const Case cases[] = {
        {"the live program alone", false, false},
        {"beside the files a killed program left", true, false},
        {"beside a killed program's storage still held open", true, true},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QStringList left;
        if (c.killedBefore) {
            const std::unique_ptr<LockFolderChild> holder = std::make_unique<LockFolderChild>(
                folder.path(), QStringList{QStringLiteral("--hold"), first});
            ASSERT_TRUE(holder->p.waitForReadyRead(30000));
            ::kill(pid_t(holder->p.processId()), SIGKILL);
            ASSERT_TRUE(holder->p.waitForFinished(10000));
            left = EngineFiles(folder.path()).names();
            ASSERT_TRUE(left.contains(QStringLiteral("fb12_trace"))) << left.join(' ').toStdString();
        }
        int stray = -1;
        if (c.strayHolds) {
            const QStringList storage = left.filter(QStringLiteral("fb_lock_"));
            ASSERT_EQ(storage.size(), 1) << left.join(' ').toStdString();
            stray = ::open(QFile::encodeName(QDir(folder.path()).filePath(storage[0])).constData(), O_RDWR | O_CLOEXEC);
            ASSERT_GE(stray, 0);
            ASSERT_EQ(::flock(stray, LOCK_SH), 0);
        }
        Peer peer;
        const QString peerFile =
            testsupport::makeEmptyDatabase(data.filePath(QStringLiteral("peer%1.FDB").arg(++round)));
        ASSERT_TRUE(peer.start(isql, folder.path(), peerFile)) << peer.p.readAll().toStdString();
        const QStringList used = peer.openIn(folder.path());
        ASSERT_TRUE(used.contains(QStringLiteral("fb12_trace"))) << used.join(' ').toStdString();
        const EngineFiles before(folder.path());

        const std::unique_ptr<LockFolderChild> next = std::make_unique<LockFolderChild>(
            folder.path(), QStringList{QStringLiteral("--start"), second, QStringLiteral("60000")});
        ASSERT_TRUE(next->endsWithin(30000));
        EXPECT_EQ(next->p.exitCode(), 0);
        EXPECT_EQ(next->p.readAllStandardOutput(), "attached\n");

        const QStringList kept = before.kept();
        for (const QString &name : used)
            EXPECT_TRUE(kept.contains(name)) << name.toStdString() << " of the live program is gone";
        // The killed program's storage the live one does not use is gone.
        for (const QString &name : left) {
            if (!used.contains(name) && name != QStringLiteral("fb_init")
                && !name.startsWith(QStringLiteral("fb_trace_"))) {
                EXPECT_FALSE(kept.contains(name)) << name.toStdString() << " of the killed program is kept";
            }
        }

        peer.p.write("create table T (A integer);\ncommit;\ninsert into T values (7);\ncommit;\n"
                     "select 'again' || A from T;\n");
        peer.p.closeWriteChannel();
        ASSERT_TRUE(peer.p.waitForFinished(30000));
        const QString said = QString::fromUtf8(peer.p.readAll());
        EXPECT_EQ(peer.p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(peer.p.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("again7"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("failed"), Qt::CaseInsensitive)) << said.toStdString();
        if (stray >= 0)
            ::close(stray);
    }
}

// ------------------------------------------------------------- the program

#ifdef VERDANO_BIN
// The program as a child on a prepared profile; SIGTERM once it is up.
struct ProgramRun {
    QProcess p;
    QTemporaryDir home;
    QString lockFolder;  // FIREBIRD_LOCK, when set
    QString display;     // an X server to show the windows on (else none)
    QString pathFirst;   // a folder searched for programs before PATH
    void start(const QString &ini)
    {
        QDir().mkpath(home.filePath(QStringLiteral("config/verdano")));
        writeBytes(home.filePath(QStringLiteral("config/verdano/verdano.ini")), ini.toUtf8());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), display.isEmpty() ? QStringLiteral("offscreen") : QStringLiteral("xcb"));
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        if (!lockFolder.isEmpty())
            env.insert(QStringLiteral("FIREBIRD_LOCK"), lockFolder);
        if (!pathFirst.isEmpty())
            env.insert(QStringLiteral("PATH"), pathFirst + u':' + env.value(QStringLiteral("PATH")));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(VERDANO_BIN), {});
        ASSERT_TRUE(p.waitForStarted(10000));
    }
    // Up: it has attached its file (empty: a fixed wait) and settled.
    void waitUntilUp(const QString &file)
    {
        if (file.isEmpty()) {
            QThread::msleep(3000);
            return;
        }
        QElapsedTimer t;
        t.start();
        const QString canonical = QFileInfo(file).canonicalFilePath();
        bool seen = false;
        while (!seen && t.elapsed() < 20000) {
            const QDir fds(QStringLiteral("/proc/%1/fd").arg(p.processId()));
            for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
                if (fd.symLinkTarget() == canonical)
                    seen = true;
            QThread::msleep(20);
        }
        ASSERT_TRUE(seen) << "the program never opened its file";
        QThread::msleep(1500);
    }
};

TEST_F(Profile, QuitSignalsEndTheProgramInOrderAndTheFileKeepsTheSavedSheet)
{
    QFile::copy(completeFile(), mainFile(folder()));
    useFolder(folder());
    execSql(QStringLiteral("insert into DEKIGATAHAED (ID,KOJIMEI) values (3,'saved')"));
    fb::releaseIdleAttachments();
    const QString base = QStringLiteral("[General]\nqx71passdata=%1\nDekigata5Ver=%2\n")
                             .arg(folder(), QStringLiteral(VERDANO_VERSION_TEXT));
    struct Case {
        const char *name;
        int signal;
        QString ini;
    };
    const Case cases[] = {
        {"SIGTERM at the main window", SIGTERM, base + QStringLiteral("qx71backpassdata=%1\n").arg(folder())},
        {"SIGINT at the main window", SIGINT, base + QStringLiteral("qx71backpassdata=%1\n").arg(folder())},
        {"SIGHUP at the main window", SIGHUP, base + QStringLiteral("qx71backpassdata=%1\n").arg(folder())},
        // The data folder is gone: a message box is open at start.
        {"SIGTERM at a start-up message", SIGTERM,
         QStringLiteral("[General]\nqx71passdata=%1/gone\n").arg(folder())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun run;
        run.start(c.ini);
        run.waitUntilUp(c.ini.contains(QStringLiteral("/gone")) ? QString() : mainFile(folder()));
        QElapsedTimer t;
        t.start();
        ::kill(pid_t(run.p.processId()), c.signal);
        ASSERT_TRUE(run.p.waitForFinished(5000)) << "still running 5 s after the signal";
        EXPECT_EQ(run.p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.p.exitCode(), 0);
        // The file attaches (nobody holds it) and holds the saved sheet.
        EXPECT_EQ(dbfiles::CheckMainFile(folder()).problem, dbfiles::Problem::None);
        EXPECT_EQ(countOf(QStringLiteral("select count(*) as N from DEKIGATAHAED where KOJIMEI = :A"),
                          QStringLiteral("saved")),
                  1);
        fb::releaseIdleAttachments();
    }
}

// A file as the program left it at its end is checked at the next start
// without its private copy (no temporary folder is needed) and without being
// touched; one written or replaced since is checked in full again.
TEST_F(Profile, AFileAsTheProgramLeftItIsCheckedWithoutACopy)
{
    QFile::copy(completeFile(), mainFile(folder()));
    QFile::setPermissions(mainFile(folder()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    fb::releaseIdleAttachments();
    const QString ini = QStringLiteral("[General]\nqx71passdata=%1\nqx71backpassdata=%1\nDekigata5Ver=%2\n")
                            .arg(folder(), QStringLiteral(VERDANO_VERSION_TEXT));
    ProgramRun run;
    run.lockFolder = fb::engineLockFolder();
    run.start(ini);
    run.waitUntilUp(mainFile(folder()));
    ::kill(pid_t(run.p.processId()), SIGTERM);
    ASSERT_TRUE(run.p.waitForFinished(10000));
    ASSERT_EQ(run.p.exitCode(), 0);
    QCoreApplication::setApplicationVersion(QStringLiteral(VERDANO_VERSION_TEXT));  // the program's
    const auto noVersion = qScopeGuard([] { QCoreApplication::setApplicationVersion(QString()); });

    // A file where the temporary folder should be: no copy can be made.
    writeBytes(folder() + QStringLiteral("/not-a-folder"), "x");
    std::optional<testsupport::TmpDirSet> noTemp(std::in_place, folder() + QStringLiteral("/not-a-folder"));
    const std::string left = sha256(fileBytes(mainFile(folder())));
    EXPECT_EQ(dbfiles::CheckMainFile(folder()).problem, dbfiles::Problem::None);
    EXPECT_EQ(dbfiles::CheckMainFile(folder()).problem, dbfiles::Problem::None) << "checked again alike";
    EXPECT_EQ(sha256(fileBytes(mainFile(folder()))), left);

    // Left by another version of the program: checked in full.
    const QString file = mainFile(folder());
    QCoreApplication::setApplicationVersion(QStringLiteral("0.0.0.1"));
    EXPECT_EQ(dbfiles::MainFileAsLeft(folder()), QString());
    EXPECT_FALSE(dbfiles::WholeAsLeftAtStart(file));
    QCoreApplication::setApplicationVersion(QStringLiteral(VERDANO_VERSION_TEXT));

    // Found so before anything of the start attaches it, the file's check
    // takes that answer once, though the start has attached it meanwhile;
    // its tables and indexes count as whole until the start's checks end.
    EXPECT_EQ(dbfiles::MainFileAsLeft(folder()), QDir::cleanPath(file));
    EXPECT_TRUE(dbfiles::WholeAsLeftAtStart(file));
    useFolder(folder());
    EXPECT_EQ(countOf(QStringLiteral("select count(*) as N from DEKIGATAHAED")), 0);
    EXPECT_EQ(dbfiles::CheckMainFile(folder()).problem, dbfiles::Problem::None);
    EXPECT_EQ(dbfiles::CheckMainFile(folder()).problem, dbfiles::Problem::FileOther) << "once";
    dbfiles::EndStartChecks();
    EXPECT_FALSE(dbfiles::WholeAsLeftAtStart(file));
    fb::releaseIdleAttachments();

    // Changed since: the full check needs its copy, which it cannot make here.
    const std::function<void()> changes[] = {
        [&] {  // the same bytes written again
            const QByteArray bytes = fileBytes(file);
            QThread::msleep(20);
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.write(bytes.left(1));
        },
        [&] {  // replaced by a copy of itself
            const QString copy = folder() + QStringLiteral("/copy.fdb");
            QFile::copy(file, copy);
            ASSERT_EQ(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);
        },
    };
    for (const auto &change : changes) {
        change();
        EXPECT_EQ(dbfiles::MainFileAsLeft(folder()), QString());
        const dbfiles::Finding f = dbfiles::CheckMainFile(folder());
        EXPECT_EQ(f.problem, dbfiles::Problem::FileOther);
        EXPECT_TRUE(f.detail.contains(QStringLiteral("一時フォルダーを作成できません"))) << f.detail.toStdString();
    }
    noTemp.reset();
    EXPECT_EQ(dbfiles::CheckMainFile(folder()).problem, dbfiles::Problem::None);
    fb::releaseIdleAttachments();
}

// The end notes the file only when the start found or made every lookup
// index in it: a start that could not make one checks it in full next time.
TEST_F(Profile, AFileIsNotedAsLeftOnlyWithItsIndexesWhole)
{
    QCoreApplication::setApplicationVersion(QStringLiteral(VERDANO_VERSION_TEXT));
    const auto noVersion = qScopeGuard([] { QCoreApplication::setApplicationVersion(QString()); });
    QFile::copy(completeFile(), mainFile(folder()));
    QFile::setPermissions(mainFile(folder()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString file = QDir::cleanPath(mainFile(folder()));
    ASSERT_EQ(dbfiles::CheckMainFile(folder()).problem, dbfiles::Problem::None);
    fb::releaseIdleAttachments();

    dbfiles::NoteMainFileLeft(folder());
    EXPECT_EQ(dbfiles::MainFileAsLeft(folder()), QString()) << "indexes not known whole";
    dbfiles::NoteIndexesWhole(file);
    dbfiles::NoteMainFileLeft(folder());
    EXPECT_EQ(dbfiles::MainFileAsLeft(folder()), file);
    dbfiles::EndStartChecks();

    // A freeze that could not be ended waits for the next start's merge.
    const QString note = QDir(fb::engineLockFolder()).filePath(QStringLiteral("verdano-left-%1").arg(::geteuid()));
    ASSERT_TRUE(QFile::remove(note));
    fb::setCopyFaultHook([](fb::CopyStep step) {
        if (step == fb::CopyStep::Thaw) throw fb::DbError(QStringLiteral("thaw refused"));
    });
    EXPECT_THROW(fb::copyDatabase(file, folder() + QStringLiteral("/copy.fdb")), fb::DbError);
    fb::setCopyFaultHook({});
    fb::releaseIdleAttachments();
    ASSERT_TRUE(fb::thawPending(file));
    dbfiles::NoteMainFileLeft(folder());
    EXPECT_FALSE(QFile::exists(note));
    fb::endPendingBackups();
    fb::releaseIdleAttachments();
    EXPECT_FALSE(fb::thawPending(file));
}

// A quit signal while the start waits for an engine that does not answer (a
// first program alive on its lock folder, stuck in its trace storage) ends
// the program at once.
TEST_F(LockFolder, AQuitSignalEndsTheProgramWaitingForTheEngine)
{
    const std::unique_ptr<LockFolderChild> holder = holdFirst();
    ASSERT_TRUE(holder);
    const int storage = leaveStorageHeld(lock.path(), 4194303);
    ASSERT_GE(storage, 0);
    ProgramRun run;
    run.lockFolder = lock.path();
    run.start(QStringLiteral("[General]\nqx71passdata=%1\nqx71backpassdata=%1\nDekigata5Ver=%2\n")
                  .arg(data.path(), QStringLiteral(VERDANO_VERSION_TEXT)));
    QThread::msleep(1500);
    ::kill(pid_t(run.p.processId()), SIGTERM);
    const bool ended = run.p.waitForFinished(5000);
    if (!ended)
        run.p.kill();
    EXPECT_TRUE(ended) << "still running 5 s after the signal";
    EXPECT_EQ(run.p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.p.exitCode(), 0);
    run.p.waitForFinished(10000);
    ::close(storage);
}

// A quit signal while a start question is open answers it キャンセル: the
// program ends, nothing is set aside, nothing is created.
TEST_F(Profile, QuitSignalAtAStartQuestionTakesNoBranchOfIt)
{
    struct Case {
        const char *name;
        std::function<void(const QString &file)> make;
        bool held;  // another process holds the file
    };
    const Case cases[] = {
        {"damaged file",
         [](const QString &file) {
             QByteArray b;
             for (int i = 0; i < 70000; ++i)
                 b.append(char((i * 7919 + 13) % 251));
             writeBytes(file, b);
         },
         false},
        {"file in use", [](const QString &file) { QFile::copy(completeFile(), file); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = mainFile(dir.path());
        c.make(file);
        const QByteArray before = fileBytes(file);
        std::unique_ptr<Holder> holder;
        if (c.held)
            holder = std::make_unique<Holder>(file);
        ProgramRun run;
        run.start(QStringLiteral("[General]\nqx71passdata=%1\nqx71backpassdata=%1\nDekigata5Ver=%2\n")
                      .arg(dir.path(), QStringLiteral(VERDANO_VERSION_TEXT)));
        run.waitUntilUp(QString());
        ::kill(pid_t(run.p.processId()), SIGTERM);
        ASSERT_TRUE(run.p.waitForFinished(5000)) << "still running 5 s after the signal";
        EXPECT_EQ(run.p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.p.exitCode(), 0);
        holder.reset();
        if (c.held)
            EXPECT_EQ(userTables(file).size(), 99);  // attaching moves its header: compare the tables
        else
            EXPECT_EQ(fileBytes(file), before);
        fb::releaseIdleAttachments();
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"QX71.FDB"});
    }
}

// An X server of the test's own (Xvfb), ended with the test program, and
// the titles of the windows it shows.
class OwnXServer {
public:
    ~OwnXServer()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // ":N", empty when Xvfb did not start.
    QString display()
    {
        if (m_pid == 0)
            start();
        return m_display;
    }
    // The titles of the windows shown (mapped) now.
    QStringList shownTitles()
    {
        QStringList titles;
        if (!m_connection)
            return titles;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr), &std::free);
        if (!tree)
            return titles;
        const xcb_window_t *children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, children[i]),
                                                nullptr),
                &std::free);
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> name(
                xcb_get_property_reply(m_connection,
                                       xcb_get_property(m_connection, 0, children[i], m_name, m_utf8, 0, 1024),
                                       nullptr),
                &std::free);
            if (name)
                titles << QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(name.get())),
                                            xcb_get_property_value_length(name.get()));
        }
        return titles;
    }

private:
    void start()
    {
        std::string number;
        m_pid = testsupport::startXvfb(number);
        if (number.empty())
            return;
        m_display = QStringLiteral(":") + QString::fromStdString(number);
        m_connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
            m_display.clear();
            return;
        }
        auto atom = [this](const char *name) {
            std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
                xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
                                      nullptr),
                &std::free);
            return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        };
        m_name = atom("_NET_WM_NAME");
        m_utf8 = atom("UTF8_STRING");
    }

    pid_t m_pid = 0;
    QString m_display;
    xcb_connection_t *m_connection = nullptr;
    xcb_atom_t m_name = XCB_ATOM_NONE, m_utf8 = XCB_ATOM_NONE;
};

// Lines of an older file: enough that the engine takes a while over an index
// on them (a few seconds).
constexpr int kOlderLines = 400000;

// A file of an older version with kOlderLines lines: the lines' index on ID
// alone, none on (ID, LINENO). Made once, at rest.
QString olderLargeFile()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString live = dir.filePath(QStringLiteral("live.FDB"));
        QFile::copy(completeFile(), live);
        QFile::setPermissions(live, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        fb::setForcedWrites(live, false);  // made sooner; the copy below writes at rest
        execSql(QStringLiteral("DROP INDEX IX_DEKIGATALINE_ID_LINENO"), live);
        execSql(QStringLiteral("CREATE INDEX IX_DEKIGATALINE_ID ON DEKIGATALINE (ID)"), live);
        execSql(QStringLiteral("insert into DEKIGATALINE (ID, LINENO, LINE1, LINE2, LINE3) "
                               "with recursive a(N) as (select 0 from rdb$database union all select N + 1 from a where N < 99), "
                               "b(N) as (select 0 from rdb$database union all select N + 1 from b where N < 99), "
                               "c(N) as (select 0 from rdb$database union all select N + 1 from c where N < %1) "
                               "select a.N * 100 + b.N, c.N, 'No.' || c.N, '150', '152' from a cross join b cross join c")
                    .arg(kOlderLines / 10000 - 1),
                live);
        fb::setForcedWrites(live, true);
        const QString atRest = dir.filePath(QStringLiteral("older.FDB"));
        fb::copyDatabase(live, atRest);
        fb::releaseIdleAttachments();
        return atRest;
    }();
    return file;
}

// The lines of a file as a count and a sum over their columns.
QString linesOf(const QString &file)
{
    return testsupport::textsOf(QStringLiteral("select count(*) || ' ' || sum(ID) || ' ' || sum(cast(LINENO as integer)) "
                                               "|| ' ' || count(distinct LINE1) as N from DEKIGATALINE"),
                                QStringLiteral("N"), file)
        .join(u',');
}

// The engine's full check of a file: what it found (empty: nothing).
QString validationOf(const QString &file)
{
    fb::releaseIdleAttachments();
    QProcess gfix;
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), file});
    if (!gfix.waitForFinished(120000) || gfix.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("gfix did not end");
    const QString out = QString::fromLocal8Bit(gfix.readAll()).trimmed();
    return gfix.exitCode() == 0 ? out : QStringLiteral("exit %1: %2").arg(gfix.exitCode()).arg(out);
}

// A program the tests show starts no session bus of its own: D-Bus would
// fork from Qt's bus thread to launch one, and a fork from a threaded
// sanitizer build can hang in the child (no window, no end on SIGTERM).
TEST_F(Profile, AProgramTheTestsShowLaunchesNoSessionBus)
{
    static OwnXServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    QTemporaryDir bin;
    const QString launched = bin.filePath(QStringLiteral("launched"));
    writeBytes(bin.filePath(QStringLiteral("dbus-launch")),
               QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\nexit 1\n").arg(launched).toUtf8());
    QFile::setPermissions(bin.filePath(QStringLiteral("dbus-launch")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QFile::copy(completeFile(), mainFile(folder()));
    ProgramRun run;
    run.display = x.display();
    run.pathFirst = bin.path();
    run.start(QStringLiteral("[General]\nqx71passdata=%1\nqx71backpassdata=%1\nDekigata5Ver=%2\n")
                  .arg(folder(), QStringLiteral(VERDANO_VERSION_TEXT)));
    run.waitUntilUp(mainFile(folder()));
    ::kill(pid_t(run.p.processId()), SIGTERM);
    ASSERT_TRUE(run.p.waitForFinished(10000));
    QFile said(launched);
    EXPECT_FALSE(said.exists()) << (said.open(QIODevice::ReadOnly) ? said.readAll().toStdString() : std::string());
}

// The first start on an older file adds the (ID, LINENO) index under a
// window shown at once that says so; a second start meanwhile says that this
// program is preparing the file; a quit signal ends the start within a
// second, and so does a kill: the file stays whole, without the new index,
// which the next start makes.
TEST_F(Profile, AnOlderFileIsBroughtUpToDateUnderAWindowAndAnEndedStartLeavesItWhole)
{
    static OwnXServer x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    const QString older = olderLargeFile();
    const QString lines = linesOf(older);
    ASSERT_EQ(lines.section(u' ', 0, 0), QString::number(kOlderLines));
    const QString caption = QStringLiteral("データベースの準備");
    struct Case {
        const char *name;
        int signal;
        bool secondStart;  // a second start before the signal
    };
    const Case cases[] = {
        {"SIGTERM as the window shows", SIGTERM, false},
        {"a second start, then SIGTERM", SIGTERM, true},
        {"SIGKILL as the window shows", SIGKILL, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = mainFile(dir.path());
        ASSERT_TRUE(QFile::copy(older, file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ProgramRun run;
        run.display = x.display();
        QElapsedTimer sinceStart;
        sinceStart.start();
        run.start(QStringLiteral("[General]\nqx71passdata=%1\nqx71backpassdata=%1\nDekigata5Ver=%2\n")
                      .arg(dir.path(), QStringLiteral(VERDANO_VERSION_TEXT)));
        QStringList shown;
        while (!shown.contains(caption) && sinceStart.elapsed() < 30000 && run.p.state() == QProcess::Running) {
            QThread::msleep(20);
            shown = x.shownTitles();
        }
        const qint64 windowAt = sinceStart.elapsed();
        EXPECT_TRUE(shown.contains(caption)) << shown.join(u'|').toStdString();
        EXPECT_LE(windowAt, 2000) << "no window for " << windowAt << " ms";
        if (c.secondStart) {
            QProcess second;
            second.start(selfPath(), {QStringLiteral("--check"), dir.path()});
            ASSERT_TRUE(second.waitForFinished(60000));
            const QString said = QString::fromUtf8(second.readAllStandardOutput());
            EXPECT_TRUE(said.contains(QStringLiteral("このプログラムが")) && said.contains(QDir::toNativeSeparators(file)))
                << said.toStdString();
            EXPECT_FALSE(said.contains(QStringLiteral("他のプログラム"))) << said.toStdString();
            EXPECT_TRUE(said.endsWith(QStringLiteral("ended\n"))) << said.toStdString();
        }
        ASSERT_EQ(run.p.state(), QProcess::Running) << "the index was made before the signal";
        QElapsedTimer sinceSignal;
        sinceSignal.start();
        ::kill(pid_t(run.p.processId()), c.signal);
        const bool ended = run.p.waitForFinished(30000);
        const qint64 endedAfter = sinceSignal.elapsed();
        ASSERT_TRUE(ended);
        if (c.signal == SIGTERM) {
            EXPECT_LE(endedAfter, 1000) << "ended " << endedAfter << " ms after the signal";
            EXPECT_EQ(run.p.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(run.p.exitCode(), 0);
        }
        EXPECT_EQ(validationOf(file), QString());
        EXPECT_EQ(linesOf(file), lines);
        useFolder(dir.path());
        EXPECT_EQ(TdekiDm::MissingIndexes(), QStringList{QStringLiteral("IX_DEKIGATALINE_ID_LINENO")});

        // The next start makes it, in place of the index on ID alone.
        testsupport::Messages a;
        a.otherwise = msg::Answer::Cancel;
        a.install();
        EXPECT_TRUE(CheckDataAtStart([] { return false; }));
        EXPECT_TRUE(a.all.isEmpty());
        EXPECT_TRUE(TdekiDm::MissingIndexes().isEmpty());
        EXPECT_EQ(testsupport::textsOf(QStringLiteral("select trim(rdb$index_name) as N from rdb$indices "
                                                      "where rdb$relation_name = 'DEKIGATALINE'"),
                                       QStringLiteral("N")),
                  QStringList{QStringLiteral("IX_DEKIGATALINE_ID_LINENO")});
    }
}
#endif

}  // namespace

// The tests start this program as the child processes above; they run
// under a home of their own.
// Child: the program's start of the engine in the lock folder that
// FIREBIRD_LOCK names, waiting at most limitMs, then an attachment of file;
// prints each message the start shows, then "attached".
static int childStart(const QString &file, int limitMs)
{
    quitsignals::install();
    testsupport::Messages said;
    said.onMessage = [](const msg::Message &m) {
        std::printf("%s\n", m.text.toUtf8().constData());
        std::fflush(stdout);
    };
    said.install();
    StartEngineAtStart(std::chrono::milliseconds(limitMs));
    testsupport::countOf(QStringLiteral("select count(*) as N from RDB$DATABASE"), QString(), file);
    std::printf("attached\n");
    std::fflush(stdout);
    return 0;
}

// Child: the engine's start begun, the engine's files looked for in the lock
// folder (at most 10 s), then the program's start and an attachment of file.
static int childBegin(const QString &file)
{
    quitsignals::install();
    fb::beginEngineStart();
    const QDir lock(qEnvironmentVariable("FIREBIRD_LOCK"));
    QElapsedTimer t;
    t.start();
    bool up = false;
    while (!up && t.elapsed() < 10000) {
        up = !lock.entryList({QStringLiteral("fb*")}, QDir::Files | QDir::System).isEmpty();
        QThread::msleep(5);
    }
    std::printf("%s\n", up ? "up before the wait" : "not up");
    std::fflush(stdout);
    return childStart(file, 20000);
}

// Child: the start's check of the data folder folder, as a second start of
// the program makes it; prints each message, then "ended" (the messages are
// answered キャンセル).
static int childCheck(const QString &folder)
{
    TempSettings settings;
    WriteRegString(QStringLiteral("qx71passdata"), folder);
    testsupport::Messages said;
    said.otherwise = msg::Answer::Cancel;
    said.onMessage = [](const msg::Message &m) {
        std::printf("%s\n", m.text.toUtf8().constData());
        std::fflush(stdout);
    };
    said.install();
    CheckDataAtStart([] { return false; });
    std::printf("ended\n");
    std::fflush(stdout);
    return 0;
}

static testsupport::TestStart startupTestStart()
{
    testsupport::TestStart start;
    start.app = testsupport::AppKind::Core;
    start.child = [](int argc, char **argv) -> std::optional<int> {
        const bool create = argc == 4 && QByteArray(argv[1]) == "--create";
        const bool hold = argc == 3 && QByteArray(argv[1]) == "--hold";
        const bool engine = argc == 4 && QByteArray(argv[1]) == "--start";
        const bool begin = argc == 3 && QByteArray(argv[1]) == "--begin";
        const bool check = argc == 3 && QByteArray(argv[1]) == "--check";
        if (!create && !hold && !engine && !begin && !check)
            return std::nullopt;
        QCoreApplication app(argc, argv);
        if (begin)
            return childBegin(QString::fromLocal8Bit(argv[2]));
        if (check)
            return childCheck(QString::fromLocal8Bit(argv[2]));
        if (engine)
            return childStart(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
        if (create)
            return childCreate(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
        return testsupport::holdAttached(QString::fromLocal8Bit(argv[2]));
    };
    start.afterApp = [] {
        static QTemporaryDir home;
        qputenv("HOME", home.path().toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");
    };
    return start;
}

static const testsupport::TestProgram program(startupTestStart());
