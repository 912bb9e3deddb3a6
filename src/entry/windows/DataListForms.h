// Windows of the data lists: the sheet list to open (TfDatayomikomi), the
// list to delete from (TfDeleteDataDekigataForm), the registered-data browser
// (TfTourokudataitiran) and the export dialog (TfDekigataEX2). The main
// window's handlers that open them are defined in DataListForms.cpp.
#pragma once

#include "DataLists.h"
#include "ListSort.h"

#include <QDialog>
#include <QList>

class AdvStringGrid;
class GridModel;
class QLabel;
class Tfdekigata;
class QLineEdit;
class QListWidget;
class QPushButton;

// The rows of a sheet list view (caption KOJIID, sub-items the key).
void FillHeadListView(TListView *view, const QList<HeadListRow> &rows);
// The listed row a list view's row shows.
HeadListRow HeadRowOf(const QStringList &viewRow);

// "データの読み込み": 選択 closes with OK, 閉じる without; a double click acts
// as 選択; a heading click sorts.
class TfDatayomikomi : public QDialog {
    Q_OBJECT
public:
    explicit TfDatayomikomi(QWidget *parent = nullptr);
    TListView *ListView1() const { return m_list; }
    QPushButton *SelectButton() const { return m_select; }
    QPushButton *CloseButton() const { return m_close; }
    static int &sortState();  // kept by the application object for the run

private:
    TListView *m_list;
    QPushButton *m_select, *m_close;
};

// "データ一覧" for deletion: 削除 closes with OK, 閉じる without; a double
// click acts as 削除; no sorting.
class TfDeleteDataDekigataForm : public QDialog {
    Q_OBJECT
public:
    explicit TfDeleteDataDekigataForm(QWidget *parent = nullptr);
    TListView *ListView1() const { return m_list; }
    QPushButton *DeleteButton() const { return m_delete; }
    QPushButton *CloseButton() const { return m_close; }

private:
    int m_state = 0;
    TListView *m_list;
    QPushButton *m_delete, *m_close;
};

// "登録データ一覧": seven cascading lists from job to measurement date. Each
// item carries its value (Qt::UserRole) and, in list 1, the job code
// (Qt::UserRole + 1), so no text is ever split.
class TfTourokudataitiran : public QDialog {
    Q_OBJECT
public:
    explicit TfTourokudataitiran(QWidget *parent = nullptr);

    // Empties the lists, edits and holder, then fills list 1.
    void Reset();
    // A click in list k (1..7) on its current item.
    void ListClick(int k);
    // 読み込み: the choices into the main window, which opens the sheet; the
    // browser closes unless the main window's save question was cancelled.
    void Button1Click();

    QListWidget *List(int k) const { return m_lists[k - 1]; }
    // The edit box under list k, which shows its choice.
    QLineEdit *EditOf(int k) const { return m_edits[k - 1]; }
    Titiran &Holder() { return m_itiran; }
    QPushButton *ReadButton() const { return m_read; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void fill(int k);
    void clearAfter(int k);

    Titiran m_itiran;
    QString m_code;
    QListWidget *m_lists[7];
    QLineEdit *m_edits[7];
    QPushButton *m_read, *m_close;
};

// The browser of the run (created on first use).
TfTourokudataitiran *fTourokudataitiran(Tfdekigata &main);

// チェック of the export grid: when row 1 is ticked, clears every box;
// otherwise ticks rows 1..sheetCount, every row that holds a stored sheet
// (also one whose job code is empty).
void ToggleExportChecks(GridModel &grid, int sheetCount);

// "データエクスポート": folder, the list of stored sheets with a check box per
// row, チェック, ファイル保存 (OK) and 閉じる.
class TfDekigataEX2 : public QDialog {
    Q_OBJECT
public:
    explicit TfDekigataEX2(QWidget *parent = nullptr);

    // One grid row per listed sheet (at least 5000 rows).
    void SetSheets(const QList<HeadListRow> &rows);
    // The listed sheets whose boxes are ticked, in row order.
    QList<HeadListRow> CheckedSheets() const;

    QLineEdit *Edit1() const { return m_edit1; }
    AdvStringGrid *Ad1() const { return m_ad1; }
    QPushButton *Button3() const { return m_check; }
    QPushButton *SaveButton() const { return m_save; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    QLineEdit *m_edit1;
    AdvStringGrid *m_ad1;
    QPushButton *m_choose, *m_check, *m_save, *m_close;
    QList<HeadListRow> m_rows;
};
