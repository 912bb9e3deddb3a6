// Questions that are closed without an answer never go ahead: a real message
// box closed by Esc, its close box or reject() (what a quit signal does)
// answers キャンセル, or いいえ when it has no キャンセル. A quit signal while the
// in-use question of a save is open ends that save: one box, no retry.
#include "MessageBoxes.h"
#include "ProgramStart.h"
#include "QuitSignals.h"
#include "StartupCheck.h"
#include "TestSupport.h"
#include "fbdb.h"
#include "TestMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

// Runs fn on the first message box that opens, from the event loop.
void onBox(std::function<void(QMessageBox *)> fn)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, fn] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            fn(box);
        }
    });
    poll->start(10);
}

TEST(Questions, ABoxClosedWithoutAButtonNeverAnswersTheWayThatGoesAhead)
{
    msg::installMessageBoxes();
    const struct {
        const char *name;
        msg::Buttons buttons;
        msg::Answer closed;
    } kinds[] = {
        {"OK / キャンセル", msg::Buttons::OkCancel, msg::Answer::Cancel},
        {"はい / いいえ", msg::Buttons::YesNo, msg::Answer::No},
        {"はい / いいえ / キャンセル", msg::Buttons::YesNoCancel, msg::Answer::Cancel},
        {"OK only", msg::Buttons::Ok, msg::Answer::Ok},
    };
    const struct {
        const char *name;
        std::function<void(QMessageBox *)> close;
    } ways[] = {
        {"reject()", [](QMessageBox *b) { b->reject(); }},
        {"close()", [](QMessageBox *b) { b->close(); }},
        {"Esc", [](QMessageBox *b) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(b, &esc);
             // A box without an escape button ignores Esc: reject it then.
             QTimer::singleShot(50, b, [b] { b->reject(); });
         }},
    };
    for (const auto &k : kinds) {
        for (const auto &w : ways) {
            SCOPED_TRACE(std::string(k.name) + " closed by " + w.name);
            onBox(w.close);
            EXPECT_EQ(msg::show(msg::Kind::Question, QStringLiteral("続けますか？"), k.buttons), k.closed);
        }
    }
    // A button still answers for itself.
    onBox([](QMessageBox *b) { b->button(QMessageBox::Yes)->click(); });
    EXPECT_EQ(msg::question(QStringLiteral("続けますか？"), msg::Buttons::YesNoCancel), msg::Answer::Yes);
    onBox([](QMessageBox *b) { b->button(QMessageBox::Ok)->click(); });
    EXPECT_EQ(msg::question(QStringLiteral("続けますか？"), msg::Buttons::OkCancel), msg::Answer::Ok);
}


// Last in this file: the quit signal stays received for the process.
TEST(Questions, QuitSignalDuringTheInUseQuestionCancelsTheActionWithoutRetry)
{
    testsupport::TempDataDir data;
    const QString file = testsupport::makeEmptyDatabase(data.filePath(QStringLiteral("QX71.FDB")));
    fb::releaseIdleAttachments();
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), file});
    ASSERT_TRUE(holder.waitForReadyRead(30000));
    ASSERT_TRUE(holder.readAll().contains("attached"));

    msg::installMessageBoxes();
    InstallInUseQuestion();
    int quits = 0;
    SetQuitAction([&] { ++quits; });
    int boxes = 0;
    QPointer<QMessageBox> last;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box == last)
            return;
        last = box;
        if (++boxes == 1)
            ::kill(::getpid(), SIGTERM);  // the real signal, through the program's handler
    });
    watch.start(5);

    QElapsedTimer t;
    t.start();
    bool inUse = false;
    try {
        fb::DbOperation op(file);
        ADD_FAILURE() << "attached a file another process holds";
    } catch (const fb::DbError &e) {
        inUse = e.kind() == fb::ErrorKind::InUse;
    }
    watch.stop();
    EXPECT_TRUE(inUse);
    EXPECT_EQ(boxes, 1);
    EXPECT_LT(t.elapsed(), 5000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(QuitSignalReceived());
    EXPECT_EQ(quits, 1);

    holder.closeWriteChannel();
    holder.waitForFinished(30000);
    fb::setInUseHandler({});
}

}  // namespace

// The file-holding child process, else the tests with the program's quit
// signals installed.
static testsupport::TestStart questionsTestStart()
{
    testsupport::TestStart start;
    start.child = [](int argc, char **argv) -> std::optional<int> {
        if (argc != 3 || QByteArray(argv[1]) != "--hold")
            return std::nullopt;
        QApplication app(argc, argv);
        return testsupport::holdAttached(QString::fromLocal8Bit(argv[2]));
    };
    start.afterApp = [] { InstallQuitOnSignals(); };
    return start;
}

static const testsupport::TestProgram program(questionsTestStart());
