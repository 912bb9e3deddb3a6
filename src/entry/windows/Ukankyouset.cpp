/*
 * Edits the program's settings and puts the database in place for a newly chosen data folder. The
 * controls hold the changes until ＯＫ, except the rounding box, which is stored at the click;
 * showing the dialog reads most options again and so drops changes that were not confirmed.
 * Button2Click checks both folders before it writes anything, stores the settings, and then
 * creates the database if its file does not exist. If that creation fails with a database error,
 * both folder settings go back to their former values and the error travels on.
 */
#include "Ukankyouset.h"

#include "AceLib.h"
#include "DbFiles.h"
#include "MessageService.h"
#include "Registry.h"
#include "RunLong.h"
#include "Settings.h"
#include "fbdb.h"
#include "udekiDM.h"
#include "UserAction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// TColor (0x00BBGGRR) <-> QColor.
int toTColor(const QColor &c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255, and toTColor turns these
// back into 0xFF8000. The top byte is ignored.
QColor fromTColor(int v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// The colour boxes 80％, 50％, 平均値.
const settings::Colour *const lineColours[] = {&settings::Line80Colour, &settings::Line50Colour,
                                                &settings::AverageLineColour};

// Double click on a colour swatch.
class SwatchFilter : public QObject {
public:
    // The parent owns the filter, so it lives as long as the dialog whose pointer the callback
    // holds.
    SwatchFilter(QObject *parent, std::function<void(QLineEdit *)> fn) : QObject(parent), m_fn(std::move(fn)) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            // The cast holds only because the filter is installed on nothing but QLineEdits; keep
            // it so.
            m_fn(static_cast<QLineEdit *>(o));
            // The event is consumed, so the line edit does not also select text.
            return true;
        }
        return false;
    }
private:
    std::function<void(QLineEdit *)> m_fn;
};

}  // namespace

// An empty name is refused before the folder check; any problem that CheckFolder reports counts as
// a refusal.
bool AcceptableFolder(const QString &folder)
{
    return !folder.isEmpty() && dbfiles::CheckFolder(folder).problem == dbfiles::Problem::None;
}

void MakeDataRootFolder()
{
    // mkpath also makes missing parent folders and succeeds when the folder is already there, so
    // this can be called at every start.
    QDir().mkpath(GetSpecialFolderPath(5) + QStringLiteral("/VERDANO"));
}

