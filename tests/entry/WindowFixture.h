// Shared pieces of the window tests of the data lists, exchange files and
// backup: answered messages, a database with every table made once and
// copied per test, a started main window, and stored sheets.
#pragma once

#include "AceUtil.h"
#include "AdvStringGrid.h"
#include "LineDate.h"
#include "MessageService.h"
#include "QtPrinters.h"
#include "Registry.h"
#include "Tdeki.h"
#include "TestSettings.h"
#include "TestMain.h"
#include "TestMessages.h"
#include "TestSupport.h"
#include "UEditkoji.h"
#include "fbdb.h"
#include "uEditkousyu.h"
#include "uKouku.h"
#include "udekigata.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace wintest {

using Messages = testsupport::Messages;

// A database file with every table, made once by a window's start, then
// copied for each test.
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

struct SheetKey {
    QString job, kousyu, kouku, koumoku, saimoku;
};

// Stores a sheet (header and rows) under key through a record of its own.
// yousiki "0" 高さ / "1" 厚さ / "2" 幅; koumokusu "0" 3 points / "1" 5.
inline void storeSheet(const SheetKey &k, const QString &yousiki, const QString &koumokusu,
                       const QList<QStringList> &rows, const QString &code = QString())
{
    Tdeki r;
    r.Kouji->SetCode(code);
    r.Kouji->kojimei = k.job;
    r.Kousyu->Kousyumei = k.kousyu;
    r.Kouku->Koukumei = k.kouku;
    r.Koumoku = k.koumoku;
    r.SaimokuMei = k.saimoku;
    r.yousiki = yousiki;
    r.koumokusu = koumokusu;
    r.Sokuteibi = QDate(2024, 3, 5);
    for (int i = 0; i < rows.size(); ++i)
        r.LineDate << linedate::MakeRow(0, rows[i], i + 1);
    ASSERT_TRUE(SaveSheetData(r));
}

// The stored rows of a key, read through a record of its own ("<no sheet>"
// when the key is not stored).
inline QStringList storedRows(const SheetKey &k)
{
    Tdeki r;
    r.Kouji->kojimei = k.job;
    r.Kousyu->Kousyumei = k.kousyu;
    r.Kouku->Koukumei = k.kouku;
    r.Koumoku = k.koumoku;
    r.SaimokuMei = k.saimoku;
    if (!LoadSheetData(r))
        return {QStringLiteral("<no sheet>")};
    return r.LineDate;
}

// Runs act on the next modal dialog of type D once it is shown.
template <typename D>
void onModal(std::function<void(D &)> act)
{
    QTimer::singleShot(0, [act] {
        auto *d = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no modal dialog of the expected type";
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        act(*d);
    });
}

// A started main window on a copy of the template database in a temporary
// data folder (also the backup folder).
struct Window : ::testing::Test {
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
    // Cells 1..cols of grid rows 1..rows, one text per row joined by "|".
    QStringList gridRows(int rows, int cols) const
    {
        QStringList out;
        for (int r = 1; r <= rows; ++r) {
            QStringList cells;
            for (int c = 1; c <= cols; ++c)
                cells << w->Ad1->cell(c, r);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

// How a window test program starts: a home of its own, no pacing.
inline testsupport::TestStart windowTestStart()
{
    testsupport::TestStart start;
    start.beforeApp = [] { testsupport::usePrivateHome(); };
    start.afterApp = [] {
        QApplication::setQuitOnLastWindowClosed(false);
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
        msg::setPaceFactor(0);
    };
    return start;
}

}  // namespace wintest
