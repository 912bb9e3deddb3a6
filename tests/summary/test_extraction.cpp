// Summary and maker-list extraction from stored sheets in real database
// files, and 検索2 from a second file.
#include "summary_fixture.h"
#include "TestMain.h"
#include "UnitFactor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace sumtest;
using summary::MakerRow;
using summary::SummaryRow;

using ExtractionTest = SummaryFixture;

const char *const kKilledSearchArg = "--second-search-killed";

// Child: 検索2 of the job from folder, killed at the first progress of the
// stage named ("copy", "extraction"; "none": never). Exit code 0 when the
// job's rows came.
int runKilledSecondSearch(const QString &folder, const QString &stage)
{
    setSettingsFile(folder + QStringLiteral("/child.ini"));
    const qint64 size = QFileInfo(folder + QStringLiteral("/QX71.FDB")).size();
    QList<SummaryRow> rows;
    QString problem;
    summary::ExtractSummaryRows2(folder, kJob, rows, &problem, [&](qint64, qint64 total) {
        // The copy reports the bytes of the file, the extraction its sheets.
        if (stage == (total == size ? QLatin1String("copy") : QLatin1String("extraction")))
            ::raise(SIGKILL);
        return true;
    });
    return rows.size() == 5 ? 0 : 1;
}

const QString W = QStringLiteral("～");

// Rows of the fixture job, computed by hand: work-type order 舗装工 (1),
// 路盤工 (2; 下層 before 上層 by name), 区画線工 (3 and 5: once), 側溝工 (no
// master row: last).
const QList<SummaryRow> kSummary = {
    {"舗装工", "", "幅", "", "規格値以上", "m", "0", "-99999999", "99999999", "", "",
     "99999999" + W + "-99999999", "99999999" + W + "-99999999"},
    {"路盤工", "下層路盤", "厚さ", "第1工区", "-2.5" + W + "3", "cm", "3", "3.50", "-2", "0.5", "-2" + W,
     "150.0", "148" + W + "153.5"},
    {"路盤工", "上層路盤", "厚さ", "", "", "mm", "", "-99999999", "99999999", "", "",
     "99999999" + W + "-99999999", "99999999" + W + "-99999999"},
    {"区画線工", "", "高さ", "", "-15" + W + "15.5", "inch", "5", "2", "-3", "-0.2", "", "10" + W + "50",
     "11" + W + "47"},
    {"側溝工", "", "高さ", "第2工区", W + "50", "mm", "5", "5", "-1", "1", "-10" + W + "10",
     "100" + W + "310", "102" + W + "309"},
};

TEST_F(ExtractionTest, SummaryRowsCellByCell)
{
    addJob(GetDbFileName());
    const QList<SummaryRow> rows = summary::ExtractSummaryRows(GetDbFileName(), kJob);
    ASSERT_EQ(rows.size(), kSummary.size());
    for (int k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k], kSummary[k]) << "row " << k;
}

TEST_F(ExtractionTest, MakerRowsCellByCell)
{
    addJob(GetDbFileName());
    const QList<MakerRow> rows = summary::ExtractVerdanoRows(GetDbFileName(), kJob);
    const QList<MakerRow> expected = {
        // No points: averages empty; extremes keep their start values.
        {"舗装工", "幅", "", "mm", "0", "", "", "9999999999", "-99999999999", "規格値以上" + W + "0.001", ""},
        // The remark 999 counts nowhere: (150+150+150)/3, (151+148+153.5)/3.
        {"路盤工", "厚さ", "第1工区", "mm", "3", "150.0", "150.8", "148.0", "153.5", "-2.5" + W + "3", "-2" + W},
        // Decimals text empty: whole numbers in the previous sheet's format.
        {"路盤工", "厚さ", "", "mm", "", "", "", "9999999999.0", "-99999999999.0", "", ""},
        // 149/5 = 29.8 rounds to 30; unknown unit divides by 1000.
        {"区画線工", "高さ", "", "mm", "5", "30", "30", "11", "47", "-0.015" + W + "0.0155", ""},
        // Remark -500 left out; the empty measured cell counts 0 in the sum.
        {"側溝工", "高さ", "第2工区", "mm", "5", "246.00", "225.00", "102.00", "309.00", W + "50", "-10" + W + "10"},
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (int k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k], expected[k]) << "row " << k;
}

