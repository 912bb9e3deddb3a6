// Qt's own texts in Japanese under the C locale and an English LANGUAGE:
// the buttons of the save question, the day names of the calendar, the
// folder list of the file dialog.
#include "MessageBoxes.h"
#include "Translations.h"
#include "TestMain.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <gtest/gtest.h>

// Checks the Japanese texts that Qt itself supplies to message boxes, the default locale and the
// file dialog while LANG and LANGUAGE ask for something else. The program object at the end sets
// up that environment and the Japanese system locale. Tests that need the translations call
// installJapaneseTranslations themselves, so it may run several times in one process; the test of
// the system locale relies on the setup alone.
TEST(Translations, SaveQuestionButtonsAreJapanese)
{
    ASSERT_TRUE(installJapaneseTranslations());
    const auto box = msg::makeMessageBox(
        {msg::Kind::Warning, msg::Buttons::YesNoCancel, QString(), QStringLiteral("データを保存しますか？")});
    // The ampersand marks the shortcut key and is dropped from a copy of the text. Comparing only
    // the start lets a shortcut in brackets follow: はい(&Y) becomes はい(Y) and still passes.
    const auto text = [&](QMessageBox::StandardButton b) { return box->button(b)->text().remove(QLatin1Char('&')); };
    EXPECT_TRUE(text(QMessageBox::Yes).startsWith(QStringLiteral("はい"))) << text(QMessageBox::Yes).toStdString();
    EXPECT_TRUE(text(QMessageBox::No).startsWith(QStringLiteral("いいえ"))) << text(QMessageBox::No).toStdString();
    EXPECT_TRUE(text(QMessageBox::Cancel).startsWith(QStringLiteral("キャンセル")))
        << text(QMessageBox::Cancel).toStdString();
    const auto ok = msg::makeMessageBox({msg::Kind::Information, msg::Buttons::Ok, QString(), QStringLiteral("x")});
    EXPECT_TRUE(ok->button(QMessageBox::Ok)->text().remove(QLatin1Char('&')).startsWith(QStringLiteral("OK")));
}

TEST(Translations, DayNamesAreJapanese)
{
    installJapaneseTranslations();
    // Qt counts days from Monday as 1, so 7 is Sunday. QLocale() is the default locale, not the
    // system one.
    EXPECT_EQ(QLocale().dayName(7, QLocale::ShortFormat), QStringLiteral("日"));
}

TEST(Translations, SystemLocaleJapaneseEnvironmentAsItWas)
{
    EXPECT_EQ(QLocale::system().language(), QLocale::Japanese);
    // The programs started from here (the browser of ヘルプ) get the user's own.
    EXPECT_FALSE(qEnvironmentVariableIsSet("LC_ALL"));
    // Both values are those the setup wrote before calling useJapaneseSystemLocale, so equality
    // shows that they outlast that call.
    EXPECT_EQ(qgetenv("LANGUAGE"), "en_US:en");
    EXPECT_EQ(qgetenv("LANG"), "C.UTF-8");
}

TEST(Translations, FileDialogListsFolderSizeAndDateInJapanese)
{
    installJapaneseTranslations();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QFile small(dir.filePath(QStringLiteral("small.txt")));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write("abc");
    // Closing writes the buffered bytes out, so the dialog finds a file of size 3.
    small.close();

    QFileDialog dialog(nullptr, QString(), dir.path());
    // A native dialog would bring its own texts and have no tree view to find below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel *model = view->model();
    // Name, size, type, date of each row once the folder is read.
    auto rows = [&] {
        // Keyed by file name, so the order in which the dialog sorts its rows does not matter.
        QMap<QString, QStringList> out;
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < model->rowCount(root); ++r) {
            QStringList cells;
            // Column 0 is the key, so the cells start at column 1: at(0) is the size, at(1) the
            // type and at(2) the date.
            for (int c = 1; c < 4; ++c)
                cells << model->index(r, c, root).data().toString();
            out.insert(model->index(r, 0, root).data().toString(), cells);
        }
        return out;
    };
    const QDeadlineTimer deadline(10000);
    // The dialog reads the folder in the background and its rows arrive through the event loop, so
    // events must run while waiting. The name is checked before at(2), because a missing row gives
    // an empty list, where at(2) is out of range. After ten seconds the loop gives up.
    while (!(rows().contains(QStringLiteral("sub")) && rows().contains(QStringLiteral("small.txt"))
             && !rows().value(QStringLiteral("small.txt")).at(2).isEmpty()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const QMap<QString, QStringList> listed = rows();
    // Ends the test when the wait ran out, before at() is used on the empty list of a missing row.
    ASSERT_TRUE(listed.contains(QStringLiteral("sub")) && listed.contains(QStringLiteral("small.txt")));
    EXPECT_EQ(listed[QStringLiteral("sub")].at(1).toStdString(), "フォルダ");
    EXPECT_EQ(listed[QStringLiteral("small.txt")].at(0).toStdString(), "3 バイト");
    // e.g. 2026/12/14 2:33
    EXPECT_EQ(listed[QStringLiteral("small.txt")].at(2).toStdString(),
              QLocale(QLocale::Japanese, QLocale::Japan)
                  .toString(QFileInfo(small.fileName()).lastModified(), QLocale::ShortFormat)
                  .toStdString());
}

// The variables come first, so that useJapaneseSystemLocale meets the environment it must prevail
// over and the test above can tell whether it keeps them.
static const testsupport::TestProgram program(testsupport::AppKind::Widgets, [] {
    qputenv("LANG", "C.UTF-8");
    qputenv("LANGUAGE", "en_US:en");
    useJapaneseSystemLocale();
});
