// The shared window fixture with what the entry-command tests add: key and
// unit boxes set as a user sets them, radio clicks, and a modal dialog
// filled and closed once it is shown.
#pragma once

#include "WindowFixture.h"

#include "Tfmeta.h"

#include <QDialog>
#include <QRadioButton>

namespace winfix {

inline void clickRadio(TRadioGroup *g, int index)
{
    g->findChildren<QRadioButton *>().at(index)->click();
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

struct MainWindowTest : wintest::Window {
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

// How a window test program starts, with the saving notice of the program.
inline testsupport::TestStart windowTestStart()
{
    testsupport::TestStart start = wintest::windowTestStart();
    start.beforeApp = [before = start.beforeApp] {
        Tfmeta::install();
        before();
    };
    return start;
}

}  // namespace winfix
