// "標準値の登録": edits the standard values of the run-time store
// (hyoujyunStore(), HyoujyunStore.h). Edits go into the store at once, so the
// next print uses them; 登録 writes them to the settings, 閉じる writes
// nothing, and every showing reloads the store from the settings. The print
// switches are written at the moment of the click.
#pragma once

#include <QDialog>
#include <array>
#include <functional>
#include <map>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QVBoxLayout;
class THyoujyunStore;

class TfHyoujyun : public QDialog {
    Q_OBJECT
public:
    explicit TfHyoujyun(THyoujyunStore &store, QWidget *parent = nullptr);

    // Registers the one dialog of the run as OpenHyoujyunDialog().
    static void install();

    // Colour choice from the shown TColor: the chosen one, nothing when
    // cancelled. Tests replace it.
    using ColorChooser = std::function<std::optional<int>(int color)>;
    static void setColorChooser(ColorChooser chooser);

    // Grid set-up (header row, widths, font size).
    void MakeAd2();
    void MakeAd3();
    void MakeAd4();
    void MakeAd5();
    void MakeAd6();
    void MakeAd7();
    void MakeAd8();

    void FormShow();      // what showing does: reload everything
    void TourokuClick();  // 登録
    // Colour dialog for the row-1 cell of a colour grid's column.
    void ChooseGridColor(QTableWidget *grid, int column);
    void ChooseEditColor(QLineEdit *edit);
    void ResetGrid(QTableWidget *grid);  // its 初期設定 button

    QTableWidget *grid(int n) const { return m_ad[n]; }  // Ad2 … Ad8
    QCheckBox *checkBox(const QString &name) const;       // "CheckBox1" …
    QLineEdit *Edit1() const { return m_edit1; }
    QLineEdit *Edit2() const { return m_edit2; }
    QLineEdit *Edit3() const { return m_edit3; }
    QComboBox *ComboBox1() const { return m_combo1; }
    QComboBox *ComboBox2() const { return m_combo2; }
    QButtonGroup *RadioGroup1() const { return m_rg1; }
    QButtonGroup *RadioGroup2() const { return m_rg2; }
    QButtonGroup *RadioGroup3() const { return m_rg3; }
    QPushButton *TourokuButton() const { return m_touroku; }
    QPushButton *CloseButton() const { return m_close; }

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A page of the dialog; its print switches go in at switchesAt.
    struct Page {
        QWidget *widget;
        QVBoxLayout *layout;
        int switchesAt;
    };
    Page buildUnitsPage();
    Page buildChartColoursPage(std::array<QPushButton *, 9> &resets);
    Page buildSheetColoursPage(std::array<QPushButton *, 9> &resets);
    void addPrintSwitches(std::array<Page, 3> pages);
    void buildButtons();
    void connectHandlers(const std::array<QPushButton *, 9> &resets);
    QTableWidget *newGrid(int columns);
    void setupGrid(QTableWidget *grid, const QStringList &heads, int width, int fontSize);
    void showStore();       // store → widgets
    void showColorCells(QTableWidget *grid);
    void showKindCells(QTableWidget *grid);
    int *colorCell(QTableWidget *grid, int column);
    QString *kindCell(QTableWidget *grid, int column);
    void Ad2Popup(const QPoint &pos);

    THyoujyunStore &m_store;
    std::array<QTableWidget *, 9> m_ad{};  // 2 … 8 (index as the grid's name)
    std::map<QString, QCheckBox *> m_checks;
    QTabWidget *m_pages;
    QLineEdit *m_edit1, *m_edit2, *m_edit3;
    QComboBox *m_combo1, *m_combo2;
    QButtonGroup *m_rg1, *m_rg2, *m_rg3;
    QPushButton *m_touroku, *m_close;
    bool m_filling = false;
};

// The one dialog of the run (created on first use, on the run-time store).
TfHyoujyun *fHyoujyun();
