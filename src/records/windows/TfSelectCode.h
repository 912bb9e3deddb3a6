// "選択": list picker. The caller fills ListView1, shows it modally and reads
// the selected row (caption = job code) after OK.
#pragma once

#include "ListSort.h"
#include "uEditkoji.h"

#include <QDialog>
#include <optional>

class QPushButton;

class TfSelectCode : public QDialog {
    Q_OBJECT
public:
    explicit TfSelectCode(QWidget *parent = nullptr);

    TListView *ListView1() const { return m_list; }
    QPushButton *SelectButton() const { return m_select; }  // "選択"
    QPushButton *CancelButton() const { return m_cancel; }  // "キャンセル"

    // Shows the dialog modally; the chosen row (caption first) when closed
    // with 選択 and a row is selected, else nothing.
    std::optional<QStringList> choose();
    // The same with the list filled first: one row per job (code, name).
    std::optional<QStringList> chooseJob(const QList<KojiListItem> &jobs);

    static int &sortState();  // kept by the application object for the run

protected:
    void showEvent(QShowEvent *e) override;

private:
    TListView *m_list;
    QPushButton *m_select;
    QPushButton *m_cancel;
};

// The one picker of the run (created on first use).
TfSelectCode *fSelectCode();
