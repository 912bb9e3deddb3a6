// ヘルプ: the page beside the program, and a message naming the file when it
// is missing or cannot be opened.
#include "HelpPage.h"
#include "MessageService.h"
#include "TestMain.h"
#include "TestMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

}  // namespace

static const testsupport::TestProgram program(testsupport::AppKind::None);
