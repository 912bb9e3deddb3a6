// The main window: sheet key and header values, the entry grid, tolerances,
// totals, commands and menus, and the sheet record they show.
#pragma once

#include "ChartJobs.h"
#include "FormControls.h"

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class AdvStringGrid;
class Tdeki;
namespace entry { class EntryGrid; struct EntrySettings; }

// The program's name, the main window's title.
QString ProductName();

// "保存確認": はい (6), いいえ (7), キャンセル (2).
class TfSaveCheck : public QDialog {
    Q_OBJECT
public:
    explicit TfSaveCheck(QWidget *parent = nullptr);
};

class Tfdekigata : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfdekigata(QWidget *parent = nullptr);
    ~Tfdekigata() override;

    // Creation handler: first-run folders and database, the shared record,
    // the database check after a version change, the cleared window. Raises
    // fb::DbError when the database cannot be set up.
    void FormCreate();
    // Show handler: caption, standard values, display options.
    void FormShow();
    void FormClear();

    // Hand-over between the controls and record().
    void FormToDb();
    void ToForm();
    void LineGetDate();
    void ToAd3();
    void AllOpenDate();

    // Commands.
    void Button5Click();   // 登録
    void N1Click();        // 新規作成
    void N5Click();        // 選択した工事名データ全て削除
    void N6Click();        // 表示中のデータのみ削除
    void N4Click();        // ファイル > 閉じる
    void K2Click();        // 環境設定
    void N16Click();       // データベースチェック
    void Button1Click();   // 工事名
    void Button4Click();   // データシート
    void P1Click();        // まとめて印刷
    void Button13Click();  // ヒストグラム
    void Button14Click();  // 管理図
    void N26Click();       // バラツキ状態印刷
    // What every print job reads from the controls, and a chart job besides.
    void fillPrintInput(SheetPrintInput &in);
    ChartJobInput chartJobInput();
    // The print switches 重さ, 80%/50% and company 80%/50% as the boxes show them.
    ChartInputs chartInputs() const;
    void ComboBox1DropDown();
    // Data lists, exchange files, backup (DataListForms.cpp, BackupForm.cpp).
    void O1Click();        // 開く
    void N22Click();       // 表示工事名でデータリストを開く
    void N17Click();       // 選択して削除
    void Button11Click();  // データ一覧
    void N20Click();       // データエクスポート
    void N21Click();       // データインポート
    // Import of one exchange file into the entry grid; false when refused.
    bool TextToGrid(const QString &fileName);
    void N14Click();       // バックアップを保存する
    void CheckFileDB();
    // Before the sheet is replaced: the save question while unsaved (see
    // SheetReplace.h). True when the caller may go on.
    bool ConfirmSheetReplace();
    // Data form (RadioGroup2) as if clicked: empties and lays out the grid.
    void SetDataForm(int index);

    // The sheet record the window shows (made by FormCreate).
    Tdeki &record() const { return *m_record; }
    // Whether the window holds nothing that needs saving.
    bool sheetSaved() const { return m_sheetSaved; }
    void setSheetSaved(bool saved) { m_sheetSaved = saved; }

    entry::EntrySettings entrySettings() const;
    entry::EntryGrid *entryGrid() const { return m_entry; }

    // The buttons other code connects to or presses.
    QPushButton *kousyuButton() const { return Button2; }      // 工種名
    QPushButton *koukuButton() const { return Button3; }       // 工区名
    QPushButton *saveButton() const { return Button5; }        // 登録
    QPushButton *recalcButton() const { return Button8; }      // 再計算
    QPushButton *sokuteisyaButton() const { return Button10; } // 測定者
    QPushButton *dataListButton() const { return Button11; }   // データ一覧
    QPushButton *saimokuButton() const { return Button12; }    // 細目名
    QPushButton *histogramButton() const { return Button13; }  // ヒストグラム
    QPushButton *chartButton() const { return Button14; }      // 管理図
    QPushButton *kikakuButton() const { return Button15; }     // 規格値
    QPushButton *simButton() const { return Button19; }        // SIM (hidden simulation)
    QPushButton *osButton() const { return Button20; }         // OS (hidden simulation switch)

    // Controls (names as other code refers to them).
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7;
    TDropCombo *ComboBox1, *ComboBox2, *ComboBox3, *ComboBox4, *ComboBox5, *ComboBox6,
        *ComboBox7, *ComboBox8, *ComboBox9, *ComboBox10, *ComboBox11, *ComboBox12;
    TRadioGroup *RadioGroup1, *RadioGroup2, *RadioGroup3, *RadioGroup4;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6;
    QLabel *Label18, *Label19, *Label20;
    AdvStringGrid *Ad1, *Ad2, *Ad3;
    QAction *N1, *O1, *N22, *N5, *N6, *N17, *P1, *N14, *N20, *N21, *N26, *N4;
    QAction *K1, *S1, *M1, *C1, *T1, *R1, *N9, *I1;
    QAction *H1, *J1, *K2, *Simulation1, *N16, *H3;

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    QPushButton *Button1, *Button2, *Button3, *Button4, *Button5, *Button6, *Button7, *Button8,
        *Button9, *Button10, *Button11, *Button12, *Button13, *Button14, *Button15, *Button16,
        *Button17, *Button18, *Button19, *Button20;

    void buildControls();
    QWidget *buildHeaderFields(QWidget *body);
    QGridLayout *buildLayoutChoices(QWidget *body);
    QHBoxLayout *buildSettingsRow(QWidget *body);
    QGroupBox *buildUnitBox(QWidget *body);
    QGroupBox *buildDecimalsBox(QWidget *body);
    QWidget *buildLowerPanel(QWidget *body);
    QWidget *buildTotalUnits(QWidget *panel2);
    QWidget *buildRecalcButtons(QWidget *panel2);
    QGridLayout *buildCommandArea(QWidget *body, QWidget *panel2);
    void buildMenus();
    void connectHandlers();
    void fillDecimals(QComboBox *box, const QString &unit);
    void dataFormClicked();
    void runDatabaseCheck();

    std::unique_ptr<Tdeki> m_record;
    entry::EntryGrid *m_entry = nullptr;
    TfSaveCheck *m_saveCheck = nullptr;
    bool m_sheetSaved = true;
    bool m_shown = false;
    bool m_lastSaveWrote = false;
};

// Empties the key and header values of the record, keeping ID, date,
// authority, remark, class width, in-house name, period, job code, rows and
// statistics.
void ClearDekiData(Tdeki &rec);
