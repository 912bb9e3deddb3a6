/*
 * Asks the user to confirm the printer before a batch print and reports the answer through the
 * dialog's result code. It does not choose or remember a printer itself: the caller writes the
 * name into Label3 and acts on the code that exec returns.
 */
#include "uIkatuprinter.h"
#include "UserAction.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfIkatuprinter::TfIkatuprinter(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("プリンタ設定"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Label1 = new QLabel(QStringLiteral("プリンタ名："), this);
    Label3 = new QLabel(this);
    Label2 = new QLabel(QStringLiteral("プリンタを変更したい場合は設定を押してください"), this);
    Label4 = new QLabel(QStringLiteral("印刷を押すと印刷を開始します"), this);
    Button1 = new QPushButton(QStringLiteral("印刷"), this);
    Button2 = new QPushButton(QStringLiteral("設定"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    // With autoDefault off, Enter in the dialog does not press a button, so printing does not
    // start by accident.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    auto *name = new QHBoxLayout;
    name->addWidget(Label1);
    name->addWidget(Label3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(name);
    layout->addWidget(Label2);
    layout->addWidget(Label4);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    useraction::connect(Button1, &QPushButton::clicked, this, [this] { done(ResultPrint); });
    useraction::connect(Button2, &QPushButton::clicked, this, [this] { done(ResultSettings); });
}

// QDialog calls this for Esc and the close box. Its own version would return 0; ending with
// ResultCancel keeps the answer within the codes of the enum.
void TfIkatuprinter::reject()
{
    done(ResultCancel);
}
