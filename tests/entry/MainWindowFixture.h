// A main window on a fresh copy of a database made once per run, with the
// settings in a temporary INI file and the message boxes answered from a
// queue. For the window tests of the entry commands.
#pragma once

#include "udekigata.h"

#include "AceUtil.h"
#include "MessageService.h"
#include "ProgramStart.h"
#include "Registry.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "Tfmeta.h"
#include "fbdb.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace winfix {

// Records every message and answers the questions from a queue.
struct Messages {
    QList<msg::Message> all;
    std::deque<msg::Answer> answers;

    void install()
    {
        msg::setHandler([this](const msg::Message &m) {
            all << m;
            if (m.buttons == msg::Buttons::Ok)
                return msg::Answer::Ok;
            if (answers.empty()) {
                ADD_FAILURE() << "unanswered question: " << m.text.toStdString();
                return msg::Answer::Cancel;
            }
            const msg::Answer a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    QStringList texts() const
    {
        QStringList t;
        for (const msg::Message &m : all)
            t << m.text;
        return t;
    }
};

// A database file with every table, made once by a window's start.
inline QString templateDatabase()
{
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        TempSettings s;
        WriteRegString(QStringLiteral("qx71passdata"), dir.path());
        WriteRegString(QStringLiteral("qx71backpassdata"), dir.path());
        {
            Tfdekigata w;
            w.FormCreate();
        }
        fb::releaseIdleAttachments();
        made = true;
    }
    return dir.filePath(QStringLiteral("QX71.FDB"));
}

inline void clickRadio(TRadioGroup *g, int index)
{
    g->findChildren<QRadioButton *>().at(index)->click();
}

// Runs `fill` on the dialog once it is shown modally, then closes it with
// `accept` (true: OK / accept, false: reject).
inline void whenShown(QDialog *dlg, std::function<void()> fill, bool accept = true)
{
    QTimer::singleShot(0, dlg, [dlg, fill = std::move(fill), accept] {
        if (fill)
            fill();
        if (accept)
            dlg->accept();
        else
            dlg->reject();
    });
}

struct MainWindowTest : ::testing::Test {
    TempSettings settings;
    testsupport::TempDataDir data;
    Messages messages;
    std::unique_ptr<Tfdekigata> w;

    void SetUp() override
    {
        messages.install();
        ASSERT_TRUE(QFile::copy(templateDatabase(), data.filePath(QStringLiteral("QX71.FDB"))));
        WriteRegString(QStringLiteral("qx71passdata"), data.path());
        WriteRegString(QStringLiteral("qx71backpassdata"), data.path());
        WriteRegString(QStringLiteral("Dekigata5Ver"), FileVersionValue(QString(), QStringLiteral("FileVersion")));
        w = std::make_unique<Tfdekigata>();
        w->FormCreate();
        w->show();
        QApplication::processEvents();
        ASSERT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();
    }
    void TearDown() override
    {
        w.reset();
        fb::releaseIdleAttachments();
        msg::setHandler({});
    }

    void setKey(const QString &job, const QString &kousyu, const QString &kouku, const QString &koumoku,
                const QString &saimoku)
    {
        w->ComboBox1->setEditText(job);
        w->ComboBox2->setEditText(kousyu);
        w->ComboBox3->setEditText(kouku);
        w->ComboBox4->setEditText(koumoku);
        w->ComboBox11->setEditText(saimoku);
    }
    // Units and decimals as chosen from their lists.
    void setUnits(const QString &value, const QString &diff, const QString &dec, const QString &avg,
                  const QString &diffDec)
    {
        w->ComboBox7->setCurrentIndex(w->ComboBox7->findText(value));
        w->ComboBox8->setCurrentIndex(w->ComboBox8->findText(diff));
        emit w->ComboBox8->activated(w->ComboBox8->currentIndex());
        for (TDropCombo *c : {w->ComboBox9, w->ComboBox10, w->ComboBox12})
            c->onDropDown();
        w->ComboBox9->setCurrentIndex(w->ComboBox9->findText(dec));
        w->ComboBox10->setCurrentIndex(w->ComboBox10->findText(avg));
        w->ComboBox12->setCurrentIndex(w->ComboBox12->findText(diffDec));
    }
};

// main() of a window test executable.
inline int runWindowTests(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    TApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    msg::setPaceFactor(0);
    Tfmeta::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

}  // namespace winfix
