// 出来形とりまとめ表: the summary window of a job and its data-choice form
// データ選択. The window is a thin layer over the summary library
// (Torimatome.h, SummaryPrint.h): it copies its boxes into the calls and
// shows their messages.
#pragma once

#include "AdvStringGrid.h"
#include "SummaryPrint.h"
#include "uEditkoji.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;

// データ選択: とりまとめ表 = 1, ソルベナ = 6, キャンセル = 7, close box = 2.
class TfTorimatomehyouSentakuCheck : public QDialog {
    Q_OBJECT
public:
    enum { ResultSaved = 1, ResultExtract = 6, ResultCancel = 7, ResultClosed = 2 };
    explicit TfTorimatomehyouSentakuCheck(QWidget *parent = nullptr);
    void reject() override { done(ResultClosed); }
};

class TfTorimatomehyou : public QDialog {
    Q_OBJECT
public:
    explicit TfTorimatomehyou(QWidget *parent = nullptr);

    // The menu's entry: opens with the main window's job name (ComboBox1)
    // and code (Edit1), shown modally.
    void ShowModalFor(const QString &mainJobName, const QString &mainJobCode);
    // Opening flow without showing (also used by ShowModalFor).
    void FormShow(const QString &mainJobName, const QString &mainJobCode);

    void Button1Click();   // 検索
    void Button2Click();   // 読み直し
    void BitBtn3Click();   // 検索2
    void Button7Click();   // 指定
    void Button4Click();   // 登録
    void Button3Click();   // プレビュー
    void BitBtn1Click();   // row up
    void BitBtn2Click();   // row down
    void I1Click();        // 行挿入
    void E1Click();        // 行削除
    void D1Click();        // 削除

    bool makerLayoutShown() const { return m_maker; }
    summary::SummaryPrintOptions printOptions() const;
    summary::SummaryLayout printLayout() const;

    // Replaceable steps (tests): the job picker (code, name of the chosen
    // job; nothing when none was chosen), the data-choice form, the folder
    // dialog.
    std::function<std::optional<KojiListItem>()> pickJob;
    std::function<int()> askDataChoice;
    std::function<QString(const QString &start)> chooseFolder;

    QLineEdit *Edit1, *Edit2, *Edit3;
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button7;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6;
    AdvStringGrid *Ad1;
    QMenu *PopupMenu1;

private:
    void buildControls();
    void connectHandlers();
    void applyLayout();                 // the layout in use, again
    void showLayout(bool maker);        // grid cleared, layout set
    void loadSaved(const QString &job);
    void readOptions();
    void reportLeftOut(int count);
    bool jobNameGiven();
    void makerPreviewRows();

    QString koujimei;
    bool m_maker = false;
};

// The one summary window of the run (created on first use, its tables made
// sure of then; deleted with the application object).
TfTorimatomehyou *fTorimatomehyou();
