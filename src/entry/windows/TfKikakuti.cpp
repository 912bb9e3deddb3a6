/*
 * Lets the user look up, enter, delete and print one rule at a time. The controls hold the rule
 * being edited: fields() reads them into a KikakuFields, setFields() writes one back, and m_rec is
 * the record behind them. Showing the dialog or typing in a key box sends the key through
 * KikakuShowKey into the record and back to the controls, while registering and deleting first
 * copy the controls into the record with FormToDb. m_quiet must be set whenever code writes a key
 * box, or that write would start another lookup.
 */
#include "TfKikakuti.h"

#include "AppOwned.h"

#include "KikakuList.h"
#include "RunLong.h"
#include "TfEditKousyu.h"
#include "uKikakuti.h"
#include "udekigata.h"
#include "uEditkousyu.h"
#include "uSaimoku.h"
#include "UserAction.h"
#include "uDekiPrinter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

// The key source of the dialogs (tests), kept by the application object.
struct KikakutiKeySource {
    // May be empty; FormShow then takes the key from the main window.
    TfKikakuti::KeySource source;
};

namespace {

// Gives a copy, and an empty function when there is no holder, so the caller needs just one test.
TfKikakuti::KeySource keySource()
{
    const KikakutiKeySource *k = appowned::get<KikakutiKeySource>();
    return k ? k->source : TfKikakuti::KeySource();
}

// The items into a key box; quiet (the dialog's m_quiet) holds meanwhile, so
// the box's text set back reloads no rule.
void refillKeyBox(bool &quiet, QComboBox *box, const QStringList &items)
{
    // The former value is put back rather than false, so a call made while the flag is already set
    // does not switch lookups on too early.
    const bool was = quiet;
    quiet = true;
    RefillCombo(box, items);
    quiet = was;
}

}  // namespace

// Without a holder the source is dropped silently. An empty function brings back the main window
// as the source.
void TfKikakuti::setKeySource(KeySource source)
{
    if (KikakutiKeySource *k = appowned::get<KikakutiKeySource>())
        k->source = std::move(source);
}

