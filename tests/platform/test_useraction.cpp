// Handlers connected to buttons, menu items and other signals run through
// one wrapper: whatever they raise is shown as one Japanese message naming
// the action, and the program goes on; nothing crosses the signal.
#include "MessageBoxes.h"
#include "MessageService.h"
#include "TestMessages.h"
#include "TestSupport.h"
#include "UserAction.h"
#include "fbdb.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

TEST(UserAction, AThrowingHandlerShowsOneMessageAndTheProgramGoesOn)
{
    const struct {
        const char *name;
        std::function<void()> fail;
        QStringList said;  // in this order, in the one message
        QString details;   // the box's details: the words for support, not in the box itself
    } cases[] = {
        {"lock conflict",
         [] { throw fb::DbError::fromEngine(fb::ErrorKind::LockConflict, QStringLiteral("lock conflict on no wait transaction")); },
         {"「データ保存」を実行できませんでした。", "他の処理が使用中"}, "lock conflict on no wait transaction"},
        {"refusal of the layer", [] { throw fb::DbError(QStringLiteral("SQL 文に保存できない文字があります。")); },
         {"「データ保存」を実行できませんでした。", "SQL 文に保存できない文字があります。"}, ""},
        {"out of memory", [] { throw std::bad_alloc(); }, {"「データ保存」を実行できませんでした。", "メモリが足りません。"}, ""},
        {"any other exception", [] { throw std::runtime_error("vector::_M_range_check"); },
         {"「データ保存」を実行できませんでした。", "予期しないエラーが起きました。"}, "vector::_M_range_check"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::Messages shown;
        shown.install();
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("データ保存(&S)"), &window);
        int runs = 0;
        useraction::connect(button, &QPushButton::clicked, &window, [&] {
            ++runs;
            c.fail();
        });
        button->click();
        ASSERT_EQ(shown.all.size(), 1);
        EXPECT_EQ(shown.all[0].kind, msg::Kind::Error);
        qsizetype at = 0;
        for (const QString &part : c.said) {
            const qsizetype found = shown.all[0].text.indexOf(part, at);
            EXPECT_GE(found, at) << part.toStdString() << " in " << shown.all[0].text.toStdString();
            at = std::max(at, found);
        }
        EXPECT_FALSE(shown.all[0].text.contains(QStringLiteral("std::"))) << shown.all[0].text.toStdString();
        EXPECT_EQ(shown.all[0].details, c.details);
        // The box itself reads in Japanese: no ASCII words of the engine or the library.
        if (!c.details.isEmpty()) {
            EXPECT_FALSE(shown.all[0].text.contains(c.details)) << shown.all[0].text.toStdString();
        }
        // The program goes on: the next click runs the handler again.
        button->click();
        EXPECT_EQ(runs, 2);
        EXPECT_EQ(shown.all.size(), 2);
    }
}

TEST(UserAction, TheEngineTextIsTheBoxDetailsNotItsText)
{
    const QString engine = QStringLiteral("Dynamic SQL Error\nSQL error code = -204\nTable unknown\nNO_SUCH_TABLE");
    testsupport::Messages shown;
    shown.install();
    EXPECT_FALSE(useraction::run(QStringLiteral("保存"), [&] { throw fb::DbError::fromEngine(fb::ErrorKind::Other, engine); }));
    ASSERT_EQ(shown.all.size(), 1);
    const std::unique_ptr<QMessageBox> box = msg::makeMessageBox(shown.all[0]);
    EXPECT_EQ(box->text(), QStringLiteral("「保存」を実行できませんでした。\nデータベースの処理でエラーが起きました。"));
    EXPECT_EQ(box->detailedText(), engine);
    // A message without such words has no details.
    EXPECT_TRUE(msg::makeMessageBox({msg::Kind::Error, msg::Buttons::Ok, QString(), QStringLiteral("x")})->detailedText().isEmpty());
}

TEST(UserAction, ADeclinedInUseQuestionIsNotSaidTwice)
{
    testsupport::Messages shown;
    shown.install();
    EXPECT_FALSE(useraction::run(QStringLiteral("保存"), [] {
        throw fb::DbError(fb::inUseMessage(QStringLiteral("/data/QX71.FDB")), fb::ErrorKind::InUse, true);
    }));
    EXPECT_TRUE(shown.all.isEmpty());
    EXPECT_TRUE(useraction::run(QStringLiteral("保存"), [] {}));
}

class Receiver : public QObject {
public:
    int value = -1;
    void take(int v)
    {
        value = v;
        if (v == 7)
            throw fb::DbError::fromEngine(fb::ErrorKind::DiskFull, QString());
    }
};

TEST(UserAction, HandlersGetTheSignalsArgumentsTheyTake)
{
    testsupport::Messages shown;
    shown.install();
    QSpinBox box;
    Receiver r;
    int seen = -1;
    bool none = false;
    useraction::connect(&box, &QSpinBox::valueChanged, &r, &Receiver::take, QStringLiteral("値の変更"));
    useraction::connect(&box, &QSpinBox::valueChanged, &r, [&](int v) { seen = v; });
    useraction::connect(&box, &QSpinBox::valueChanged, &r, [&] { none = true; });
    box.setValue(5);
    EXPECT_EQ(r.value, 5);
    EXPECT_EQ(seen, 5);
    EXPECT_TRUE(none);
    EXPECT_TRUE(shown.all.isEmpty());
    box.setValue(7);  // the member function raises: named by the given name
    EXPECT_EQ(seen, 7);
    ASSERT_EQ(shown.all.size(), 1);
    EXPECT_TRUE(shown.all[0].text.startsWith(QStringLiteral("「値の変更」を実行できませんでした。\nディスクの空きが足りません。")))
        << shown.all[0].text.toStdString();
}

TEST(UserAction, MenuItemsAreNamedByTheirCaption)
{
    testsupport::Messages shown;
    shown.install();
    QAction item(QStringLiteral("バックアップを保存する(&B)"));
    useraction::connect(&item, &QAction::triggered, &item,
                        [] { throw fb::DbError::fromEngine(fb::ErrorKind::ReadOnly, QStringLiteral("attempted update on read-only database")); });
    item.trigger();
    ASSERT_EQ(shown.all.size(), 1);
    EXPECT_EQ(shown.all[0].text, QStringLiteral("「バックアップを保存する」を実行できませんでした。\n"
                                                "データベースのファイルは読み取り専用のため、書き込めません。"));
    EXPECT_EQ(shown.all[0].details, QStringLiteral("attempted update on read-only database"));
}

// A real failure of the database layer through a connected handler: a file
// that is no database.
TEST(UserAction, ARealDatabaseFailureInAHandlerIsOneJapaneseMessage)
{
    testsupport::Messages shown;
    shown.install();
    testsupport::TempDataDir dir;
    const QString junk = dir.filePath(QStringLiteral("QX71.FDB"));
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(65536, 'x'));
    }
    QPushButton button(QStringLiteral("開く"));
    useraction::connect(&button, &QPushButton::clicked, &button, [&] { fb::DbOperation op(junk); });
    button.click();
    ASSERT_EQ(shown.all.size(), 1);
    // The box names the file; the engine's words are its details.
    EXPECT_EQ(shown.all[0].text, QStringLiteral("「開く」を実行できませんでした。\nデータベースのファイルが壊れています。\n")
                                     + QDir::toNativeSeparators(junk));
    EXPECT_FALSE(shown.all[0].details.isEmpty());
}

}  // namespace