TEST(ExtractionRules, TolerancesInTheDifferenceUnit)
{
    struct Case {
        QString lower, upper, unit, summary, maker;
    } cases[] = {
        {"規格値以上", "30", "cm", "規格値以上", "規格値以上～3"},
        {"-20", "", "cm", "-2～", "-2～"},
        {"", "", "cm", "", ""},
        {"", "1", "m", "～0.001", "～0.001"},
        {"-25", "30", "mm", "-25～30", "-25～30"},
        {"-25", "30", "", "-0.025～0.03", "-0.025～0.03"},   // unknown unit: the fallback
        {"abc", "7", "cm", "abc～0.7", "abc～0.7"},     // a side that is no number stays
    };
    for (const Case &c : cases) {
        const double d = UnitFactor(c.unit, false, 1000);
        EXPECT_EQ(summary::SummaryTolerance(c.lower, c.upper, d), c.summary) << c.lower.toStdString();
        EXPECT_EQ(summary::MakerTolerance(c.lower, c.upper, d), c.maker) << c.lower.toStdString();
    }
}

// A unit other than mm, cm, m keeps the divisor of the sheet extracted
// before it, 1000 before the first; the maker list takes 1000 every time.
TEST_F(ExtractionTest, UnknownUnitKeepsThePreviousSheetsDivisor)
{
    const QString file = GetDbFileName();
    const QString job = "単位工事";
    const QStringList units = {"inch", "cm", "", "m", "尺", "mm", "ｍｍ"};
    QStringList summaryTexts, makerTexts;
    for (int i = 0; i < units.size(); ++i) {
        const QString kousyu = QString("工種%1").arg(i);
        addKousyu(file, kousyu, i + 1);
        addSheet(file, i + 1,
                 head(kousyu, "", "厚さ", "", units[i], "-25", "30", "-20", "", "1", "0", "1", "0", "", job),
                 {{"No.1", "", "1", "1", "0", ""}});
    }
    QStringList tolerances, inHouse;
    for (const SummaryRow &r : summary::ExtractSummaryRows(file, job)) {
        tolerances << r.value(4);
        inHouse << r.value(10);
    }
    EXPECT_EQ(tolerances, QStringList({"-0.025" + W + "0.03", "-2.5" + W + "3", "-2.5" + W + "3",
                                       "-0.025" + W + "0.03", "-0.025" + W + "0.03", "-25" + W + "30",
                                       "-25" + W + "30"}));
    EXPECT_EQ(inHouse, QStringList({"-0.02" + W, "-2" + W, "-2" + W, "-0.02" + W, "-0.02" + W, "-20" + W,
                                    "-20" + W}));
    QStringList maker;
    for (const MakerRow &r : summary::ExtractVerdanoRows(file, job))
        maker << r.value(9);
    EXPECT_EQ(maker, QStringList({"-0.025" + W + "0.03", "-2.5" + W + "3", "-0.025" + W + "0.03",
                                  "-0.025" + W + "0.03", "-0.025" + W + "0.03", "-25" + W + "30",
                                  "-0.025" + W + "0.03"}));
}

TEST(ExtractionRules, LargestSmallestAndRanges)
{
    struct Case {
        QStringList texts;
        QString max, min, range;
    } cases[] = {
        {{}, "-99999999", "99999999", "99999999～-99999999"},
        {{"150", "150.0"}, "150.0", "150.0", "150.0"},   // equal: the later text
        {{"12.50", "-3", "\n", ""}, "12.50", "-3", "-3～12.50"},
        {{"abc", "5"}, "5", "abc", "abc～5"},             // no number counts as 0
    };
    for (const Case &c : cases) {
        const summary::MaxMin m = summary::TextMaxMin(c.texts);
        EXPECT_EQ(m.max, c.max);
        EXPECT_EQ(m.min, c.min);
        EXPECT_EQ(summary::RangeText(m), c.range);
    }
    // Remark and unused columns are no values.
    EXPECT_EQ(summary::ValueLines("1", "0", 0), (QList<int>{3}));
    EXPECT_EQ(summary::ValueLines("0", "0", 0), (QList<int>{3, 6, 9}));
    EXPECT_EQ(summary::ValueLines("0", "1", 2), (QList<int>{5, 8, 11, 14, 17}));
}