// The record is made before any control, since the handlers connected below use it without a null
// test.
TfKikakuti::TfKikakuti(QWidget *parent) : QDialog(parent), m_rec(std::make_unique<TKikaku>())
{
    setWindowTitle(QStringLiteral("規格値の登録"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto *bar = new QMenuBar(this);
    QMenu *file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    N1 = file->addAction(QStringLiteral("新規作成(&N)"));
    file->addSeparator();
    D1 = file->addAction(QStringLiteral("データ削除(&D)"));
    C1 = file->addAction(QStringLiteral("閉じる(&C)"));

    Button4 = new QPushButton(QStringLiteral("工種名"), this);
    Button5 = new QPushButton(QStringLiteral("細目名"), this);
    ComboBox1 = new TDropCombo(this);
    ComboBox2 = new TDropCombo(this);
    ComboBox3 = new TDropCombo(this);
    for (TDropCombo *c : {ComboBox1, ComboBox2, ComboBox3})
        c->setMinimumWidth(240);
    RadioGroup1 = new TRadioGroup(QStringLiteral("区分"),
                                  {QStringLiteral("開発局"), QStringLiteral("土木現業所"), QStringLiteral("支庁")}, 3, this);
    auto edit = [this] { return new QLineEdit(this); };
    Edit1 = edit(); Edit2 = edit(); Edit3 = edit(); Edit4 = edit(); Edit5 = edit();
    Edit6 = edit(); Edit7 = edit(); Edit8 = edit(); Edit9 = edit();
    CheckBox1 = new QCheckBox(QStringLiteral("合格判定値"), this);
    Label4 = new QLabel(QStringLiteral("条件"), this);
    Button1 = new QPushButton(QStringLiteral("一覧印刷"), this);
    Button2 = new QPushButton(QStringLiteral("登録"), this);
    Button3 = new QPushButton(QStringLiteral("閉じる"), this);

    auto *key = new QGridLayout;
    key->addWidget(Button4, 0, 0);
    key->addWidget(ComboBox1, 0, 1);
    key->addWidget(new QLabel(QStringLiteral("項目名"), this), 1, 0, Qt::AlignCenter);
    key->addWidget(ComboBox2, 1, 1);
    key->addWidget(Button5, 2, 0);
    key->addWidget(ComboBox3, 2, 1);

    auto *group1 = new QGroupBox(QStringLiteral("規格値(mm)"), this);
    auto *g1 = new QGridLayout(group1);
    g1->addWidget(new QLabel(QStringLiteral("上限値"), group1), 0, 0);
    g1->addWidget(Edit1, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("下限値"), group1), 1, 0);
    g1->addWidget(Edit2, 1, 1);
    g1->addWidget(CheckBox1, 2, 0, 1, 2);
    g1->addWidget(Label4, 3, 0);
    g1->addWidget(Edit3, 3, 1);

    auto *group2 = new QGroupBox(QStringLiteral("自社規格値"), this);
    auto *g2 = new QGridLayout(group2);
    g2->addWidget(Edit4, 0, 0, 1, 2);
    g2->addWidget(new QLabel(QStringLiteral("上限値"), group2), 1, 0);
    g2->addWidget(Edit5, 1, 1);
    g2->addWidget(new QLabel(QStringLiteral("下限値"), group2), 2, 0);
    g2->addWidget(Edit6, 2, 1);

    auto *limits = new QHBoxLayout;
    limits->addWidget(group1);
    limits->addWidget(group2);

    auto *texts = new QGridLayout;
    texts->addWidget(new QLabel(QStringLiteral("文字追加(上限)"), this), 0, 0);
    texts->addWidget(Edit8, 0, 1);
    texts->addWidget(new QLabel(QStringLiteral("文字追加(下限)"), this), 1, 0);
    texts->addWidget(Edit9, 1, 1);
    texts->addWidget(new QLabel(QStringLiteral("摘要"), this), 2, 0);
    texts->addWidget(Edit7, 2, 1);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Button1);
    bottom->addStretch();
    bottom->addWidget(Button2);
    bottom->addWidget(Button3);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addLayout(key);
    layout->addWidget(RadioGroup1);
    layout->addLayout(limits);
    layout->addLayout(texts);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // editTextChanged also fires for setEditText. Without the m_quiet test KeyChange would call
    // setFields, which would set the boxes and call KeyChange again.
    for (TDropCombo *c : {ComboBox1, ComboBox2, ComboBox3})
        useraction::connect(c, &QComboBox::editTextChanged, this, [this] {
            if (!m_quiet)
                KeyChange();
        });
    // No list is filled during construction; these callbacks fetch the items.
    ComboBox1->onDropDown = [this] { ComboBox1DropDown(); };
    ComboBox2->onDropDown = [this] { ComboBox2DropDown(); };
    ComboBox3->onDropDown = [this] { ComboBox3DropDown(); };
    useraction::connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    useraction::connect(Button1, &QPushButton::clicked, this, &TfKikakuti::Button1Click);
    useraction::connect(Button2, &QPushButton::clicked, this, &TfKikakuti::Button2Click);
    // Closing merely hides the dialog, as it is not set to delete itself; the record stays usable.
    connect(Button3, &QPushButton::clicked, this, &QDialog::close);
    useraction::connect(Button4, &QPushButton::clicked, this, &TfKikakuti::Button4Click);
    useraction::connect(Button5, &QPushButton::clicked, this, &TfKikakuti::Button5Click);
    useraction::connect(N1, &QAction::triggered, this, &TfKikakuti::N1Click);
    useraction::connect(D1, &QAction::triggered, this, &TfKikakuti::D1Click);
    connect(C1, &QAction::triggered, this, &QDialog::close);
    // Must come last: setFields writes to every control made above, and it also brings Label4 and
    // Edit3 in step with the check box.
    Clear();
}

// Defined here because the header only declares TKikaku, and unique_ptr needs the complete type to
// delete it.
TfKikakuti::~TfKikakuti() = default;

// The key boxes give their edit text, so a name typed by hand counts even when it is in no list.
// Nothing is validated here.
KikakuFields TfKikakuti::fields() const
{
    KikakuFields f;
    f.kousyu = ComboBox1->currentText();
    f.koumoku = ComboBox2->currentText();
    f.saimoku = ComboBox3->currentText();
    f.authority = AuthorityOfIndex(RadioGroup1->itemIndex());
    f.ue = Edit1->text();
    f.shita = Edit2->text();
    f.gouhi = CheckBox1->isChecked();
    f.jyouken = Edit3->text();
    f.jisyamei = Edit4->text();
    f.jisyaue = Edit5->text();
    f.jisyashita = Edit6->text();
    f.tekiou = Edit7->text();
    f.jyougenMoji = Edit8->text();
    f.kagenMoji = Edit9->text();
    return f;
}

// Just the three key boxes need the quiet flag; the other controls start no lookup.
void TfKikakuti::setFields(const KikakuFields &f)
{
    const bool quiet = m_quiet;
    m_quiet = true;
    ComboBox1->setEditText(f.kousyu);
    ComboBox2->setEditText(f.koumoku);
    ComboBox3->setEditText(f.saimoku);
    m_quiet = quiet;
    RadioGroup1->setItemIndex(AuthorityIndex(f.authority));
    Edit1->setText(f.ue);
    Edit2->setText(f.shita);
    CheckBox1->setChecked(f.gouhi);
    Edit3->setText(f.jyouken);
    Edit4->setText(f.jisyamei);
    Edit5->setText(f.jisyaue);
    Edit6->setText(f.jisyashita);
    Edit7->setText(f.tekiou);
    Edit8->setText(f.jyougenMoji);
    Edit9->setText(f.kagenMoji);
    // Called directly because toggled stays silent when the state does not change: a box that was
    // unchecked and stays so would otherwise leave the condition field enabled after construction.
    CheckBox1Click();
}

