// Windows that live for the whole run: the storage-location dialog and the
// summary window are made once and deleted with the application object.
// Each is made in a child process, which then ends its application object.
#include "Registry.h"
#include "TestMain.h"
#include "TestSettings.h"
#include "Ukankyouset.h"
#include "fbdb.h"
#include "uTorimatomehyou.h"

#include <QApplication>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace {

constexpr const char *kRunWindowArg = "--run-window";

struct RunWindow {
    const char *name;
    QWidget *(*get)();
};
const RunWindow kRunWindows[] = {
    {"保存場所の設定", [] { return static_cast<QWidget *>(fkankyouset()); }},
    {"出来形とりまとめ表", [] { return static_cast<QWidget *>(fTorimatomehyou()); }},
};

// The child: window `index` asked for twice, then the application object
// ends. 0 when it was one window and went with the application object, 1
// when it outlived it, 2 when the second ask made another.
int runWindow(int argc, char **argv, int index)
{
    TempSettings settings;
    QTemporaryDir data;
    WriteRegString(QStringLiteral("qx71passdata"), data.path());
    QPointer<QWidget> window;
    {
        QApplication app(argc, argv);
        window = kRunWindows[index].get();
        if (!window || kRunWindows[index].get() != window)
            return 2;
        fb::releaseIdleAttachments();
    }
    return window ? 1 : 0;
}

TEST(RunWindows, OneWindowEachGoesWithTheApplicationObject)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (int i = 0; i < int(std::size(kRunWindows)); ++i) {
        SCOPED_TRACE(kRunWindows[i].name);
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QLatin1String(kRunWindowArg), QString::number(i)});
        ASSERT_TRUE(child.waitForFinished(30000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    }
}

}  // namespace

static testsupport::TestStart runWindowsTestStart()
{
    testsupport::TestStart start;
    start.child = [](int argc, char **argv) -> std::optional<int> {
        if (argc != 3 || std::strcmp(argv[1], kRunWindowArg) != 0)
            return std::nullopt;
        const int index = std::atoi(argv[2]);
        if (index < 0 || index >= int(std::size(kRunWindows)))
            return 3;
        return runWindow(argc, argv, index);
    };
    return start;
}

static const testsupport::TestProgram program(runWindowsTestStart());
