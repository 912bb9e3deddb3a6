// Work types and details: 工種登録 (lives for the run) with its order dialog
// 工種名リスト, and 細目名登録 (one use each). Both name dialogs work alike
// on their own record: 登録 and 削除 do nothing while the name is empty.
#pragma once

#include "FormControls.h"
#include "MasterDialog.h"

#include <memory>

class TKousyu;
class TSaimoku;

class TNameDialog : public TMasterDialog {
    Q_OBJECT
public:
    TNameDialog(const QString &caption, const QString &label, QWidget *parent = nullptr);

    void FormShow();           // empties the name box
    void ComboBox1DropDown();  // the record's names
    void Button1Click();       // 登録
    void D1Click();            // 削除(&D)
    void N1Click();            // 新規作成(&N)

    TDropCombo *ComboBox1;

protected:
    void showEvent(QShowEvent *e) override;
    virtual QStringList listNames() = 0;
    virtual void setName(const QString &name) = 0;
    virtual bool putName() = 0;
    virtual void deleteName() = 0;
};

class TfEditKousyu : public TNameDialog {
    Q_OBJECT
public:
    explicit TfEditKousyu(QWidget *parent = nullptr);
    ~TfEditKousyu() override;

    void Button3Click();  // 工種リスト

    QPushButton *Button3;
    TKousyu &record() { return *m_rec; }

protected:
    QStringList listNames() override;
    void setName(const QString &name) override;
    bool putName() override;
    void deleteName() override;

private:
    std::unique_ptr<TKousyu> m_rec;
};

TfEditKousyu *fEditKousyu();

class TfKousyuList : public TOrderListDialog {
    Q_OBJECT
public:
    explicit TfKousyuList(QWidget *parent = nullptr);
    void MakeList();
    bool saveOrder() override;

protected:
    void showEvent(QShowEvent *e) override;
};

class TfSaimokumei : public TNameDialog {
    Q_OBJECT
public:
    explicit TfSaimokumei(QWidget *parent = nullptr);
    ~TfSaimokumei() override;

    TSaimoku &record() { return *m_rec; }

protected:
    QStringList listNames() override;
    void setName(const QString &name) override;
    bool putName() override;
    void deleteName() override;

private:
    std::unique_ptr<TSaimoku> m_rec;
};
