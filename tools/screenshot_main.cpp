// Starts the main window as the program does, types a short 3-point height
// sheet into it through key events and saves a picture of the window.
// Usage: screenshot_main <out.png>   (settings and data folder prepared by
// screenshot_main.sh).
#include "AdvStringGrid.h"
#include "ToolStart.h"
#include "MessageService.h"
#include "Tfmeta.h"
#include "Ukankyouset.h"
#include "fbdb.h"
#include "udekigata.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <cstdio>

#ifndef VERDANO_VERSION
#define VERDANO_VERSION "1.0.0.0"  // as the program's, so no database check runs
#endif

namespace {

// Keys go to the focused widget when it is the grid or lies inside it, such as an open cell
// editor. With no focus, or focus elsewhere, they go to the grid itself.
QWidget *editorOf(AdvStringGrid *g)
{
    QWidget *f = QApplication::focusWidget();
    return f && (f == g || g->isAncestorOf(f)) ? f : g;
}

void typeCell(AdvStringGrid *g, int col, int row, const QString &text)
{
    g->setCurrentCell(col, row);
    // The target is looked up again for every character, because the first key can open an editor
    // that takes the focus from the grid.
    for (QChar ch : text)
        QTest::keyClicks(editorOf(g), QString(ch));
    // Return ends the entry, so the text is in the cell before the next one is chosen.
    QTest::keyClick(editorOf(g), Qt::Key_Return);
}

}  // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("verdano"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VERDANO_VERSION));
    printMessages();

    Tfdekigata w;
    if (!createWindow(w))
        return 1;
    MakeDataRootFolder();
    w.show();
    // The window is made active and its events are processed first, since the typing below depends
    // on keyboard focus.
    w.activateWindow();
    QApplication::processEvents();

    w.ComboBox1->setEditText(QStringLiteral("一般国道髙橋～北見線 道路改良工事"));
    w.Edit1->setText(QStringLiteral("R06-001"));
    w.ComboBox2->setEditText(QStringLiteral("舗装工"));
    w.ComboBox11->setEditText(QStringLiteral("上層路盤工"));
    w.ComboBox3->setEditText(QStringLiteral("第①工区"));
    w.ComboBox6->setEditText(QStringLiteral("山田 太郎"));
    w.Edit2->setText(QStringLiteral("20"));
    w.Edit3->setText(QStringLiteral("No.0～No.3"));
    w.Ad2->setCell(1, 1, QStringLiteral("+40"));
    w.Ad2->setCell(1, 2, QStringLiteral("-40"));
    w.Ad2->setCell(2, 1, QStringLiteral("+30"));
    w.Ad2->setCell(2, 2, QStringLiteral("-30"));

    w.Ad1->setFocus();
    // A name followed by three pairs of values. The loop below puts pair k into columns 3 + 3k and
    // 4 + 3k: for k = 1, 12.400 goes to column 6 and 12.389 to column 7.
    const char *rows[][7] = {
        {"No.0", "12.350", "12.362", "12.400", "12.389", "12.350", "12.341"},
        {"No.1", "12.410", "12.418", "12.460", "12.472", "12.410", "12.405"},
        {"No.2", "12.470", "12.466", "12.520", "12.531", "12.470", "12.480"},
        {"No.3", "12.530", "12.541", "12.580", "12.577", "12.530", "12.522"},
    };
    w.ComboBox7->setCurrentText(QStringLiteral("m"));
    // The drop-down handler is called by hand before the choice, as opening the list would do.
    w.ComboBox9->onDropDown();
    w.ComboBox9->setCurrentText(QStringLiteral("3"));
    int r = 1;
    for (const auto &row : rows) {
        typeCell(w.Ad1, 1, r, QString::fromUtf8(row[0]));
        for (int k = 0; k < 3; ++k) {
            typeCell(w.Ad1, 3 + 3 * k, r, QString::fromUtf8(row[1 + 2 * k]));
            typeCell(w.Ad1, 4 + 3 * k, r, QString::fromUtf8(row[2 + 2 * k]));
        }
        ++r;
    }
    // r is now 5, the row after the last one typed, so the cursor rests on an unused row in the
    // picture.
    w.Ad1->setCurrentCell(1, r);
    QApplication::processEvents();
    if (!w.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    // The typed sheet is never stored here; it is marked as saved before the window is destroyed.
    w.setSheetSaved(true);
    fb::releaseIdleAttachments();
    return 0;
}
