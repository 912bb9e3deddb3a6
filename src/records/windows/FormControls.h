// Small controls shared by the windows: a combo box whose drop-down first
// runs a handler, and a titled radio group with an item index.
#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QString>
#include <QStringList>
#include <functional>

class QButtonGroup;

// Combo box whose drop-down first runs a handler (to refill its items, or to
// open a picker instead of the list). activated() is the user's choice.
class TDropCombo : public QComboBox {
    Q_OBJECT
public:
    explicit TDropCombo(QWidget *parent = nullptr);
    std::function<void()> onDropDown;
    bool replacesList = false;  // the handler shows a picker instead of the list
    void showPopup() override;
};

// A titled group of radio buttons with an item index; setting the index
// from code emits nothing, a user's click emits clicked().
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString &title, const QStringList &items, int columns, QWidget *parent = nullptr);
    int itemIndex() const;
    void setItemIndex(int index);
signals:
    void clicked();
private:
    QButtonGroup *m_group;
};


// Refills a drop-down list, keeping the text typed in the box.
void RefillCombo(QComboBox *box, const QStringList &items);
