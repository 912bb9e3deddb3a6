/*
 * Builds the backup dialog, fills in its texts whenever it is shown and runs the save under a
 * progress window. The folder fields only inform: the save reads both folders from the settings
 * again and takes nothing but the name from the dialog.
 */
#include "BackupForm.h"

#include "Backup.h"
#include "ProgressWindow.h"
#include "Registry.h"
#include "WaitCursor.h"
#include "udekigata.h"
#include "UserAction.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfBackupSaveForm::TfBackupSaveForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("バックアップ保存"));
    m_label3 = new QLabel(this);
    m_edit1 = new QLineEdit(this);
    m_edit1->setEnabled(false);
    m_edit2 = new QLineEdit(this);
    m_save = new QPushButton(this);
    m_close = new QPushButton(QStringLiteral("閉じる"), this);
    m_save->setMinimumHeight(44);
    // Keeps Enter in the name field from starting a save.
    m_save->setAutoDefault(false);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("バックアップ保存先"), this), 0, 0);
    grid->addWidget(m_edit1, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("バックアップのファイル名"), this), 1, 0);
    grid->addWidget(m_edit2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_close);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_label3);
    lay->addLayout(grid);
    lay->addLayout(buttons);
    resize(460, 170);
    // The result is dropped, and the dialog stays open after a save.
    useraction::connect(m_save, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void TfBackupSaveForm::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_save->setText(QStringLiteral("バックアップ\n保存"));
    m_edit1->setText(QDir::toNativeSeparators(GetBackupFolder()));
    // The name is proposed anew from the current time at each showing and replaces what was typed
    // before.
    m_edit2->setText(backup::DefaultName(QDateTime::currentDateTime()));
    m_label3->setText(QStringLiteral("試験データの保存先 ") + QDir::toNativeSeparators(GetDbFileName()));
}

bool TfBackupSaveForm::Button2Click()
{
    const QString name = m_edit2->text();
    // The beep does not end the save here; SaveBackup still gets the name, and its result is what
    // counts.
    if (backup::NameHasForbiddenChars(name))
        QApplication::beep();
    // Both folders as stored now, not as the edits show them.
    const WaitCursor wait;
    // The window must outlive SaveBackup, which reports to it.
    ProgressWindow progress(this, QStringLiteral("バックアップ保存"), QString());
    // The copy, then its check, both in whole megabytes.
    constexpr qint64 mb = qint64(1) << 20;
    // The stages stand in the order of the work. Bytes are divided by 1048576, so 52428800 bytes
    // show as 50 MB.
    progress.setStages({{QStringLiteral("バックアップを保存しています。"), QStringLiteral("MB"), mb},
                        {QStringLiteral("コピーしたファイルを検査しています。"), QStringLiteral("MB"), mb}});
    return backup::SaveBackup(GetDbFileName(), GetBackupFolder(), name, progress.report());
}

void Tfdekigata::N14Click()
{
    TfBackupSaveForm dlg(this);
    dlg.exec();
}
