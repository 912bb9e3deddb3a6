// The titles the desktop shows: every window exactly its own, message boxes
// and the saving notice the program's name. Read back from an X server of
// the program's own (Xvfb) as a window manager reads them (_NET_WM_NAME),
// after the platform has made them what it shows.
#include "MessageBoxes.h"
#include "OwnXvfb.h"
#include "ProgramStart.h"
#include "TfEditKoji.h"
#include "Tfmeta.h"
#include "WindowFixture.h"
#include "plPrev.h"
#include "plPreviewDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Xvfb on a free display (it writes the number it took to -displayfd),
// ended when the test program ends.
class OwnDisplay {
public:
    ~OwnDisplay()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // Starts the server and points the program at it (the xcb platform).
    void start()
    {
        std::string number;
        m_pid = testsupport::startXvfb(number);
        if (number.empty())
            return;
        ::setenv("DISPLAY", (":" + number).c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }

private:
    pid_t m_pid = -1;
};

OwnDisplay &ownDisplay()
{
    static OwnDisplay display;
    return display;
}

// The title the X server holds for the window ("<no X server>" without one).
QString shownTitle(QWidget &w)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return QStringLiteral("<no X server>");
    xcb_connection_t *c = x11->connection();
    auto atom = [c](const char *name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    const xcb_atom_t name = atom("_NET_WM_NAME"), utf8 = atom("UTF8_STRING");
    const auto window = xcb_window_t(w.winId());  // the native window, with its title
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, utf8, 0, 1024), nullptr), &std::free);
    if (!r)
        return QStringLiteral("<no title>");
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(r.get())),
                             xcb_get_property_value_length(r.get()));
}

using Titles = wintest::Window;

TEST_F(Titles, WindowsShowTheirOwnTitlesBoxesAndTheNoticeTheProgramsName)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "no X server: Xvfb did not start";
    TplPrev sheet;
    sheet.SetTitle(QStringLiteral("舗装工事 データシート"));
    const struct {
        const char *name;
        std::function<std::unique_ptr<QWidget>()> make;  // empty: the main window
        QString shown;
    } cases[] = {
        {"main window", {}, QStringLiteral("ソルベナ　1.0.0.0")},
        {"dialog", [] { return std::make_unique<TfEditKoji>(); }, QStringLiteral("工事登録")},
        {"preview", [&] { return std::make_unique<TplPreviewDialog>(&sheet); },
         QStringLiteral("印刷プレビュー - 舗装工事 データシート")},
        {"message box",
         [] { return msg::makeMessageBox({msg::Kind::Warning, msg::Buttons::Ok, QString(), QStringLiteral("x")}); },
         QStringLiteral("ソルベナ")},
        {"message box with a caption",
         [] {
             return msg::makeMessageBox({msg::Kind::Question, msg::Buttons::YesNo, QStringLiteral("保存"),
                                         QStringLiteral("x")});
         },
         QStringLiteral("保存")},
        {"saving notice", [] { return std::make_unique<Tfmeta>(); }, QStringLiteral("ソルベナ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> made = c.make ? c.make() : nullptr;
        QWidget &shown = made ? *made : *w;
        shown.show();
        QApplication::processEvents();
        EXPECT_EQ(shownTitle(shown), c.shown);
    }
}

testsupport::TestStart titlesTestStart()
{
    testsupport::TestStart start = wintest::windowTestStart();
    start.beforeApp = [before = start.beforeApp] {
        ownDisplay().start();
        before();
    };
    start.afterApp = [after = start.afterApp] {
        after();
        NameTheProgram();  // as the program names itself
    };
    return start;
}

}  // namespace

static const testsupport::TestProgram program(titlesTestStart());
