// What the keys, the translations, the printer list and the run-long
// dialogs keep belongs to the application object: a second application
// starts without the first one's.
#include "KeyState.h"
#include "NkPrinters.h"
#include "RunLong.h"
#include "TestMain.h"
#include "Translations.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Qt allows one application object at a time, so the caller must destroy the previous one before
// calling this again.
std::unique_ptr<QApplication> makeApp()
{
    // QApplication keeps references to argc and argv, so they are static to outlive every
    // application made here.
    static int argc = 1;
    static char name[] = "test_appowned_ui";
    static char *argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

class RunLongProbe : public QDialog {};

RunLongProbe *probe()
{
    return RunLong<RunLongProbe>::get([] { return new RunLongProbe; });
}

TEST(AppOwnedUi, StateEndsWithItsApplication)
{
    // Declared outside the block to be checked after the application is gone; a QPointer turns
    // null when its dialog is destroyed, where a raw pointer would dangle.
    QPointer<RunLongProbe> first;
    {
        const auto app = makeApp();
        keystate::setForTest(Qt::Key_F1, true);
        EXPECT_TRUE(keystate::isDown(Qt::Key_F1));
        NkPrinter().SetPrinterSource([] { return QStringList{QStringLiteral("甲"), QStringLiteral("乙")}; },
                                     [] { return QStringLiteral("甲"); });
        // Each NkPrinter() is a new temporary, so the index must be kept outside it for the next
        // line to read entry 1, 乙.
        NkPrinter().SetIndex(1);
        EXPECT_EQ(NkPrinter().PrinterName(), QStringLiteral("乙"));
        first = probe();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(probe(), first.data());
        EXPECT_EQ(RunLong<RunLongProbe>::existing(), first.data());
        EXPECT_TRUE(installJapaneseTranslations());
        EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("フォルダ"));
    }
    EXPECT_TRUE(first.isNull());  // deleted with the first application
    const auto app = makeApp();
    EXPECT_FALSE(keystate::isDown(Qt::Key_F1));
    // Same list and default as before, so reading 甲 instead of 乙 shows that index 1 was forgotten.
    NkPrinter().SetPrinterSource([] { return QStringList{QStringLiteral("甲"), QStringLiteral("乙")}; },
                                 [] { return QStringLiteral("甲"); });
    EXPECT_EQ(NkPrinter().PrinterName(), QStringLiteral("甲"));
    // Asked before probe(), which would create a dialog.
    EXPECT_EQ(RunLong<RunLongProbe>::existing(), nullptr);
    EXPECT_NE(probe(), nullptr);
    // Installed again into the second application.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Folder"));
    EXPECT_TRUE(installJapaneseTranslations());
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("フォルダ"));
}

}  // namespace

// No application from the harness, since the test makes its own two in turn.
static const testsupport::TestProgram program(testsupport::AppKind::None);
