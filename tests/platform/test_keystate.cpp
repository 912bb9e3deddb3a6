// Key-state tracker: presses and releases of F1 seen anywhere in the
// application, and the test seam.
#include "KeyState.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <gtest/gtest.h>

// Checks that keystate::isDown follows F1 through a press and a release sent to an ordinary widget
// once install has run, and that setForTest can replace the real state of a key. An override holds
// until it is taken back with nullopt.
TEST(KeyState, FollowsPressAndRelease)
{
    keystate::install();
    QLineEdit edit;
    edit.show();
    EXPECT_FALSE(keystate::isDown(Qt::Key_F1));
    QTest::keyPress(&edit, Qt::Key_F1);
    EXPECT_TRUE(keystate::isDown(Qt::Key_F1));
    QTest::keyRelease(&edit, Qt::Key_F1);
    EXPECT_FALSE(keystate::isDown(Qt::Key_F1));
}

TEST(KeyState, SeamOverridesAndRestores)
{
    keystate::setForTest(Qt::Key_F1, true);
    keystate::setForTest(Qt::Key_Shift, true);
    EXPECT_TRUE(keystate::isDown(Qt::Key_F1));
    EXPECT_TRUE(keystate::isDown(Qt::Key_Shift));
    // Taking the overrides back also keeps them from reaching tests that run later.
    keystate::setForTest(Qt::Key_F1, std::nullopt);
    keystate::setForTest(Qt::Key_Shift, std::nullopt);
    EXPECT_FALSE(keystate::isDown(Qt::Key_F1));
    EXPECT_FALSE(keystate::isDown(Qt::Key_Shift));
}
