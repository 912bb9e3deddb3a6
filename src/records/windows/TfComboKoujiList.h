// "工事名リスト": job picker. Showing fills the list with all jobs (code,
// name) ordered by code; after OK the selected row is caption = job code,
// sub-item 0 = job name.
#pragma once

#include "ListSort.h"
#include "uEditkoji.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

class TfComboKoujiList : public QDialog {
    Q_OBJECT
public:
    explicit TfComboKoujiList(QWidget *parent = nullptr);

    // Where the job rows come from: each row is {code, name}. The default
    // (also after an empty function) reads the job table of the current
    // database through TKoji2.
    using JobRows = std::function<QList<QStringList>()>;
    static void setJobSource(JobRows source);

    TListView *ListView1() const { return m_list; }
    QPushButton *SelectButton() const { return m_select; }  // "選択"
    QPushButton *CloseButton() const { return m_close; }    // "閉じる"

    // Shows the dialog modally; the chosen job's code and name after OK
    // with a row, else nothing.
    std::optional<KojiListItem> choose();

    static int &sortState();  // kept by the application object for the run

protected:
    void showEvent(QShowEvent *e) override;

private:
    void MakeList();

    TListView *m_list;
    QLabel *m_label;
    QPushButton *m_select;
    QPushButton *m_close;
};

TfComboKoujiList *fComboKoujiList();