// Stored cells read as the texts they are: the extraction of odd cell texts
// agrees with TextMaxMin / ComputeMakerValues on the same texts.
TEST_F(ExtractionTest, StoredCellsReadAsTheirTexts)
{
    const QString file = GetDbFileName();
    const QString job = "数値工事";
    const QStringList cases = {"", " ", "-", "1.", ".5", "+3", "-0", "3.50", " 12 ", "\t5", "１２", "－３",
                               "１.５", "1e999", "-1e999", "1234567890123456", "1e3", "abc", "12mm", "0x10",
                               "1,5", "ー", "漢字", "-999.9999", "99999999", "-99999999"};
    for (int k = 0; k < cases.size(); ++k)
        addSheet(file, k + 1,
                 head("路盤工", QString("細目%1").arg(k, 2, 10, QChar('0')), "厚さ", "", "mm", "", "", "", "", "2", "",
                      "1", "0", "3", job),
                 {{"No.1", "", "0.25", "-0.25", "0.25"}, {"No.2", "", cases[k], cases[k], cases[k]}});
    const QList<SummaryRow> rows = summary::ExtractSummaryRows(file, job);
    const QList<MakerRow> maker = summary::ExtractVerdanoRows(file, job);
    ASSERT_EQ(rows.size(), cases.size());
    ASSERT_EQ(maker.size(), cases.size());
    for (int k = 0; k < cases.size(); ++k) {
        const QString &t = cases[k];
        const summary::MaxMin diff = summary::TextMaxMin({"0.25", t});
        EXPECT_EQ(rows[k].value(7), diff.max) << t.toStdString();
        EXPECT_EQ(rows[k].value(8), diff.min) << t.toStdString();
        EXPECT_EQ(rows[k].value(11), summary::RangeText(summary::TextMaxMin({"0.25", t}))) << t.toStdString();
        EXPECT_EQ(rows[k].value(12), summary::RangeText(summary::TextMaxMin({"-0.25", t}))) << t.toStdString();
        int format = -1;
        const summary::MakerValues v = summary::ComputeMakerValues({"0.25", t}, {"-0.25", t}, 2, "3", &format);
        EXPECT_EQ(maker[k].mid(5, 4), QStringList({v.designAverage, v.measuredAverage, v.smallest, v.largest}))
            << t.toStdString();
    }
    // A few by hand: a text that is no number counts 0, one with spaces
    // around reads, full-width digits are no number.
    EXPECT_EQ(rows[17].value(12), "-0.25" + W + "abc");
    EXPECT_EQ(rows[8].value(7), " 12 ");
    EXPECT_EQ(rows[10].value(12), "-0.25" + W + "１２");
}

TEST_F(ExtractionTest, ReadingFillsTheGridFromRowOneAndReportsOverflow)
{
    GridModel g(16, 201);
    summary::MakeAd1(g);
    QList<SummaryRow> rows;
    for (int k = 0; k < 203; ++k)
        rows << kSummary[k % kSummary.size()];
    rows[1][0].clear();  // no work type: its grid row stays empty
    EXPECT_EQ(summary::ToFormFromDeki(g, rows, 1), 3);
    EXPECT_EQ(g.cell(1, 1), "舗装工");
    EXPECT_EQ(g.cell(1, 2), "");
    EXPECT_EQ(g.cell(6, 3), "");
    // Field order into the columns: 7 社内規格 from field 11, 14/15 ranges.
    EXPECT_EQ(g.cell(7, 5), "-10～10");
    EXPECT_EQ(g.cell(8, 5), "mm");
    EXPECT_EQ(g.cell(14, 5), "100～310");
    EXPECT_EQ(g.cell(15, 5), "102～309");
    EXPECT_EQ(g.cell(1, 200), kSummary[199 % 5][0]);
    EXPECT_EQ(g.cell(0, 200), "200");
    EXPECT_EQ(g.cell(5, 5), "");
}

