// Qt's own texts in Japanese: the buttons of the save question, and the
// day names of the calendar under the C locale.
#include "MessageBoxes.h"
#include "Translations.h"
#include "TestMain.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(Translations, SaveQuestionButtonsAreJapanese)
{
    ASSERT_TRUE(installJapaneseTranslations());
    const auto box = msg::makeMessageBox(
        {msg::Kind::Warning, msg::Buttons::YesNoCancel, QString(), QStringLiteral("データを保存しますか？")});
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
    EXPECT_EQ(QLocale().dayName(7, QLocale::ShortFormat), QStringLiteral("日"));
}

static const testsupport::TestProgram program(testsupport::AppKind::Widgets, [] { qputenv("LANG", "C"); });
