// The main window's entry grids Ad1, Ad2, Ad3 as widgets: their sizes and
// options, key handlers and pop-up menu over the computations of EntryGrid.h.
#pragma once

#include "AdvStringGrid.h"
#include "EntryGrid.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QMenu;

namespace entry {

// The main window's entry grids and their handlers. The window creates the
// three grids, hands them over and gives the settings through `settings`.
// sheetChanged() is where the window marks its sheet unsaved.
class EntryGrid : public QObject {
    Q_OBJECT
public:
    using SettingsProvider = std::function<EntrySettings()>;

    // Sizes and options of the grids are set here (Ad1 501 rows, Ad2 3 x 3,
    // Ad3 2 x 3 read-only without fixed cells); ad2 may be null.
    EntryGrid(AdvStringGrid *ad1, AdvStringGrid *ad2, AdvStringGrid *ad3,
              SettingsProvider settings, QObject *parent = nullptr);

    AdvStringGrid *ad1() const { return m_ad1; }
    AdvStringGrid *ad2() const { return m_ad2; }
    AdvStringGrid *ad3() const { return m_ad3; }

    void Ad1make();
    void Nyuryoku();          // on Ad1's current cell
    bool Saikeisan();
    bool Ad3Make();
    void SortSokuten();
    void FormClear();         // the grid part of the window's clear

    // Direction of the move after Enter: "→" at start, "↓" after Button7Click.
    QString directionCaption() const;
    void Button7Click();
    void Button8Click();      // 再計算
    void Button9Click();      // 測点順に並べ替え
    void Button18Click();     // 入力シート新規作成
    void RadioGroup1Click();  // 3点 / 5点 chosen
    // Data form chosen; the window sets RadioGroup1 to 3点 first for 厚さ / 幅
    // and enables RadioGroup1 only for 高さ.
    void RadioGroup2Click();

    // Pop-up menu of Ad1: installPopupMenu gives Ad1 the menu PopupMenu1
    // with コピー(&C), 切り取り(&X), 貼り付け(&V), 削除(&D) wired to these.
    QMenu *installPopupMenu();
    void C2Click();
    void X1Click();
    void V1Click();
    void D2Click();

signals:
    void sheetChanged();

private:
    void onAd1KeyDown(int key, Qt::KeyboardModifiers mods, int col, int row);
    void onAd1KeyUp(int key, Qt::KeyboardModifiers mods, int col, int row);
    void onAd2KeyDown(int key, Qt::KeyboardModifiers mods, int col, int row);

    QPointer<AdvStringGrid> m_ad1, m_ad2, m_ad3;
    SettingsProvider m_settings;
    bool m_down = false;
};

}  // namespace entry