Tfkankyouset::Tfkankyouset(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("保存場所の設定"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *lay = new QVBoxLayout(this);

    auto folderGroup = [&](const QString &title, QLineEdit *&edit, const settings::Text *setting) {
        auto *g = new QGroupBox(title, this);
        auto *l = new QHBoxLayout(g);
        edit = new QLineEdit(g);
        edit->setMinimumWidth(360);
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
        auto *b = new QPushButton(QStringLiteral("データ格納"), g);
        // Otherwise Enter in a path field could press this button and open the folder chooser
        // instead of confirming the dialog.
        b->setAutoDefault(false);
        l->addWidget(edit);
        l->addWidget(b);
        // The click comes long after this lambda has returned, so the handler captures the edit's
        // pointer by value. The setting is read at the click, so the chooser starts at the stored
        // folder, not at the text typed meanwhile.
        QLineEdit *e = edit;
        useraction::connect(b, &QPushButton::clicked, this, [this, e, setting] { pickFolder(e, setting->read()); });
        lay->addWidget(g);
    };
    folderGroup(QStringLiteral("ケルマーノデータ保存先"), m_edit1, &settings::DataFolder);
    lay->addWidget(new QLabel(QStringLiteral("※保存場所を変更する場合はデータ格納をクリックしてください。"), this));
    folderGroup(QStringLiteral("バックアップ保存場所"), m_edit5, &settings::BackupFolder);

    auto *round = new QGroupBox(QStringLiteral("計算数値の丸め方"), this);
    m_check[0] = new QCheckBox(QStringLiteral("数値が偶数倍になるように丸める規則に従う(例：12.25→12.2、12.35→12.4)"), round);
    (new QVBoxLayout(round))->addWidget(m_check[0]);
    lay->addWidget(round);
    // clicked, unlike toggled, is not sent by setChecked, so loading the value below writes
    // nothing back. The choice takes effect at once and closing without ＯＫ does not undo it.
    useraction::connect(m_check[0], &QCheckBox::clicked, this, [this] { settings::HalfToEven.set(m_check[0]->isChecked()); });

    m_check[1] = new QCheckBox(QStringLiteral("社印を使用しない"), this);
    lay->addWidget(m_check[1]);
    auto *plant = new QGroupBox(QStringLiteral("プラント情報"), this);
    auto *pl = new QGridLayout(plant);
    m_check[4] = new QCheckBox(QStringLiteral("プラントデータは「標準のプラント」を常に利用する"), plant);
    m_check[2] = new QCheckBox(QStringLiteral("50%80%ラインを使用する"), plant);
    m_check[3] = new QCheckBox(QStringLiteral("仮想規格線"), plant);
    pl->addWidget(m_check[4], 0, 0, 1, 2);
    pl->addWidget(m_check[2], 1, 0);
    pl->addWidget(m_check[3], 1, 1);
    m_linePanel = new QGroupBox(QStringLiteral("線の色"), plant);
    auto *cl = new QHBoxLayout(m_linePanel);
    const QString names[] = {QStringLiteral("80％"), QStringLiteral("50％"), QStringLiteral("平均値")};
    // One filter serves the three swatches and passes on the one that was hit.
    auto *filter = new SwatchFilter(this, [this](QLineEdit *e) { pickColour(e); });
    for (int i = 0; i < 3; ++i) {
        cl->addWidget(new QLabel(names[i], m_linePanel));
        m_colour[i] = new QLineEdit(m_linePanel);
        m_colour[i]->setReadOnly(true);
        m_colour[i]->setFixedWidth(50);
        m_colour[i]->installEventFilter(filter);
        cl->addWidget(m_colour[i]);
    }
    pl->addWidget(m_linePanel, 2, 0, 1, 2);
    lay->addWidget(plant);
    // toggled also follows setChecked, so loading the settings updates the dependent controls too.
    useraction::connect(m_check[2], &QCheckBox::toggled, this, [this] { EnableLineOptions(); });

    auto radios = [&](const QString &title, const QStringList &items, QButtonGroup *&group) {
        auto *g = new QGroupBox(title, this);
        auto *l = new QHBoxLayout(g);
        group = new QButtonGroup(g);
        for (int i = 0; i < items.size(); ++i) {
            auto *b = new QRadioButton(items[i], g);
            // The button's id is its position, which is the index kept in the settings; reordering
            // the items would change the meaning of stored values.
            group->addButton(b, i);
            l->addWidget(b);
        }
        lay->addWidget(g);
    };
    radios(QStringLiteral("合格判定値の計算方法"), {QStringLiteral("プラント再生舗装技術指針"), QStringLiteral("舗装再生便覧(H22)")}, m_radio1);
    radios(QStringLiteral("試験日の描画"), {QStringLiteral("年号表示"), QStringLiteral("西暦表示"), QStringLiteral("年号+西暦表示")}, m_radio2);

    auto *ok = new QPushButton(QStringLiteral("ＯＫ"), this);
    lay->addWidget(ok, 0, Qt::AlignRight);
    // A false result means a folder was refused, and the dialog stays open for correction.
    useraction::connect(ok, &QPushButton::clicked, this, [this] {
        if (Button2Click())
            accept();
    });

    // Read once at creation.
    m_check[0]->setChecked(settings::HalfToEven.on());
    m_check[1]->setChecked(settings::NoCompanySeal.on());
    setRadioGroup1Index(settings::PassValueMethod.index());
    setRadioGroup2Index(settings::DateStyle.index());
}

// The result is -1 when no button is checked.
int Tfkankyouset::RadioGroup1Index() const { return m_radio1->checkedId(); }
int Tfkankyouset::RadioGroup2Index() const { return m_radio2->checkedId(); }
// An index without a button, such as 5 in a group of two, leaves the choice unchanged.
void Tfkankyouset::setRadioGroup1Index(int i) { if (auto *b = m_radio1->button(i)) b->setChecked(true); }
void Tfkankyouset::setRadioGroup2Index(int i) { if (auto *b = m_radio2->button(i)) b->setChecked(true); }

// The dependent options are only greyed out: their values stay and are still stored on ＯＫ.
void Tfkankyouset::EnableLineOptions()
{
    const bool on = m_check[2]->isChecked();
    m_check[3]->setEnabled(on);
    m_linePanel->setEnabled(on);
}

// The background of the swatch is the only place where a chosen colour is kept until ＯＫ, so
// changing the palette elsewhere would change the setting.
QColor Tfkankyouset::colourOf(const QLineEdit *edit)
{
    return edit->palette().color(QPalette::Base);
}

void Tfkankyouset::setColour(QLineEdit *edit, const QColor &c)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, c);
    edit->setPalette(p);
}

void Tfkankyouset::readActivationValues()
{
    m_check[1]->setChecked(settings::NoCompanySeal.on());
    m_check[4]->setChecked(settings::StandardPlantAlways.on());
    m_check[2]->setChecked(settings::PercentLines.on());
    m_check[3]->setChecked(settings::VirtualLimitLines.on());
    for (int i = 0; i < 3; ++i)
        setColour(m_colour[i], fromTColor(lineColours[i]->value()));
}