TEST_F(ExtractionTest, SecondFileRowsAreAppendedAfterTheLastRow)
{
    testsupport::TempDataDir second;
    const QString file = makeSecondFile(second.path());
    addJob(file);

    GridModel g(16, 201);
    summary::MakeAd1(g);
    g.setCell(1, 1, "既存");
    g.setCell(1, 2, "既存2");
    g.setCell(13, 4, "メモ");   // a remark alone still holds its row
    g.setCell(5, 6, "基準");    // a cell the extraction would leave: row 6 is kept
    QList<SummaryRow> rows;
    QString problem;
    ASSERT_TRUE(summary::ExtractSummaryRows2(second.path() + "/", kJob, rows, &problem)) << problem.toStdString();
    EXPECT_EQ(summary::ToFormFromDeki2(g, rows), 0);
    EXPECT_EQ(g.cell(1, 2), "既存2");
    EXPECT_EQ(g.cell(13, 4), "メモ");
    EXPECT_EQ(g.cell(5, 6), "基準");
    EXPECT_EQ(g.cell(1, 6), "");
    for (int k = 0; k < kSummary.size(); ++k)
        EXPECT_EQ(g.cell(1, 7 + k), kSummary[k][0]);
    EXPECT_EQ(g.cell(15, 11), "102～309");

    // Full grid: nothing is overwritten, every row is reported left out.
    for (int r = 1; r <= 200; ++r)
        g.setCell(1, r, "満");
    EXPECT_EQ(summary::ToFormFromDeki2(g, rows), kSummary.size());
    EXPECT_EQ(g.cell(1, 200), "満");
    EXPECT_EQ(g.cell(2, 200), "");
}

// The file's bytes and modification time, to the nanosecond.
struct FileState {
    QByteArray bytes;
    qint64 mtimeNs = 0;
    bool operator==(const FileState &) const = default;
};

FileState stateOf(const QString &path)
{
    FileState s;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        s.bytes = f.readAll();
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) == 0)
        s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

// Sets or clears the immutable flag (no writes, not even by root); false
// when the file system or the process's rights do not allow it.
bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

// 検索2 only reads: the file's bytes and time stay as they were, also on a
// medium that cannot be written, and a file another engine holds is not
// read half-written but refused.
TEST_F(ExtractionTest, SecondFileIsOnlyRead)
{
    testsupport::TempDataDir second;
    const QString file = makeSecondFile(second.path());
    addJob(file);
    fb::releaseIdleAttachments();
    FileState before = stateOf(file);
    QList<SummaryRow> rows;
    QString problem;
    ASSERT_TRUE(summary::ExtractSummaryRows2(second.path(), kJob, rows, &problem)) << problem.toStdString();
    EXPECT_EQ(rows, kSummary);
    EXPECT_TRUE(stateOf(file) == before) << "the second file was written";

    // Held by an engine (this program's own, attached apart): refused as in use.
    {
        fb::DbOperation holder(file);
        rows = {{"x"}};
        EXPECT_FALSE(summary::ExtractSummaryRows2(second.path(), kJob, rows, &problem));
        EXPECT_TRUE(problem.startsWith("検索2のファイルを読み込めませんでした。")) << problem.toStdString();
        EXPECT_TRUE(problem.contains("他のプログラムが使用中です")) << problem.toStdString();
        EXPECT_TRUE(rows.isEmpty());
    }
    fb::releaseIdleAttachments();
    before = stateOf(file);  // the holder's attachment wrote to it

    // A read-only file in a read-only folder. Root writes through modes, so
    // there the file is made immutable, which stops root as well.
    const bool root = ::geteuid() == 0;
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(second.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                          | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const bool immutable = root && setImmutable(file, true);
    struct Restore {
        QString file, folder;
        bool immutable;
        ~Restore()
        {
            if (immutable)
                setImmutable(file, false);
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        }
    } restore{file, second.path(), immutable};
    if (root && !immutable)
        GTEST_SKIP() << "running as root without the right to set the immutable flag: "
                        "no read-only file to try";
    // Unwritable indeed (the engine alone refuses such a file).
    EXPECT_LT(::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC), 0);
    rows.clear();
    ASSERT_TRUE(summary::ExtractSummaryRows2(second.path(), kJob, rows, &problem)) << problem.toStdString();
    EXPECT_EQ(rows, kSummary);
    const FileState after = stateOf(file);
    EXPECT_EQ(after.mtimeNs, before.mtimeNs);
    EXPECT_TRUE(after.bytes == before.bytes);
}

