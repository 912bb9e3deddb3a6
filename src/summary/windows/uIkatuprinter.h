// プリンタ設定 of the batch print: the printer to be used, 印刷 (1) or
// 設定 (6, choose another printer); the close box cancels (2).
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TfIkatuprinter : public QDialog {
    Q_OBJECT
public:
    enum { ResultPrint = 1, ResultCancel = 2, ResultSettings = 6 };
    explicit TfIkatuprinter(QWidget *parent = nullptr);

    QLabel *Label1, *Label2, *Label3, *Label4;
    QPushButton *Button1, *Button2;

protected:
    void reject() override;
};