void Tfkankyouset::showEvent(QShowEvent *e)
{
    // Needed besides the toggled handler: when the box is unchecked and the stored value is off
    // too, no signal comes and the line options would stay enabled.
    EnableLineOptions();
    setRadioGroup2Index(settings::DateStyle.index());
    readActivationValues();
    QDialog::showEvent(e);
}

// A cancelled chooser returns an empty string and the field keeps its text. Nothing is stored yet.
void Tfkankyouset::pickFolder(QLineEdit *edit, const QString &stored)
{
    const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("データの保存先"), stored);
    if (!dir.isEmpty())
        edit->setText(QDir::toNativeSeparators(dir));
}

void Tfkankyouset::pickColour(QLineEdit *edit)
{
    const QColor c = QColorDialog::getColor(colourOf(edit), this);
    // Cancelling the colour dialog gives an invalid colour, and the swatch is left alone.
    if (c.isValid())
        setColour(edit, c);
}

bool Tfkankyouset::Button2Click()
{
    // Trimmed and then normalised: " C:/Data/ " becomes "C:/Data". The cleaned form is what gets
    // stored and shown.
    const QString data = QDir::cleanPath(m_edit1->text().trimmed());
    const QString backup = m_edit5->text().trimmed().isEmpty() ? QString() : QDir::cleanPath(m_edit5->text().trimmed());
    if (!AcceptableFolder(data)) {
        msg::warning(QStringLiteral("データの保存先が見つかりません。既存のフォルダを指定してください。\n") + m_edit1->text());
        return false;
    }
    // The backup folder is optional: empty passes, but a name that was entered must exist.
    if (!backup.isEmpty() && !AcceptableFolder(backup)) {
        msg::warning(QStringLiteral("バックアップの保存場所が見つかりません。既存のフォルダを指定してください。\n") + m_edit5->text());
        return false;
    }
    // Taken before the writes below, as the rollback needs the former values.
    const QString oldData = settings::DataFolder.read();
    const QString oldBackup = settings::BackupFolder.read();
    settings::DataFolder.write(data);
    settings::BackupFolder.write(backup);
    m_edit1->setText(data);
    m_edit5->setText(backup);
    settings::NoCompanySeal.set(m_check[1]->isChecked());
    settings::StandardPlantAlways.set(m_check[4]->isChecked());
    settings::PercentLines.set(m_check[2]->isChecked());
    settings::VirtualLimitLines.set(m_check[3]->isChecked());
    for (int i = 0; i < 3; ++i)
        lineColours[i]->setValue(toTColor(colourOf(m_colour[i])));

    // Asked only after the new folder is stored, so the file is looked for there. An existing
    // database is left as it is by this method.
    if (!QFileInfo::exists(GetDbFileName())) {
        msg::information(QStringLiteral("データベースのファイルがありません。作成します。"));
        try {
            TdekiDm dm;
            // The order matters: the file first, then the list of its tables, then missing tables,
            // and last the fields, which need their tables.
            dm.CheckFileDB();
            dm.GetTableList();
            dm.CheckTableAndMake();
            dm.CheckFieldAndMake();
        } catch (const fb::DbError &) {
            // The new folder could not take the database: keep the old one.
            settings::DataFolder.write(oldData);
            settings::BackupFolder.write(oldBackup);
            // The rest is skipped and accept() is not reached, so the dialog stays open. Only the
            // two folders are set back; the options written above remain.
            throw;
        }
        // The mix-design file is a side matter: its failure never stops the main file.
        try {
            TdekiDm dm;
            dm.CheckAllHaigou();
        } catch (const fb::DbError &e) {
            msg::warning(e.message());
        }
        TdekiDm dm;
        dm.CheckFileDB();
        // Listed again because the first pass may have added tables since.
        dm.GetTableList();
        for (const char *t : {"SIKENNARABI", "ENSHINASCYUSYUTUSIKENSIM", "HINKANPRINTOFFSETDATA",
                              "ENSHINASCYUSYUTUSIKEN", "ENSHINASCYUSYUTUSIKENHURUISIM", "GOUZAITOUROKU",
                              "HINKANPRINTOFFSETDATA"}) {
            dm.CheckTableAndOneMake(QString::fromLatin1(t));
            dm.CheckFieldAndOneMake(QString::fromLatin1(t));
        }
    }
    // Reads the value just written. The two radio choices are stored only when a backup folder is
    // set; otherwise a notice appears, and the dialog closes in both cases.
    if (!settings::BackupFolder.read().isEmpty()) {
        settings::PassValueMethod.setIndex(RadioGroup1Index());
        settings::DateStyle.setIndex(RadioGroup2Index());
    } else {
        msg::information(QStringLiteral("バックアップの保存場所が設定されていません。設定してください。"));
    }
    return true;
}

// Created at the first call and kept for the run, so values read in the constructor are those of
// that moment.
Tfkankyouset *fkankyouset()
{
    return RunLong<Tfkankyouset>::get([] { return new Tfkankyouset; });
}