// Button2Click and D1Click call this first, so they act on what is on the screen and not on the
// key last looked up.
void TfKikakuti::FormToDb() { KikakuFieldsToRecord(fields(), *m_rec); }

// Starts from the current controls, so whatever KikakuRecordToFields does not fill keeps its shown
// value instead of turning blank.
void TfKikakuti::ToForm()
{
    KikakuFields f = fields();
    KikakuRecordToFields(*m_rec, f);
    setFields(f);
}

// Empties the key boxes too, without a lookup. The record itself is not touched and keeps its last
// key and values.
void TfKikakuti::Clear() { setFields(KikakuFields{}); }

// The rules are loaded before the lookup that needs them. Clearing before fields() gives a blank
// base, so nothing from an earlier opening is carried into the new key.
void TfKikakuti::FormShow()
{
    m_rec->KikakuLoadAll();
    Clear();
    KikakuFields f = fields();
    // A source that is set wins over the main window. With neither, or once the window has been
    // destroyed (m_main is then null), the key stays blank.
    if (const auto source = keySource())
        source(f.kousyu, f.koumoku, f.saimoku);
    else if (m_main) {
        f.kousyu = m_main->ComboBox2->currentText();
        f.koumoku = m_main->ComboBox4->currentText();
        f.saimoku = m_main->ComboBox11->currentText();
    }
    KikakuShowKey(*m_rec, f);
    setFields(f);
}

void TfKikakuti::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

// Runs at each change of a key text, so half-typed names are looked up as well.
void TfKikakuti::KeyChange()
{
    KikakuFields f = fields();
    KikakuShowKey(*m_rec, f);
    setFields(f);
}

void TfKikakuti::ComboBox1DropDown() { refillKeyBox(m_quiet, ComboBox1, m_rec->Kousyu->GetData()); }

// No key is passed: the offered items can follow only what the record holds, not the text in the
// boxes directly.
void TfKikakuti::ComboBox2DropDown() { refillKeyBox(m_quiet, ComboBox2, m_rec->KikakuKoumokuList()); }

void TfKikakuti::ComboBox3DropDown() { refillKeyBox(m_quiet, ComboBox3, TSaimoku().GetData()); }

// Without the pass/fail judgement the condition has no use, so it is greyed out; its text is kept
// and still read by fields().
void TfKikakuti::CheckBox1Click()
{
    Label4->setEnabled(CheckBox1->isChecked());
    Edit3->setEnabled(CheckBox1->isChecked());
}

// The form stays filled after registering, so a similar rule can be entered by changing a few
// fields.
void TfKikakuti::Button2Click()
{
    FormToDb();
    KikakuRegister(*m_rec);
}

// The key must reach the record before the deletion, and the form is emptied after it. If the
// deletion throws, Clear is skipped and the rule stays on the screen.
void TfKikakuti::D1Click()
{
    FormToDb();
    m_rec->KikakuDeleteData();
    Clear();
}

void TfKikakuti::N1Click() { Clear(); }

void TfKikakuti::Button4Click() { fEditKousyu()->exec(); }

void TfKikakuti::Button5Click()
{
    TfSaimokumei detail(this);
    detail.exec();
}

void TfKikakuti::Button1Click() { PrintKikakuList(this, *m_rec, ComboBox1->currentText()); }

// The work type affects the title alone, not which rows are printed: "A" gives "A 規格値登録一覧" above
// the rules of all work types.
int PrintKikakuList(QWidget *parent, TKikaku &rec, const QString &kousyu)
{
    // Read once before the cycle, so a preview and the print started from it show the same rows.
    const QStringList rows = StoredKikakuListRows(rec);
    const QString title = kousyu + QStringLiteral(" 規格値登録一覧");
    return RunPrintCycle(parent, [&](TplPrev &PL, int N) {
               const int pages = RecordKikakuList(PL, rows, title);
               ShowOrPrint(PL, N, parent);
               return pages;
           }, PrintCycleStart::Preview).jobs;
}

void TfKikakuti::setMainWindow(Tfdekigata *main) { m_main = main; }

// The dialog is made at the first call without a parent. The main window is set again at each
// call, so passing null removes the default key source.
TfKikakuti *fKikakuti(Tfdekigata *main)
{
    TfKikakuti *dlg = RunLong<TfKikakuti>::get([] { return new TfKikakuti; });
    dlg->setMainWindow(main);
    return dlg;
}

// Uses existing() so that asking for the record never creates the dialog. The record belongs to
// the dialog; callers must not delete it.
TKikaku *KikakutiRecord()
{
    TfKikakuti *dlg = RunLong<TfKikakuti>::existing();
    return dlg ? &dlg->record() : nullptr;
}
