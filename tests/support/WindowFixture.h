// The window tests' fixture: answered messages, a database with every table
// made once and copied per test, a started main window with its key and unit
// boxes set as a user sets them, stored sheets, modal dialogs handled once
// shown, and how a window test program starts.
#pragma once

#include "AceUtil.h"
#include "DataFolderFixture.h"
#include "AdvStringGrid.h"
#include "LineDate.h"
#include "MessageService.h"
#include "QtPrinters.h"
#include "Registry.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "TestSettings.h"
#include "TestMain.h"
#include "TestMessages.h"
#include "TestSupport.h"
#include "Tfmeta.h"
#include "uEditkoji.h"
#include "fbdb.h"
#include "uEditkousyu.h"
#include "uKouku.h"
#include "udekigata.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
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

// Runs `fill` on the dialog once it is shown modally, then closes it with
// accept (true) or reject (false).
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

inline void clickRadio(TRadioGroup *g, int index)
{
    g->findChildren<QRadioButton *>().at(index)->click();
}

// A started main window on a copy of the template database in a temporary
// data folder (also the backup folder).
struct Window : testsupport::DataFolderBase {
    std::unique_ptr<Tfdekigata> w;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DataFolderBase::SetUp());
        ASSERT_TRUE(QFile::copy(templateDatabase(), dataDir.filePath(QStringLiteral("QX71.FDB"))));
        WriteRegString(QStringLiteral("qx71backpassdata"), dataDir.path());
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
        DataFolderBase::TearDown();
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
    void setKey(const QString &job, const QString &kousyu, const QString &kouku, const QString &koumoku,
                const QString &saimoku)
    {
        w->ComboBox1->setEditText(job);
        w->ComboBox2->setEditText(kousyu);
        w->ComboBox3->setEditText(kouku);
        w->ComboBox4->setEditText(koumoku);
        w->ComboBox11->setEditText(saimoku);
    }
    // Units and decimals as chosen from their lists (the decimals checked taken).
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
        ASSERT_EQ(w->ComboBox9->currentText(), dec);
        ASSERT_EQ(w->ComboBox10->currentText(), avg);
        ASSERT_EQ(w->ComboBox12->currentText(), diffDec);
    }
};

// Whether saves show the program's saving notice (a modal window that closes
// itself) or nothing.
enum class SavingNotice { None, Program };

// How a window test program starts: a home of its own, no pacing, quitting
// only when told, and the saving notice asked for.
inline testsupport::TestStart windowTestStart(SavingNotice notice = SavingNotice::None)
{
    testsupport::TestStart start;
    start.beforeApp = [notice] {
        if (notice == SavingNotice::Program)
            Tfmeta::install();
        testsupport::usePrivateHome();
    };
    start.afterApp = [] {
        QApplication::setQuitOnLastWindowClosed(false);
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
        msg::setPaceFactor(0);
    };
    return start;
}

}  // namespace wintest
