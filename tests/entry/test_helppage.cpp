// ヘルプ: the page beside the program, and a message naming the file when it
// is missing or cannot be opened.
#include "HelpPage.h"
#include "MessageService.h"
#include "TestMain.h"
#include "TestMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

struct HelpCase {
    const char *name;
    bool pagePresent;
    bool handlerOpens;
    bool opened;
    const char *message;  // start of the message, empty for none
};

class HelpPage : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpPage, OpensOrNamesTheFile)
{
    const HelpCase c = GetParam();
    QTemporaryDir dir;
    const QString page = QDir(dir.path()).filePath("Help/index.html");
    if (c.pagePresent) {
        QDir(dir.path()).mkpath("Help");
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
    testsupport::Messages recorded;
    recorded.install();
    QUrl asked;
    const bool opened = OpenHelpPage(dir.path(), [&](const QUrl &u) {
        asked = u;
        return c.handlerOpens;
    });
    msg::setHandler({});
    const QStringList messages = recorded.texts();
    EXPECT_EQ(opened, c.opened);
    if (c.pagePresent)
        EXPECT_EQ(asked.toLocalFile(), page);
    else
        EXPECT_TRUE(asked.isEmpty());
    if (*c.message) {
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].startsWith(QString::fromUtf8(c.message))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(page)));
    } else {
        EXPECT_TRUE(messages.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HelpPage,
    ::testing::Values(HelpCase{"Opened", true, true, true, ""},
                      HelpCase{"Missing", false, true, false, "ヘルプのファイルがありません。"},
                      HelpCase{"NoHandler", true, false, false, "ヘルプを開けませんでした。"}),
    [](const auto &info) { return std::string(info.param.name); });

// The desktop's handler: xdg-open, found on PATH, is a real child process
// here (a script in its place). One that ends with an error, as xdg-open
// does when it finds no browser, or none at all, is told to the user.
struct DesktopCase {
    const char *name;
    const char *script;  // body of the xdg-open script, nullptr: none on PATH
    bool opened;
    bool message;
};

class DesktopOpen : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(DesktopOpen, SaysABrowserIsNeededWhenNoneOpens)
{
    const DesktopCase c = GetParam();
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Help");
    QDir(dir.path()).mkpath("bin");
    const QString page = QDir(dir.path()).filePath("Help/index.html");
    const QString asked = QDir(dir.path()).filePath("asked");
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
    if (c.script) {
        QFile f(QDir(dir.path()).filePath("bin/xdg-open"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("#!/bin/sh\necho \"$1\" > '") + QFile::encodeName(asked) + "'\n" + c.script + "\n");
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(QDir(dir.path()).filePath("bin")));
    testsupport::Messages recorded;
    recorded.install();
    const bool opened = OpenHelpPage(dir.path());
    qputenv("PATH", path);
    EXPECT_EQ(opened, c.opened);
    // A failing xdg-open ends at once; the message comes from the event loop.
    QElapsedTimer waited;
    waited.start();
    while (recorded.all.isEmpty() && waited.elapsed() < (c.message ? 5000 : 1000)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    msg::setHandler({});
    const QStringList messages = recorded.texts();
    if (c.message) {
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], HelpNotOpenedText(page));
        EXPECT_TRUE(messages[0].startsWith(QStringLiteral("ヘルプを開けませんでした。")));
        EXPECT_TRUE(messages[0].contains(QStringLiteral("ブラウザー")));
        EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(page)));
    } else {
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    }
    if (c.script) {
        QFile f(asked);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(), QUrl::fromLocalFile(page).toString());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopOpen,
    ::testing::Values(DesktopCase{"BrowserOpens", "exit 0", true, false},
                      DesktopCase{"BrowserStaysOpen", "exec /bin/sleep 5", true, false},
                      DesktopCase{"NoBrowser", "exit 3", true, true},
                      DesktopCase{"BrowserFails", "exit 4", true, true},
                      DesktopCase{"NoXdgOpen", nullptr, false, true}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace

static const testsupport::TestProgram program(testsupport::AppKind::Core);
