/*
 * Gives a combo box a handler that runs before its list opens, and a radio group an item index
 * that is the button id in a QButtonGroup. RefillCombo swaps a list's items without losing the
 * typed text.
 */
#include "FormControls.h"
#include "UserAction.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TDropCombo::TDropCombo(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

void TDropCombo::showPopup()
{
    if (onDropDown) {
        const QString keep = currentText();
        if (replacesList) {
            useraction::run(QString(), onDropDown);
            return;
        }
        if (!useraction::run(QString(), onDropDown))
            return;
        // A refill by the handler can change the edit text, so what stood there before is put
        // back.
        if (isEditable() && currentText() != keep)
            setEditText(keep);
    }
    QComboBox::showPopup();
}

TRadioGroup::TRadioGroup(const QString &title, const QStringList &items, int columns, QWidget *parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this))
{
    auto *lay = new QGridLayout(this);
    lay->setContentsMargins(6, 2, 6, 2);
    lay->setSpacing(2);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        m_group->addButton(b, i);
        // Filled row by row: with 2 columns, item 3 lands in row 1, column 1. columns must not be
        // 0.
        lay->addWidget(b, i / columns, i % columns);
    }
    connect(m_group, &QButtonGroup::idClicked, this, [this](int) { emit clicked(); });
}

int TRadioGroup::itemIndex() const { return m_group->checkedId(); }

void TRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *b = m_group->button(index)) {
        b->setChecked(true);
    } else if (QAbstractButton *c = m_group->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so an index without a
        // button, such as -1, needs this lifted for a moment.
        m_group->setExclusive(false);
        c->setChecked(false);
        m_group->setExclusive(true);
    }
}

void RefillCombo(QComboBox *box, const QStringList &items)
{
    const QString keep = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(keep);
}