TEST_F(ExtractionTest, MissingOrBrokenSecondFileIsNeverCreated)
{
    testsupport::TempDataDir second;
    QList<SummaryRow> rows{{"x"}};
    QString problem;
    EXPECT_FALSE(summary::ExtractSummaryRows2(second.path(), kJob, rows, &problem));
    EXPECT_TRUE(problem.startsWith("検索2のファイルが見つかりません。"));
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_FALSE(QFile::exists(second.filePath("QX71.FDB")));

    QFile junk(second.filePath("QX71.FDB"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database");
    junk.close();
    problem.clear();
    EXPECT_FALSE(summary::ExtractSummaryRows2(second.path(), kJob, rows, &problem));
    EXPECT_TRUE(problem.startsWith("検索2のファイルを読み込めませんでした。"));
    QFile back(second.filePath("QX71.FDB"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("not a database"));

    // A file without the sheet tables is read, not upgraded.
    testsupport::TempDataDir bare;
    testsupport::makeEmptyDatabase(bare.filePath("QX71.FDB"));
    EXPECT_FALSE(summary::ExtractSummaryRows2(bare.path(), kJob, rows, &problem));
    EXPECT_TRUE(testsupport::userTables(bare.filePath("QX71.FDB")).isEmpty());
}

// A file of another program with tables of our names: refused with the
// file and the column named, its bytes as they were.
TEST_F(ExtractionTest, SecondFileOfAnotherProgramIsRefusedUnread)
{
    const struct {
        const char *table;
        const char *reason;
    } cases[] = {
        {"DEKIGATAHAED (X INTEGER)", "表 DEKIGATAHAED に、このプログラムにない列 X があります"},
        {"DEKIGATAHAED (ID INTEGER, KOJIMEI TIMESTAMP)", "表 DEKIGATAHAED の列 KOJIMEI が日付の列です"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        testsupport::TempDataDir other;
        const QString file = other.filePath("QX71.FDB");
        testsupport::makeEmptyDatabase(file);
        testsupport::execSql(QStringLiteral("create table %1").arg(QLatin1String(c.table)), file);
        fb::releaseIdleAttachments();
        const FileState before = stateOf(file);
        QList<SummaryRow> rows{{"x"}};
        QString problem;
        EXPECT_FALSE(summary::ExtractSummaryRows2(other.path(), kJob, rows, &problem));
        EXPECT_TRUE(problem.startsWith("検索2のファイルを読み込めませんでした。")) << problem.toStdString();
        EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(file) + " はこのプログラムのデータベースではありません"))
            << problem.toStdString();
        EXPECT_TRUE(problem.contains(QString::fromUtf8(c.reason))) << problem.toStdString();
        EXPECT_TRUE(rows.isEmpty());
        EXPECT_TRUE(stateOf(file) == before);
    }
}

}  // namespace

// 検索2 of a job of many sheets: after the copy's last report the check of
// the copy, its attachment and the read of its sheet list go on beside
// beats, none more than half a second after the report before; a stop at a
// beat ends 検索2 within half a second, with no rows and no copy left.
TEST_F(ExtractionTest, SecondSearchReportsWhileItChecksAndListsItsCopy)
{
    constexpr int kSheets = 15000;
    testsupport::TempDataDir second;
    const QString file = makeSecondFile(second.path());
    addManySheets(file, kJob, kSheets);
    const qint64 size = QFileInfo(file).size();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const testsupport::TmpDirSet tmpDir(temp.path());
    const struct {
        const char *name;
        bool stopAtABeat;
    } cases[] = {{"going on", false}, {"stopped at a beat", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        qint64 copied = -1, last = 0, longest = 0, listed = -1, stopped = -1;
        QList<SummaryRow> rows{{"x"}};
        QString problem;
        const bool ok = summary::ExtractSummaryRows2(second.path(), kJob, rows, &problem, [&](qint64 done, qint64 total) {
            const qint64 now = clock.elapsed();
            if (copied >= 0)
                longest = std::max(longest, now - last);
            last = now;
            if (copied < 0) {
                if (total == size && done == size)
                    copied = now;
                return true;
            }
            if (total != progress::kBeat) {
                listed = now;  // the sheets are counted: enough
                EXPECT_EQ(total, kSheets);
                return false;
            }
            if (c.stopAtABeat && stopped < 0)
                stopped = now;
            return !c.stopAtABeat;
        });
        const qint64 end = clock.elapsed();
        EXPECT_TRUE(ok) << problem.toStdString();
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        EXPECT_TRUE(rows.isEmpty());
        ASSERT_GE(copied, 0);
        EXPECT_LT(longest, 500);
        if (c.stopAtABeat) {
            ASSERT_GE(stopped, 0);
            EXPECT_LT(end - stopped, 500);
            EXPECT_EQ(listed, -1);
        } else {
            EXPECT_GE(listed, 0);
        }
        EXPECT_EQ(QDir(temp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden), QStringList());
    }
}

// 検索2 killed in its copy or in its extraction leaves its private copy in
// the temporary folder; the next 検索2 removes what programs no longer
// running left there, and nothing else: not the copy of a running one, not
// a name that is not one of ours.
TEST_F(ExtractionTest, CopiesThatKilledSecondSearchesLeftGoAtTheNextAndNothingElse)
{
    testsupport::TempDataDir second;
    const QString file = makeSecondFile(second.path());
    addJob(file);
    fb::releaseIdleAttachments();
    QTemporaryDir tmp;
    const QStringList keptFolders = {"verdano-search2-1-abcdef",  // pid 1 runs
                                     "verdano-search2-999999999-abc", "verdano-A1b2C3", "verdano-backup-999999999-a1B2c3"};
    const QStringList keptFiles = {"verdano-search2-999999999-a1B2c3.FDB", "notes.txt"};
    for (const QString &name : keptFolders)
        ASSERT_TRUE(QDir(tmp.path()).mkpath(name + "/inside"));
    for (const QString &name : keptFiles) {
        QFile f(tmp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", tmp.path());
    auto run = [&](const QString &stage) {
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {kKilledSearchArg, second.path(), stage});
        EXPECT_TRUE(child.waitForStarted(10000));
        const qint64 pid = child.processId();
        EXPECT_TRUE(child.waitForFinished(60000));
        return std::pair{pid, child.exitStatus() == QProcess::CrashExit ? -1 : child.exitCode()};
    };
    for (const QString stage : {"copy", "extraction"}) {
        SCOPED_TRACE(stage.toStdString());
        const auto [pid, code] = run(stage);
        EXPECT_EQ(code, -1);
        const QStringList left = QDir(tmp.path()).entryList({QStringLiteral("verdano-search2-%1-*").arg(pid)}, QDir::Dirs);
        ASSERT_EQ(left.size(), 1);
        if (stage == "extraction") {
            EXPECT_EQ(QFileInfo(tmp.filePath(left[0] + "/QX71.FDB")).size(), QFileInfo(file).size());
        }
    }
    EXPECT_EQ(run("none").second, 0);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name), [&] {
        QStringList l = keptFolders;
        l.sort();
        return l;
    }());
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files, QDir::Name), QStringList({"notes.txt", "verdano-search2-999999999-a1B2c3.FDB"}));
    for (const QString &name : keptFolders)
        EXPECT_TRUE(QFileInfo(tmp.filePath(name + "/inside")).isDir()) << name.toStdString();
}

// 検索2 killed by the child mode above.
static testsupport::TestStart extractionTestStart()
{
    testsupport::TestStart start;
    start.child = [](int argc, char **argv) -> std::optional<int> {
        if (argc != 4 || std::strcmp(argv[1], kKilledSearchArg) != 0)
            return std::nullopt;
        QCoreApplication app(argc, argv);
        return runKilledSecondSearch(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    };
    return start;
}

static const testsupport::TestProgram program(extractionTestStart());


