// "保存場所の設定": data and backup folders, rounding rule and the options
// kept for the mix-design side.
#pragma once

#include <QColor>
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class Tfkankyouset : public QDialog {
    Q_OBJECT
public:
    explicit Tfkankyouset(QWidget *parent = nullptr);

    QLineEdit *Edit1() const { return m_edit1; }   // data folder
    QLineEdit *Edit5() const { return m_edit5; }   // backup folder
    QCheckBox *CheckBox1() const { return m_check[0]; }  // rounding rule
    QCheckBox *CheckBox2() const { return m_check[1]; }
    QCheckBox *CheckBox3() const { return m_check[2]; }
    QCheckBox *CheckBox4() const { return m_check[3]; }
    QCheckBox *CheckBox5() const { return m_check[4]; }
    QLineEdit *Edit2() const { return m_colour[0]; }
    QLineEdit *Edit3() const { return m_colour[1]; }
    QLineEdit *Edit4() const { return m_colour[2]; }
    int RadioGroup1Index() const;
    int RadioGroup2Index() const;
    void setRadioGroup1Index(int i);
    void setRadioGroup2Index(int i);

    // ＯＫ: checks the folders, stores the values and sets up a new database
    // file. Returns false (dialog stays open) when a folder is refused or the
    // set-up failed; the stored folders then stay as they were.
    bool Button2Click();

    // Reads the options shown on every activation.
    void readActivationValues();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void EnableLineOptions();
    void pickFolder(QLineEdit *edit, const QString &stored);
    void pickColour(QLineEdit *edit);
    static QColor colourOf(const QLineEdit *edit);
    static void setColour(QLineEdit *edit, const QColor &c);

    QLineEdit *m_edit1, *m_edit5;
    QCheckBox *m_check[5];
    QLineEdit *m_colour[3];
    QButtonGroup *m_radio1, *m_radio2;
    QGroupBox *m_linePanel;
};

// The one storage dialog of the run (created on first use, deleted with the
// application object).
Tfkankyouset *fkankyouset();

// Makes the data root folder (documents folder + "/VERDANO").
void MakeDataRootFolder();

// A folder the storage dialog accepts: not empty and passing
// dbfiles::CheckFolder (absolute, existing, listable, no control character).
bool AcceptableFolder(const QString &folder);
