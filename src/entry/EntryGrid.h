// The entry grid Ad1 of the main window: column layouts (Ad1make), cell entry
// (Nyuryoku), the Enter/arrow moves and Down-key fill, recalculation
// (Saikeisan), the totals grid Ad3 (Ad3Make), sorting by station
// (SortSokuten) and the clipboard commands of its pop-up menu.
//
// The free functions work on grid models plus the settings they read, so they
// run without a window; class EntryGrid wires them to the grid widgets.
#pragma once

#include "AdvStringGrid.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>

class QMenu;

namespace entry {

// What the entry logic reads from the main window's controls.
struct EntrySettings {
    QString valueUnit = QStringLiteral("mm");      // ComboBox7: "mm", "cm", "m"
    QString diffUnit = QStringLiteral("mm");       // ComboBox8
    QString valueDecimals = QStringLiteral("0");   // ComboBox9: "0".."3"
    QString diffDecimals = QStringLiteral("0");    // ComboBox12
    QString averageDecimals = QStringLiteral("0"); // ComboBox10
    bool sagari = false;                           // CheckBox2 "下がり": design - measured
    int dataForm = 0;                              // RadioGroup2: 0 高さ, 1 厚さ, 2 幅
    int points = 0;                                // RadioGroup1: 0 3点, 1 5点
    QString stationInterval;                       // Edit2 "測点距離"
};

enum class Layout { Height3, Height5, Single };
enum class Role { None, Station, Position, Design, Measured, Difference, Remark };

inline constexpr int kAd1Rows = 501;  // header row + survey points 1..500

// Background colours of the value columns (Windows' 3-D light and inactive
// border colours, cream for the centre triplet).
inline const QColor kColor3DLight(227, 227, 227);
inline const QColor kColorInactiveBorder(244, 247, 252);
inline const QColor kColorCream(255, 251, 240);

Layout LayoutOf(const EntrySettings &s);    // from data form and point count
Layout LayoutOfColumns(int colCount);       // 19 -> Height5, 13 -> Height3, else Single
int ColumnCountOf(Layout l);                // 19, 13, 7
int DataColumnsWidthOf(Layout l);           // widths of the columns after 位置
int RemarkColumn(Layout l);                 // 18, 12, 6
Role ColumnRole(Layout l, int col);
QList<int> DifferenceColumns(Layout l);     // 5, 8, ...

// Unit factor of "mm" 1, "cm" 10, "m" 1000; 0 for any other text.
int UnitFactor(const QString &unit);
struct UnitFactors {
    double value = 1;  // fv (ComboBox7)
    double diff = 1;   // fd (ComboBox8)
};
// Unknown unit texts count as factor 1.
UnitFactors GetUnitFactors(const EntrySettings &s);

// Decimals of a decimals text "0".."3"; -1 for any other text.
int PatternDecimals(const QString &decimals);
// x with exactly `decimals` decimals (0..3), or in general form for any other.
QString FormatWithDecimals(double x, int decimals);

// Layout of the columns for the data form and point count; texts stay.
void Ad1make(GridModel &ad1, const EntrySettings &s);
// Window clear of the three grids: empty cells, row numbers, headers,
// widths, alignments, then Ad1make.
void ClearAd1(GridModel &ad1, const EntrySettings &s);
void ClearAd2(GridModel &ad2);
void ClearAd3(GridModel &ad3);

// Cell entry on (col, row) and its parts.
void FormatValueCell(GridModel &ad1, const EntrySettings &s, int col, int row);
void FormatDiffCell(GridModel &ad1, const EntrySettings &s, int col, int row);
void CalcRowDiffs(GridModel &ad1, const EntrySettings &s, int col, int row);
void Nyuryoku(GridModel &ad1, const EntrySettings &s, int col, int row);

// Recalculates every value and difference of Ad1, then the totals. False
// (after an error message) when a decimals box does not hold an integer.
bool Saikeisan(GridModel &ad1, GridModel &ad3, const EntrySettings &s);
// Sum, count and average of the differences into column 1 of Ad3; emptied
// when there is no difference.
bool Ad3Make(const GridModel &ad1, GridModel &ad3, const EntrySettings &s);
// Exchange sort of rows 1..last by station (column 1).
void SortSokuten(GridModel &ad1);

// Where Enter moves from (col, row): right, or down when `down`.
QPoint NextCellAfterEnter(int col, int row, int colCount, int rowCount, bool down);
// Down-key fill of the cell the grid has just moved to.
void FillDownCell(GridModel &ad1, const EntrySettings &s, int col, int row);
QString DigitsBeforePoint(const QString &s);
QString NonDigitChars(const QString &s);
// Enter cycle of the tolerance grid Ad2: (1,1) -> (1,2) -> (2,1) -> (2,2) -> (1,1).
QPoint Ad2NextCell(int col, int row);

// Paste of the pop-up menu: every cell of `sel` in turn is the origin of the
// clipboard text, column by column.
void PasteIntoRange(GridModel &grid, const QRect &sel, const QString &clip);

// The main window's entry grids and their handlers. The window creates the
// three grids, hands them over and gives the settings through `settings`.
// sheetChanged() is where the window sets SheetSaved := false.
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
