// Temporary names of processes that are gone: exactly those of the wanted
// kind and shape go, links and every other name stay.
#include "Leftovers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fills a new folder with the same entries for each case, runs leftovers::removeGone on it and
// compares what is left with what should be. A name that may go consists of the prefix, a process
// id, a hyphen and six ASCII letters or digits, and the entries break one part of that shape after
// another. A case lists only the names that must go; the expected rest is worked out from the
// entries, so a new entry is checked in each case.
const QString kPrefix = QStringLiteral(".p-");
const QString kGone = QStringLiteral("999999999");  // above any process id the system hands out

enum class Make { File, Folder, Link };

struct Entry {
    QString name;
    Make make;
};

// Creates one entry in dir. A failed ASSERT leaves only this function: the test is marked as
// failed, but the caller's loop goes on.
void make(const QDir &dir, const Entry &e)
{
    const QString path = dir.filePath(e.name);
    switch (e.make) {
    case Make::File: {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << e.name.toStdString();
        f.write("x");
        break;
    }
    case Make::Folder:
        // The inner folder makes the entry non-empty, so removing it has to take its content
        // along.
        ASSERT_TRUE(dir.mkpath(e.name + QStringLiteral("/inner")));
        break;
    case Make::Link:
        // A symbolic link may be made before its target exists, and in the entries the target
        // comes last.
        ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("target")), path));
        break;
    }
}

TEST(Leftovers, OnlyNamesOfGoneProcessesOfTheWantedKindGo)
{
    // The test's own id belongs to a running process, so these names go only in the cases that set
    // thisProcess.
    const QString own = QString::number(QCoreApplication::applicationPid());
    const QList<Entry> entries = {
        {kPrefix + kGone + "-a1B2c3", Make::File},
        {kPrefix + kGone + "-Zz9Yy8", Make::Folder},
        {kPrefix + own + "-abcdef", Make::File},
        {kPrefix + own + "-ghijkl", Make::Folder},
        {kPrefix + "1-abcdef", Make::File},                      // process 1 runs
        {kPrefix + kGone + "-abcde", Make::File},                // five
        {kPrefix + kGone + "-abcdefg", Make::File},              // seven
        {kPrefix + kGone + "-a1B2c3.FDB", Make::File},
        {kPrefix + kGone + "-ab_def", Make::File},
        {kPrefix + kGone + "-abcdé1", Make::File},
        {kPrefix + "-abcdef", Make::File},                       // no process id
        {kPrefix + "0-abcdef", Make::File},
        {kPrefix + "123456789012345678901-abcdef", Make::File},  // too long to be one
        {kPrefix + kGone + "-linked", Make::Link},
        {QStringLiteral("p-") + kGone + "-a1B2c3", Make::File},  // prefix without its dot
        {QStringLiteral("target"), Make::File},
    };
    const struct {
        leftovers::Kind kind;
        bool thisProcess;
        QStringList gone;
    } cases[] = {
        {leftovers::Kind::Files, false, {kPrefix + kGone + "-a1B2c3"}},
        {leftovers::Kind::Files, true, {kPrefix + kGone + "-a1B2c3", kPrefix + own + "-abcdef"}},
        {leftovers::Kind::Folders, false, {kPrefix + kGone + "-Zz9Yy8"}},
        {leftovers::Kind::Folders, true, {kPrefix + kGone + "-Zz9Yy8", kPrefix + own + "-ghijkl"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.kind == leftovers::Kind::Files ? "files" : "folders")
                                        << (c.thisProcess ? ", this process too" : ""));
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QDir dir(tmp.path());
        QStringList expected;
        for (const Entry &e : entries) {
            make(dir, e);
            if (!c.gone.contains(e.name))
                expected << e.name;
        }
        leftovers::removeGone(tmp.path(), kPrefix, c.kind, c.thisProcess);
        // The names begin with a dot, so they are listed only with Hidden. System also lists a
        // link whose target is gone.
        QStringList left = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Both lists are sorted because the folder's order and the order of the entries need not
        // agree.
        left.sort();
        expected.sort();
        EXPECT_EQ(left, expected);
        EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("target"))));
    }
}

}  // namespace
