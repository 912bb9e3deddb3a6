// The main window on real database files: first run, typing in the entry
// grid, save and reload, the overwrite question, refused saves, closing with
// and without changes, and the hand-over edge cases.
#include "ProgramStart.h"
#include "udekigata.h"
#include "WindowFixture.h"

#include "AceUtil.h"
#include "AdvStringGrid.h"
#include "DataLists.h"
#include "ExchangeFile.h"
#include "LineDate.h"
#include "MessageBoxes.h"
#include "MessageService.h"
#include "Registry.h"
#include "SheetStorage.h"
#include "Tdeki.h"
#include "TestSettings.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "TfKikakuti.h"
#include "Tfmeta.h"
#include "uEditkoji.h"
#include "WaitCursor.h"
#include "fbdb.h"
#include "uEditkousyu.h"
#include "uKikakuti.h"
#include "uKouku.h"
#include "uSaimoku.h"
#include "udekiDM.h"
#include "TfComboKoujiList.h"
#include "ListSort.h"
#include "uDekiPrinter.h"
#include "uDekiGraph.h"
#include "uInsatuDateAll.h"
#include "usimei.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <deque>
#include <tuple>
#include <gtest/gtest.h>

namespace {

const char *kVersion = "1.0.0.0";

using wintest::Messages;
using wintest::templateDatabase;

using wintest::clickRadio;

// Everything a sheet shows apart from the entry grid.
QStringList headerOf(const Tfdekigata &w)
{
    return {w.ComboBox1->currentText(), w.ComboBox2->currentText(), w.ComboBox3->currentText(),
            w.ComboBox4->currentText(), w.ComboBox5->currentText(), w.ComboBox6->currentText(),
            w.ComboBox7->currentText(), w.ComboBox8->currentText(), w.ComboBox9->currentText(),
            w.ComboBox10->currentText(), w.ComboBox11->currentText(), w.ComboBox12->currentText(),
            w.Edit2->text(), w.Edit3->text(), w.Edit4->text(), w.Edit5->text(), w.Edit6->text(),
            w.Edit7->text(),
            QString::number(w.RadioGroup1->itemIndex()), QString::number(w.RadioGroup2->itemIndex()),
            QString::number(w.RadioGroup3->itemIndex()), QString::number(w.RadioGroup4->itemIndex()),
            w.CheckBox1->isChecked() ? "omosa" : "-", w.CheckBox2->isChecked() ? "sagari" : "-",
            w.Ad2->cell(1, 1), w.Ad2->cell(1, 2), w.Ad2->cell(2, 1), w.Ad2->cell(2, 2),
            w.Ad3->cell(1, 0), w.Ad3->cell(1, 1), w.Ad3->cell(1, 2), w.Label18->text()};
}

QStringList gridOf(const Tfdekigata &w, int rows)
{
    QStringList cells;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c < w.Ad1->colCount(); ++c)
            cells << QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(w.Ad1->cell(c, r));
    return cells;
}

struct MainWindow : wintest::Window {
    void SetUp() override
    {
        Window::SetUp();
        if (HasFatalFailure())
            return;
        w->activateWindow();
        w->Ad1->setFocus();
        QApplication::processEvents();
    }

    // The open cell editor, else the grid (focus does not follow at once
    // after a modal notice has closed).
    QWidget *focused()
    {
        for (QLineEdit *e : w->Ad1->viewport()->findChildren<QLineEdit *>())
            if (e->isVisible())
                return e;
        return w->Ad1;
    }
    void key(int k)
    {
        QTest::keyPress(focused(), Qt::Key(k));
        QTest::keyRelease(focused(), Qt::Key(k));
    }
    // Types into the current cell and presses Enter.
    void enter(const QString &text)
    {
        for (QChar ch : text)
            QTest::keyClicks(focused(), QString(ch));
        key(Qt::Key_Return);
    }
    // The stored sheet of a key, read through a record of its own (null when
    // the key is not stored).
    std::unique_ptr<Tdeki> stored(const QString &job, const QString &kousyu, const QString &kouku,
                                  const QString &koumoku, const QString &saimoku)
    {
        auto r = std::make_unique<Tdeki>();
        r->Kouji->kojimei = job;
        r->Kousyu->Kousyumei = kousyu;
        r->Kouku->Koukumei = kouku;
        r->Koumoku = koumoku;
        r->SaimokuMei = saimoku;
        if (!LoadSheetData(*r))
            return nullptr;
        return r;
    }
    QStringList storedRows(const QString &job, const QString &kousyu, const QString &kouku,
                           const QString &koumoku, const QString &saimoku)
    {
        const auto r = stored(job, kousyu, kouku, koumoku, saimoku);
        return r ? r->LineDate : QStringList{QStringLiteral("<no sheet>")};
    }
    void fillThreePointRows()
    {
        setKey(QStringLiteral("道路工事"), QStringLiteral("舗装工"), QString(), QStringLiteral("高さ"), QString());
        const char *rows[][4] = {{"No.1", "10", "12", "20"}, {"No.2", "11", "10", "21"}};
        for (int r = 0; r < 2; ++r) {
            w->Ad1->setCell(1, r + 1, QString::fromUtf8(rows[r][0]));
            w->Ad1->setCell(3, r + 1, QString::fromUtf8(rows[r][1]));
            w->Ad1->setCell(4, r + 1, QString::fromUtf8(rows[r][2]));
            w->Ad1->setCell(12, r + 1, QString::fromUtf8(rows[r][3]));
        }
        w->recalcButton()->click();  // 再計算: the sheet is now unsaved
    }
};

// ---- first run ----------------------------------------------------------------

TEST(MainWindowStart, FirstRunAnnouncesFoldersAndCreatesTheDatabase)
{
    TempSettings settings;
    Messages messages;
    messages.install();
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(docs.startsWith(QDir::homePath())) << docs.toStdString();
    {
        Tfdekigata w;
        w.FormCreate();
        w.show();
        QApplication::processEvents();
        EXPECT_EQ(messages.texts(),
                  QStringList({docs + "が初期保存場所です。", "データベースのファイルを作成します。",
                               "バックアップの保存場所が指定されていません。保存場所を設定してください。",
                               docs + "/VERDANO_BACKUP" + "が初期保存場所です。\n保存場所はオプション > 環境設定で変更できます。"}));
        for (const msg::Message &m : messages.all)
            EXPECT_EQ(m.buttons, msg::Buttons::Ok);
        EXPECT_EQ(ReadRegString("qx71passdata"), docs);
        // Not the program's folder, though the test's program folder is writable.
        ASSERT_TRUE(QFileInfo(QCoreApplication::applicationDirPath()).isWritable());
        EXPECT_EQ(ReadRegString("qx71backpassdata"), docs + "/VERDANO_BACKUP");
        EXPECT_TRUE(QFileInfo(docs + "/VERDANO_BACKUP").isDir());
        EXPECT_EQ(ReadRegString("Dekigata5Ver"), QString::fromLatin1(kVersion));
        EXPECT_EQ(w.windowTitle(), QString("ソルベナ") + QChar(0x3000) + kVersion);
        // Show handler: defaults written, the 80 % line value left missing.
        EXPECT_EQ(ReadRegString("deki80LineSyanaiCheck"), "UnChecked");
        EXPECT_EQ(ReadRegString("DekiKikakuMarumehouhou"), "丸めない");
        EXPECT_EQ(ReadRegString("deki80LineCheck"), "");
        EXPECT_FALSE(w.CheckBox3->isChecked());
        EXPECT_FALSE(w.CheckBox5->isChecked());
    }
    const QString file = docs + "/QX71.FDB";
    ASSERT_TRUE(QFile::exists(file));
    const QStringList tables = testsupport::userTables(file);
    for (int i = 0; i < TdekiDm::TableMeiCount(); ++i) {
        const QString t = TdekiDm::TableMei(i);
        if (!TdekiDm::CreateTableSql(t).isEmpty()) {  // listed tables without a definition are skipped
            EXPECT_TRUE(tables.contains(t)) << t.toStdString();
        }
    }

    // A later start: no message, nothing asked.
    messages.all.clear();
    {
        Tfdekigata w;
        w.FormCreate();
        w.show();
        QApplication::processEvents();
    }
    EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();
    fb::releaseIdleAttachments();
    QFile::remove(file);
    msg::setHandler({});
}

// Message boxes and the saving notice carry the name the main window shows,
// and no window title gets it appended (test_window_titles.cpp reads the
// titles the desktop shows).
TEST(MainWindowStart, BoxesAndNoticesAreTitledWithTheProgramsName)
{
    const QString name = QCoreApplication::applicationName();
    NameTheProgram();
    EXPECT_EQ(QCoreApplication::applicationName(), "verdano");  // the settings folder
    EXPECT_EQ(msg::programName(), "ソルベナ");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "verdano");  // none of its own, for Qt to append
    for (const msg::Kind kind : {msg::Kind::Information, msg::Kind::Warning, msg::Kind::Error, msg::Kind::Question}) {
        const msg::Message m{kind, msg::Buttons::Ok, QString(), QStringLiteral("x")};
        EXPECT_EQ(msg::makeMessageBox(m)->windowTitle(), "ソルベナ");
    }
    EXPECT_EQ(Tfmeta().windowTitle(), "ソルベナ");
    QCoreApplication::setApplicationName(name);
    msg::setProgramName(QString());
}

TEST(MainWindowStart, VersionChangeChecksTheDatabaseAndStoresTheVersion)
{
    TempSettings settings;
    testsupport::TempDataDir data;
    Messages messages;
    messages.install();
    // An old file that lacks most tables.
    testsupport::makeEmptyDatabase(data.filePath("QX71.FDB"));
    WriteRegString("qx71passdata", data.path());
    WriteRegString("qx71backpassdata", data.path());
    WriteRegString("Dekigata5Ver", "0.9.0.0");
    {
        Tfdekigata w;
        w.FormCreate();
    }
    EXPECT_TRUE(messages.all.isEmpty());
    EXPECT_EQ(ReadRegString("Dekigata5Ver"), QString::fromLatin1(kVersion));
    const QStringList tables = testsupport::userTables(data.filePath("QX71.FDB"));
    EXPECT_EQ(tables.size(), QSet<QString>(tables.begin(), tables.end()).size());
    for (const char *t : {"DEKIGATAHAED", "DEKIGATALINE", "KOUSYUMEI", "SIMEI", "SAIMOKU", "KOUKUMEI"})
        EXPECT_TRUE(tables.contains(t)) << t;
    fb::releaseIdleAttachments();
    msg::setHandler({});
}

// ---- layout at the default size -------------------------------------------------

QRect globalRect(const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// Pixels of a group box's title that the box shows otherwise than the title
// drawn alone, without clipping, at the place the style gives it.
int clippedTitlePixels(const QGroupBox *g)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    const QImage shown = const_cast<QGroupBox *>(g)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor bg = g->palette().color(QPalette::Window);
    QImage alone(shown.size(), QImage::Format_RGB32);
    alone.setDevicePixelRatio(shown.devicePixelRatio());
    alone.fill(bg);
    {
        QPainter p(&alone);
        p.setFont(g->font());
        p.setPen(g->palette().color(QPalette::WindowText));
        p.drawText(label, Qt::TextShowMnemonic | Qt::TextDontClip | Qt::AlignLeft | int(g->alignment()), g->title());
    }
    int clipped = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            if (alone.pixel(x, y) != bg.rgb() && alone.pixel(x, y) != shown.pixel(x, y))
                ++clipped;
    return clipped;
}

TEST_F(MainWindow, DefaultSizeShowsTheFivePointGridAndNoControlOverlaps)
{
    clickRadio(w->RadioGroup2, 0);
    clickRadio(w->RadioGroup1, 1);
    QApplication::processEvents();
    const QRect avail = w->screen()->availableGeometry();
    EXPECT_LE(w->width(), avail.width());
    EXPECT_LE(w->height(), avail.height());
    // The whole five-point grid fits when the screen is wide enough for it.
    int columns = 0;
    for (int c = 0; c < w->Ad1->colCount(); ++c)
        columns += w->Ad1->grid()->colWidth(c);
    EXPECT_EQ(w->Ad1->colCount(), 19);
    const int need = columns + w->Ad1->verticalScrollBar()->width() + 2 * w->Ad1->frameWidth();
    if (need + 16 <= avail.width()) {
        // Column 0 is the row header, beside the viewport.
        EXPECT_GE(w->Ad1->viewport()->width(), columns - w->Ad1->grid()->colWidth(0));
        EXPECT_EQ(w->Ad1->horizontalScrollBar()->maximum(), 0);
    } else {
        EXPECT_EQ(w->width(), avail.width());
    }
    EXPECT_GE(w->width(), std::min(need, avail.width()));
    if (qgetenv("QT_QPA_PLATFORM").startsWith("offscreen:configfile")) {
        EXPECT_EQ(avail.size(), QSize(1600, 1000));
    }

    // Neighbouring controls stand apart.
    const QLabel *dayLabel = nullptr;
    for (QLabel *l : w->findChildren<QLabel *>())
        if (l->text() == QStringLiteral("測定日"))
            dayLabel = l;
    ASSERT_NE(dayLabel, nullptr);
    const std::pair<const QWidget *, const QWidget *> apart[] = {
        {dayLabel, w->ComboBox5}, {w->ComboBox5, w->sokuteisyaButton()}, {w->sokuteisyaButton(), w->ComboBox6},
        {w->Edit1, w->ComboBox1}, {w->ComboBox1, w->dataListButton()}, {w->ComboBox2, w->saimokuButton()},
        {w->Edit2, w->Edit3}, {w->Ad3, w->Label18}};
    for (const auto &[a, b] : apart)
        EXPECT_FALSE(globalRect(a).intersects(globalRect(b)))
            << a->metaObject()->className() << " / " << b->metaObject()->className();

    // The unit labels sit level with the rows of the totals.
    const QLabel *units[] = {w->Label18, w->Label19, w->Label20};
    for (int r = 0; r < 3; ++r) {
        const QRect cell = w->Ad3->visualRect(w->Ad3->model()->index(r, 1));
        const int cellMid = w->Ad3->viewport()->mapToGlobal(cell.center()).y();
        const int labelMid = globalRect(units[r]).center().y();
        EXPECT_NEAR(labelMid, cellMid, 2) << r;
    }

    // Group titles stand above their boxes, whole.
    for (const char *title : {"・入力単位", "・出力桁"}) {
        const QLabel *t = nullptr;
        for (QLabel *l : w->findChildren<QLabel *>())
            if (l->text() == QString::fromUtf8(title))
                t = l;
        ASSERT_NE(t, nullptr) << title;
        EXPECT_GE(t->height(), t->sizeHint().height()) << title;
    }
    // Every titled group at least its minimum size, and its title drawn
    // whole: each pixel of the title drawn unclipped at the same place shows
    // the same in the window.
    QStringList titled;
    for (const QGroupBox *g : w->findChildren<QGroupBox *>()) {
        if (!g->isVisible() || g->title().isEmpty())
            continue;
        titled << g->title();
        SCOPED_TRACE(g->title().toStdString());
        EXPECT_GE(g->width(), g->minimumSizeHint().width());
        EXPECT_GE(g->height(), g->minimumSizeHint().height());
        EXPECT_EQ(clippedTitlePixels(g), 0);
    }
    QStringList all{"区分", "・データ様式", "・高さ入力項目数", "測点名", "重さ・下がり", "ヒストグラム分布(mm)", "管理図目盛"};
    all.sort();
    titled.sort();
    EXPECT_EQ(titled, all);
}

// ---- typing in the entry grid ---------------------------------------------------

struct TypingCase {
    const char *name;
    int dataForm;  // 0 高さ, 1 厚さ
    int points;    // 0 3点, 1 5点
    const char *valueUnit, *valueDec, *diffDec;
    QList<std::pair<int, const char *>> typed;     // column, text (row 1, each with Enter)
    QList<std::pair<int, const char *>> expected;  // column, text in row 1
    const char *sum, *count, *average;
};

TEST_F(MainWindow, TypingAndEnterFormatMoveAndTotal)
{
    const QList<TypingCase> cases = {
        // Enter passes the difference cell too: it derives the measured value
        // again from design + difference, so both have one decimal here.
        {"3 points", 0, 0, "mm", "1", "1",
         {{1, "No.1"}, {2, "L"}, {3, "100"}, {4, "102.25"}, {5, ""}, {6, "50"}, {7, "49.5"}},
         {{1, "No.1"}, {2, "L"}, {3, "100.0"}, {4, "102.3"}, {5, "2.3"}, {6, "50.0"}, {7, "49.5"}, {8, "-0.5"}},
         "1.8", "2", "0.9"},
        {"5 points", 0, 1, "m", "3", "0",
         {{1, "SP0"}, {2, ""}, {3, "1.25"}, {4, "1.262"}, {5, ""}, {6, ""}, {7, ""}, {8, ""},
          {9, ""}, {10, ""}, {11, ""}, {12, ""}, {13, ""}, {14, ""}, {15, "2"}, {16, "2.005"}},
         {{3, "1.250"}, {4, "1.262"}, {5, "12"}, {15, "2.000"}, {16, "2.005"}, {17, "5"}},
         "17", "2", "8.5"},
        {"thickness, text that is no number", 1, 0, "m", "2", "0",
         {{1, "100"}, {2, ""}, {3, "abc"}, {4, "0.05"}},
         {{3, "0.00"}, {4, "0.05"}, {5, "50"}}, "50", "1", "50.0"},
    };
    for (const TypingCase &c : cases) {
        SCOPED_TRACE(c.name);
        w->N1Click();
        clickRadio(w->RadioGroup2, c.dataForm);
        if (c.dataForm == 0)
            clickRadio(w->RadioGroup1, c.points);
        setUnits(c.valueUnit, "mm", c.valueDec, "1", c.diffDec);
        w->Ad1->setFocus();
        w->Ad1->setCurrentCell(1, 1);
        for (const auto &[col, text] : c.typed) {
            ASSERT_EQ(w->Ad1->col(), col);
            enter(QString::fromUtf8(text));
        }
        EXPECT_EQ(w->Ad1->col(), c.typed.back().first + 1);  // Enter moved right
        for (const auto &[col, text] : c.expected)
            EXPECT_EQ(w->Ad1->cell(col, 1), QString::fromUtf8(text)) << "column " << col;
        EXPECT_EQ(w->Ad3->cell(1, 0), c.sum);
        EXPECT_EQ(w->Ad3->cell(1, 1), c.count);
        EXPECT_EQ(w->Ad3->cell(1, 2), c.average);
        EXPECT_FALSE(w->sheetSaved());
    }
}

struct SurveyPointCase {
    const char *interval, *above, *below;
};

// Down from a survey point continues it by the interval of 測点距離; Down from
// a design or remark cell copies it into the empty cell below.
TEST_F(MainWindow, DownKeyContinuesSurveyPointsAndCopiesDesignAndRemark)
{
    const QList<SurveyPointCase> cases = {
        {"20", "No.5", "20No"}, {"20", "12+3.5", "143+"}, {"20", "100m", "120m"},
        {"2.5", "10", "12.5"},  {"", "100", ""},          {"x", "100", ""},
    };
    for (const SurveyPointCase &c : cases) {
        SCOPED_TRACE(c.above);
        w->N1Click();
        w->Edit2->setText(c.interval);
        w->Ad1->setFocus();
        w->Ad1->setCurrentCell(1, 1);
        for (QChar ch : QString::fromUtf8(c.above))
            QTest::keyClicks(focused(), QString(ch));
        key(Qt::Key_Down);
        EXPECT_EQ(w->Ad1->cell(1, 1), QString::fromUtf8(c.above));
        EXPECT_EQ(w->Ad1->cell(1, 2), QString::fromUtf8(c.below));
    }
    setUnits("mm", "mm", "1", "1", "1");
    for (auto [col, typed, copied] : {std::tuple{3, "1.25", "1.3"}, std::tuple{12, "L2", "L2"}}) {
        w->Ad1->setCurrentCell(col, 1);
        for (QChar ch : QString::fromUtf8(typed))
            QTest::keyClicks(focused(), QString(ch));
        key(Qt::Key_Down);
        EXPECT_EQ(w->Ad1->cell(col, 2), QString::fromUtf8(copied)) << col;
        EXPECT_EQ(QPoint(w->Ad1->col(), w->Ad1->row()), QPoint(col, 2));
    }
    // Enter in the last cell of the sheet goes back to the first.
    w->Ad1->setCurrentCell(12, 500);
    enter("end");
    EXPECT_EQ(QPoint(w->Ad1->col(), w->Ad1->row()), QPoint(1, 1));
    EXPECT_EQ(w->Ad1->cell(12, 500), "end");
}

// 下がり recalculates the sheet with the other sign and marks it unsaved;
// so does an edit of a tolerance cell.
TEST_F(MainWindow, SagariBoxAndToleranceEditsMarkTheSheetUnsaved)
{
    setUnits("mm", "mm", "1", "1", "1");
    w->Ad1->setCell(1, 1, "No.1");
    w->Ad1->setCell(6, 1, "10");
    w->Ad1->setCell(7, 1, "9.8");
    w->recalcButton()->click();
    EXPECT_EQ(w->Ad1->cell(8, 1), "-0.2");
    w->setSheetSaved(true);
    QTest::mouseClick(w->CheckBox2, Qt::LeftButton, {}, QPoint(4, w->CheckBox2->height() / 2));
    ASSERT_TRUE(w->CheckBox2->isChecked());
    EXPECT_EQ(w->Ad1->cell(8, 1), "0.2");
    EXPECT_EQ(w->Ad3->cell(1, 0), "0.2");
    EXPECT_EQ(w->Ad3->cell(1, 2), "0.2");
    EXPECT_FALSE(w->sheetSaved());

    w->setSheetSaved(true);
    w->Ad2->setFocus();
    w->Ad2->setCurrentCell(1, 1);
    QTest::keyClicks(QApplication::focusWidget(), "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(w->Ad2->cell(1, 1), "5");
    EXPECT_EQ(QPoint(w->Ad2->col(), w->Ad2->row()), QPoint(1, 2));
    EXPECT_FALSE(w->sheetSaved());
}

// ---- save and reload --------------------------------------------------------------

struct SheetCase {
    const char *name;
    int dataForm, points;
    const char *koumoku;
    QList<QStringList> rows;  // cells from column 1
    const char *firstDiff;    // column 5 of row 1 after the save
};

TEST_F(MainWindow, SavedSheetReopensIdentical)
{
    const QList<SheetCase> cases = {
        {"3 points", 0, 0, "高さ",
         {{"No.1～2", "①", "10.000", "10.012", "", "20.000", "19.990", "", "30.000", "30.000", "", "髙い"},
          {"No.3", "", "11.000", "", "", "", "", "", "", "", "", "～①髙"}},
         "-12.0"},
        {"5 points", 0, 1, "高さ5",
         {{"SP1", "", "1.000", "1.001", "", "2.000", "2.002", "", "3.000", "3.003", "", "4.000", "4.004",
           "", "5.000", "5.005", "", "R2"}},
         "-1.0"},
        {"thickness", 1, 0, "厚さ", {{"KP10", "中央", "0.050", "0.052", "", "髙"}, {"KP20", "", "0.050", "", "", ""}},
         "-2.0"},
    };
    for (const SheetCase &c : cases) {
        SCOPED_TRACE(c.name);
        w->N1Click();
        clickRadio(w->RadioGroup2, c.dataForm);
        if (c.dataForm == 0)
            clickRadio(w->RadioGroup1, c.points);
        const QString job = QStringLiteral("髙橋～道路①工事");
        setKey(job, "舗装工～", "第①工区", QString::fromUtf8(c.koumoku), "表層髙");
        w->ComboBox5->setEditText("2024/05/17");
        w->ComboBox6->setEditText("髙田");
        w->Edit2->setText("20");
        w->Edit3->setText("摘要～①髙");
        clickRadio(w->RadioGroup3, 1);
        clickRadio(w->RadioGroup4, 2);
        w->CheckBox1->setChecked(true);
        w->CheckBox2->setChecked(true);
        setUnits("m", "mm", "3", "1", "1");
        w->Ad2->setCell(1, 1, "+10");
        w->Ad2->setCell(1, 2, "-10");
        w->Ad2->setCell(2, 1, "+8");
        w->Ad2->setCell(2, 2, "-8");
        w->Edit4->setText("5");
        w->Edit5->setText("2");
        w->Edit6->setText("2024/04/01");
        w->Edit7->setText("2024/06/30");
        for (int r = 0; r < c.rows.size(); ++r)
            for (int k = 0; k < c.rows[r].size(); ++k)
                w->Ad1->setCell(k + 1, r + 1, c.rows[r][k]);
        w->saveButton()->click();  // 登録 (recalculates first)
        ASSERT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();
        EXPECT_TRUE(w->sheetSaved());
        const QStringList header = headerOf(*w);
        const QStringList grid = gridOf(*w, c.rows.size() + 1);
        EXPECT_EQ(w->Ad1->cell(5, 1), c.firstDiff);  // 下がり: design - measured, in mm

        w->N1->trigger();  // 新規作成
        ASSERT_EQ(w->Ad1->cell(1, 1), "");
        ASSERT_EQ(w->ComboBox1->currentText(), "");
        if (c.dataForm == 0 && c.points == 1)
            clickRadio(w->RadioGroup2, 1);  // another layout shown: the stored one comes back
        setKey(job, "舗装工～", "第①工区", QString::fromUtf8(c.koumoku), "表層髙");
        w->AllOpenDate();
        EXPECT_EQ(headerOf(*w), header);
        EXPECT_EQ(gridOf(*w, c.rows.size() + 1), grid);
        EXPECT_EQ(w->Ad1->colCount(), c.dataForm == 1 ? 7 : c.points == 1 ? 19 : 13);
        EXPECT_TRUE(w->sheetSaved());
    }
}

TEST_F(MainWindow, CrAndTabInCellsSurviveSaveOpenAndExport)
{
    fillThreePointRows();
    const QString position = QStringLiteral("左\r端");
    const QString remark = QStringLiteral("注\t記\r\n");
    w->Ad1->setCell(2, 1, position);
    w->Ad1->setCell(12, 2, remark);
    w->Button5Click();
    ASSERT_TRUE(w->sheetSaved()) << messages.texts().join('/').toStdString();
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATALINE where LINE2=:A", position), 1);
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATALINE where LINE12=:A", remark), 1);
    const QStringList stored = storedRows("道路工事", "舗装工", "", "高さ", "");
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(linedate::Line(stored[0], 2), position);
    EXPECT_EQ(linedate::Line(stored[1], 12), remark);
    EXPECT_EQ(linedate::Line(stored[1], 11), "");  // nothing moved

    // Opened again, the cells hold them; saved again, the rows stay.
    w->N1->trigger();
    setKey(QStringLiteral("道路工事"), QStringLiteral("舗装工"), QString(), QStringLiteral("高さ"), QString());
    w->AllOpenDate();
    EXPECT_EQ(w->Ad1->cell(2, 1), position);
    EXPECT_EQ(w->Ad1->cell(12, 2), remark);
    EXPECT_EQ(w->Ad1->cell(12, 1), "20");
    messages.answers = {msg::Answer::Yes};
    w->Button5Click();
    EXPECT_EQ(storedRows("道路工事", "舗装工", "", "高さ", ""), stored);

    // The exchange file carries the CR as a character reference and reads
    // back the stored rows.
    QTemporaryDir out;
    QStringList written;
    QString error;
    ASSERT_TRUE(ExportSheets(StoredHeadList(), out.path(), &written, &error)) << error.toStdString();
    ASSERT_EQ(written.size(), 1);
    QFile f(written[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                            (bytes.size() - 2) / 2);
    EXPECT_TRUE(text.contains(QStringLiteral("左&#13;端"))) << text.toStdString();
    const dtx::ReadResult back = dtx::ReadFile(written[0]);
    ASSERT_TRUE(back.ok) << back.error.toStdString();
    EXPECT_EQ(back.rows, stored);
}

TEST_F(MainWindow, OverwriteQuestionNoKeepsTheStoredSheet)
{
    fillThreePointRows();
    w->Button5Click();
    ASSERT_TRUE(w->sheetSaved());
    const QStringList stored = storedRows("道路工事", "舗装工", "", "高さ", "");
    ASSERT_EQ(stored.size(), 2);

    // A user edit, then 登録 declined: nothing stored changes, still unsaved.
    w->Ad1->setFocus();
    w->Ad1->setCurrentCell(4, 1);
    enter("15");
    ASSERT_FALSE(w->sheetSaved());
    w->Ad1->setCell(1, 3, "No.3");
    messages.answers = {msg::Answer::No};
    w->Button5Click();
    ASSERT_EQ(messages.texts(), QStringList({"データを上書き保存しますか？"}));
    EXPECT_EQ(storedRows("道路工事", "舗装工", "", "高さ", ""), stored);
    EXPECT_FALSE(w->sheetSaved());
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATAHAED"), 1);

    // Yes: header and rows replaced.
    messages.all.clear();
    messages.answers = {msg::Answer::Yes};
    w->Button5Click();
    EXPECT_EQ(messages.texts(), QStringList({"データを上書き保存しますか？"}));
    const QStringList now = storedRows("道路工事", "舗装工", "", "高さ", "");
    ASSERT_EQ(now.size(), 3);
    EXPECT_EQ(linedate::Field(now[0], 4 + 1), "15");
    EXPECT_EQ(linedate::Field(now[0], 5 + 1), "5");
    EXPECT_EQ(linedate::Field(now[2], 20), "0003");
    EXPECT_TRUE(w->sheetSaved());
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATAHAED"), 1);
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATALINE"), 3);
}

// 登録 and opening a stored sheet run under the wait cursor; a question
// asked meanwhile shows the arrow in the real message box; afterwards the
// cursor is back.
TEST_F(MainWindow, SaveAndOpenRunUnderTheWaitCursor)
{
    fillThreePointRows();
    w->Button5Click();
    ASSERT_TRUE(w->sheetSaved());
    QList<int> shapes;
    messages.onMessage = [&](const msg::Message &) {
        const QCursor *c = QGuiApplication::overrideCursor();
        shapes << (c ? int(c->shape()) : -1);
        {
            const ArrowCursorWhileAsking arrow;  // as the real box does
            const QCursor *a = QGuiApplication::overrideCursor();
            shapes << (a ? int(a->shape()) : -1);
        }
    };
    messages.answers = {msg::Answer::Yes};  // overwrite
    w->Ad1->setCell(1, 3, "No.3");
    w->setSheetSaved(false);
    w->Button5Click();
    EXPECT_EQ(shapes, QList<int>({Qt::WaitCursor, Qt::ArrowCursor}));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // The key chosen again opens the stored sheet; nothing is asked.
    shapes.clear();
    w->AllOpenDate();
    EXPECT_TRUE(shapes.isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(w->Ad1->cell(1, 3), "No.3");
    messages.onMessage = {};
}

TEST_F(MainWindow, EmptyJobNameIsRefusedButMasterNamesAreRegistered)
{
    setKey(QString(), "区画線工", "第2工区", "高さ", "表層");
    w->ComboBox6->setEditText("測定太郎");
    w->Ad1->setCell(1, 1, "No.1");
    w->Ad1->setCell(3, 1, "10");
    w->setSheetSaved(false);
    w->saveButton()->click();
    EXPECT_EQ(messages.texts(), QStringList({"工事名が空白です。入力してください。"}));
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATAHAED"), 0);
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATALINE"), 0);
    EXPECT_FALSE(w->sheetSaved());  // nothing was written
    EXPECT_TRUE(TKousyu().GetData().contains("区画線工"));
    EXPECT_TRUE(TSaimoku().GetData().contains("表層"));
    EXPECT_TRUE(TSimei().MakeSokuteisyaList().contains("測定太郎"));
    EXPECT_EQ(testsupport::countOf("select count(*) N from KOUKUMEI where KOUKU = :A", "第2工区"), 1);
    // The detail typed is listed in the detail drop-down now.
    w->ComboBox11->onDropDown();
    EXPECT_GE(w->ComboBox11->findText("表層"), 0);
}

// ---- closing --------------------------------------------------------------------

TEST_F(MainWindow, CloseWithoutChangesAsksNothing)
{
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(messages.all.isEmpty());
}

TEST_F(MainWindow, CloseQuestionCancelNoYes)
{
    fillThreePointRows();
    ASSERT_FALSE(w->sheetSaved());

    messages.answers = {msg::Answer::Cancel};
    EXPECT_FALSE(w->close());
    ASSERT_EQ(messages.all.size(), 1);
    EXPECT_EQ(messages.all[0].text, "データを保存しますか？");
    EXPECT_EQ(messages.all[0].buttons, msg::Buttons::YesNoCancel);
    EXPECT_TRUE(w->isVisible());

    messages.answers = {msg::Answer::No};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATAHAED"), 0);

    w->show();
    messages.all.clear();
    messages.answers = {msg::Answer::Yes};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(messages.texts(), QStringList({"データを保存しますか？"}));
    EXPECT_EQ(storedRows("道路工事", "舗装工", "", "高さ", "").size(), 2);
}

TEST_F(MainWindow, CloseYesWithAnUnsavableSheetKeepsTheWindowAndItsRows)
{
    fillThreePointRows();
    w->Ad1->setCell(12, 2, "この摘要は列に入りきらないほど長い");  // more bytes than LINE12 holds
    messages.answers = {msg::Answer::Yes};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(messages.all.size(), 2);
    EXPECT_TRUE(messages.all[1].text.contains("No.2")) << messages.all[1].text.toStdString();
    EXPECT_EQ(w->Ad1->cell(12, 2), "この摘要は列に入りきらないほど長い");
    EXPECT_EQ(w->Ad1->cell(1, 1), "No.1");
    EXPECT_FALSE(w->sheetSaved());
    // All or nothing: no header without its rows.
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATAHAED"), 0);
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATALINE"), 0);
}

// A quit signal closes through the same question; キャンセル keeps the
// program, and the next signal asks again.
TEST_F(MainWindow, QuitSignalClosesThroughTheSaveQuestion)
{
    InstallQuitOnSignals();
    SetQuitWindow(w.get());
    int quits = 0;
    SetQuitAction([&quits] { ++quits; });
    struct Case {
        const char *name;
        msg::Answer answer;
        bool closed;
        int storedSheets;
    };
    const Case cases[] = {
        {"キャンセル", msg::Answer::Cancel, false, 0},
        {"いいえ", msg::Answer::No, true, 0},
        {"はい", msg::Answer::Yes, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w->show();
        fillThreePointRows();
        messages.all.clear();
        messages.answers = {c.answer};
        quits = 0;
        ::raise(SIGTERM);
        QTRY_COMPARE(messages.all.size(), 1);
        QTest::qWait(50);
        EXPECT_EQ(messages.all[0].text, "データを保存しますか？");
        EXPECT_EQ(w->isVisible(), !c.closed);
        EXPECT_EQ(quits, c.closed ? 1 : 0);
        EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATAHAED"), c.storedSheets);
    }
    SetQuitAction({});
    SetQuitWindow(nullptr);
}

// Nobody answers: a second signal closes the question and quits without
// saving; the stored data stay as they were.
TEST_F(MainWindow, SecondQuitSignalClosesTheQuestionAndQuitsWithoutSaving)
{
    InstallQuitOnSignals();
    SetQuitWindow(w.get());
    int quits = 0;
    SetQuitAction([&quits] { ++quits; });
    fillThreePointRows();
    msg::setHandler({});
    msg::installMessageBoxes();
    QString asked;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && asked.isEmpty()) {
            asked = box->text();
            ::raise(SIGTERM);
        }
    });
    poll.start(20);
    ::raise(SIGTERM);
    QTRY_COMPARE_WITH_TIMEOUT(quits, 1, 5000);
    poll.stop();
    msg::setPresenter({});
    messages.install();
    EXPECT_EQ(asked, "データを保存しますか？");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATAHAED"), 0);
    SetQuitAction({});
    SetQuitWindow(nullptr);
}

TEST_F(MainWindow, FileCloseWithTheSaveCheckDialog)
{
    auto answerWith = [this](const QString &caption) {
        QTimer::singleShot(0, w.get(), [this, caption] {
            auto *dlg = w->findChild<TfSaveCheck *>();
            ASSERT_TRUE(dlg && dlg->isVisible());
            EXPECT_EQ(dlg->windowTitle(), "保存確認");
            for (QPushButton *b : dlg->findChildren<QPushButton *>())
                if (b->text() == caption)
                    b->click();
        });
    };
    fillThreePointRows();
    answerWith("キャンセル");
    w->N4->trigger();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->sheetSaved());

    answerWith("いいえ");
    w->N4->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->sheetSaved());
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATAHAED"), 0);

    w->show();
    w->setSheetSaved(false);
    answerWith("はい");
    w->N4->trigger();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();
    EXPECT_EQ(storedRows("道路工事", "舗装工", "", "高さ", "").size(), 2);

    // Saved: closes without the dialog.
    w->show();
    QTimer::singleShot(0, w.get(), [this] {
        if (auto *dlg = w->findChild<TfSaveCheck *>(); dlg && dlg->isVisible()) {
            ADD_FAILURE() << "the save check was shown";
            dlg->reject();
        }
    });
    w->N4->trigger();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(MainWindow, FileCloseYesWithARefusedSaveStaysOpen)
{
    fillThreePointRows();
    w->ComboBox4->setEditText(QString());  // no measured item: the save is refused
    QTimer::singleShot(0, w.get(), [this] {
        auto *dlg = w->findChild<TfSaveCheck *>();
        ASSERT_TRUE(dlg && dlg->isVisible());
        for (QPushButton *b : dlg->findChildren<QPushButton *>())
            if (b->text() == "はい")
                b->click();
    });
    w->N4->trigger();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(messages.all.size(), 1);
    EXPECT_FALSE(w->sheetSaved());
    EXPECT_EQ(w->Ad1->cell(1, 1), "No.1");
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATAHAED"), 0);
}

TEST_F(MainWindow, BatchPrintMenuOpensTheDialogOnTheShownJob)
{
    fillThreePointRows();
    w->saveButton()->click();  // 登録
    ASSERT_TRUE(w->P1->isEnabled());
    QString title, job;
    QString firstRow;
    QTimer::singleShot(0, w.get(), [&] {
        auto *dlg = w->findChild<TfInsatuDateAll *>();
        ASSERT_TRUE(dlg && dlg->isVisible());
        title = dlg->windowTitle();
        job = dlg->ComboBox1->currentText();
        firstRow = dlg->ad1->cell(batchcol::Kousyu, 1) + "/" + dlg->ad1->cell(batchcol::Koumoku, 1);
        dlg->Button3->click();  // 閉じる
    });
    w->P1->trigger();
    EXPECT_EQ(title, "印刷データ選択");
    EXPECT_EQ(job, "道路工事");
    EXPECT_EQ(firstRow, "舗装工/高さ");
    EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();
}

// The print cycle answered for the print buttons: the first printer dialog
// asks for the preview, later ones cancel; the shown previews are counted
// with the title and first page of the last one.
struct PreviewOnce {
    int asked = 0, shown = 0;
    QString title;
    QStringList log;
    PreviewOnce()
    {
        PrintCycleHooks hooks;
        hooks.runPrinterDialog = [this](TfDekiPrinter &) {
            return asked++ == 0 ? int(TfDekiPrinter::ResultPreview) : 0;
        };
        hooks.showPreview = [this](TplPrev &pl) {
            ++shown;
            title = pl.Title();
            log = pl.PageLog(1);
        };
        SetPrintCycleHooks(hooks);
    }
    ~PreviewOnce() { SetPrintCycleHooks({}); }
};

TEST_F(MainWindow, ControlChartButtonPrintsTheSavedSheetWithTheWindowsSwitches)
{
    fillThreePointRows();
    w->saveButton()->click();  // 登録
    w->Edit4->setText("Edit1");
    w->CheckBox3->setChecked(true);  // 80%ライン
    PreviewOnce preview;
    ASSERT_TRUE(w->chartButton()->isEnabled());
    w->chartButton()->click();
    EXPECT_EQ(preview.shown, 1);
    EXPECT_EQ(preview.title, "道路工事 管理図");
    EXPECT_EQ(w->Edit4->text(), "1");
    EXPECT_EQ(preview.log.filter("\"Ｘ管理図\"").size(), 1);
    EXPECT_EQ(preview.log.filter("\"規格値80%\"").size(), 1);
    EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();
}

// Once the tolerance dialog is made, the data sheet asks its rule record,
// which keeps the pass/fail switch of the sheet's rule.
TEST_F(MainWindow, DataSheetAsksTheToleranceDialogsRecord)
{
    fillThreePointRows();
    w->RadioGroup4->setItemIndex(0);  // 開発局
    w->saveButton()->click();         // 登録 registers the key's rule
    testsupport::execSql("update DEKIGATAKIKAKU set GOUHI='Checked'");
    TKikaku &dialogRecord = fKikakuti(w.get())->record();
    ASSERT_EQ(KikakutiRecord(), &dialogRecord);
    dialogRecord.gouhi.clear();
    PreviewOnce preview;
    w->Button4Click();  // データシート
    EXPECT_EQ(preview.shown, 1);
    EXPECT_EQ(preview.title, "道路工事 データシート");
    EXPECT_EQ(dialogRecord.gouhi, "Checked");
    EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();
}

TEST_F(MainWindow, HistogramButtonAndDispersionPrintUseTheSavedSheet)
{
    fillThreePointRows();
    w->saveButton()->click();  // 登録
    w->Edit4->setText("Edit1");
    PreviewOnce preview;
    ASSERT_TRUE(w->histogramButton()->isEnabled());
    w->histogramButton()->click();
    EXPECT_EQ(preview.shown, 1);
    EXPECT_EQ(preview.title, "道路工事 ヒストグラム");
    EXPECT_EQ(w->Edit4->text(), "1");
    EXPECT_EQ(preview.log.filter("\"でき形測定取りまとめ図\"").size(), 1);

    // バラツキ状態印刷: the confirmation, then the radar page of the job's 高さ sheets
    ASSERT_TRUE(w->N26->isEnabled());
    int confirmed = 0;
    SetDekiGraphHook([&](RadarTables &) { ++confirmed; return true; });
    w->N26->trigger();
    SetDekiGraphHook({});
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(preview.shown, 2);
    EXPECT_EQ(preview.log.filter("\"高さのバラツキ\"").size(), 1);
    EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();
}

struct DeleteCase {
    const char *name;
    bool wholeJob;          // N5, else N6
    const char *job, *item; // the key shown
    msg::Answer answer;
    QStringList left;       // "job/item" of the sheets still stored
    bool cleared;           // the window emptied
};

TEST_F(MainWindow, DeleteCommands)
{
    const QList<DeleteCase> cases = {
        {"every sheet of the job", true, "工事A", "高さ", msg::Answer::Yes, {"工事B/高さ"}, true},
        {"the sheet shown", false, "工事A", "幅", msg::Answer::Yes, {"工事A/高さ", "工事B/高さ"}, true},
        {"a key not stored", false, "工事A", "厚さ", msg::Answer::Yes,
         {"工事A/幅", "工事A/高さ", "工事B/高さ"}, true},
        {"answered No", true, "工事A", "高さ", msg::Answer::No, {"工事A/幅", "工事A/高さ", "工事B/高さ"}, false},
    };
    for (const DeleteCase &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::execSql("delete from DEKIGATALINE");
        testsupport::execSql("delete from DEKIGATAHAED");
        for (const auto &[job, item] : {std::pair{"工事A", "高さ"}, {"工事A", "幅"}, {"工事B", "高さ"}}) {
            w->N1Click();
            setKey(job, "舗装工", QString(), item, QString());
            w->Ad1->setCell(1, 1, "No.1");
            w->Button5Click();
            ASSERT_TRUE(w->sheetSaved());
        }
        messages.all.clear();
        w->N1Click();
        setKey(c.job, "舗装工", QString(), c.item, QString());
        w->Ad1->setCell(1, 1, "No.9");
        messages.answers = {c.answer};
        (c.wholeJob ? w->N5 : w->N6)->trigger();
        EXPECT_EQ(messages.texts(), QStringList({"データを削除しますか？"}));
        EXPECT_EQ(messages.all[0].buttons, msg::Buttons::YesNo);
        QStringList left = testsupport::textsOf("select KOJIMEI||'/'||SOKUTEIKOUMOKU as R from DEKIGATAHAED", "R");
        left.sort();
        QStringList want = c.left;
        want.sort();
        EXPECT_EQ(left, want);
        EXPECT_EQ(w->Ad1->cell(1, 1), c.cleared ? "" : "No.9");
        EXPECT_EQ(w->ComboBox1->currentText(), c.cleared ? "" : c.job);
    }
}

// データベースチェック on a file removed while the program runs: the file is
// named as missing and a new one made only on OK, キャンセル makes nothing;
// a data folder that went away is named and nothing is made. A file that
// is there is checked without a word.
TEST_F(MainWindow, DatabaseCheckAsksBeforeMakingAFileThatWentMissing)
{
    const QString file = GetDbFileName();
    w->N16->trigger();
    EXPECT_EQ(messages.texts(), QStringList());
    fb::releaseIdleAttachments();
    ASSERT_TRUE(QFile::remove(file));
    const QString question = QStringLiteral("データベースのファイル %1 がありません。").arg(QDir::toNativeSeparators(file));
    for (const msg::Answer answer : {msg::Answer::Cancel, msg::Answer::Ok}) {
        SCOPED_TRACE(int(answer));
        messages.all.clear();
        messages.answers = {answer};
        w->N16->trigger();
        ASSERT_EQ(messages.all.size(), 1);
        EXPECT_TRUE(messages.all[0].text.startsWith(question)) << messages.all[0].text.toStdString();
        EXPECT_EQ(messages.all[0].buttons, msg::Buttons::OkCancel);
        fb::releaseIdleAttachments();
        if (answer == msg::Answer::Cancel) {
            EXPECT_EQ(QDir(dataDir.path()).entryList({"QX71*"}, QDir::Files | QDir::Hidden), QStringList());
        }
    }
    EXPECT_EQ(testsupport::userTables(file).size(), 99);
    fb::releaseIdleAttachments();

    // The data folder itself gone: said, and nothing made.
    const QString gone = dataDir.filePath("gone");
    WriteRegString(QStringLiteral("qx71passdata"), gone);
    messages.all.clear();
    w->N16->trigger();
    ASSERT_EQ(messages.all.size(), 1);
    EXPECT_TRUE(messages.all[0].text.startsWith(QStringLiteral("データの保存先フォルダ %1 がありません。").arg(gone)))
        << messages.all[0].text.toStdString();
    EXPECT_EQ(messages.all[0].buttons, msg::Buttons::Ok);
    EXPECT_FALSE(QFileInfo::exists(gone));
    WriteRegString(QStringLiteral("qx71passdata"), dataDir.path());
}

// The data file removed while the program runs: the save says the file is
// missing and keeps the sheet on the screen; neither it nor a list of master
// records makes a new file. データベースチェック makes one on OK, and the save
// goes there.
TEST_F(MainWindow, SaveToAFileThatWentMissingIsRefusedUntilTheCheckMakesOne)
{
    fillThreePointRows();
    w->saveButton()->click();  // 登録
    ASSERT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();
    const QString file = GetDbFileName();
    fb::releaseIdleAttachments();
    ASSERT_TRUE(QFile::remove(file));

    w->Ad1->setCell(1, 1, "No.9");
    w->recalcButton()->click();  // 再計算: unsaved again
    ASSERT_FALSE(w->sheetSaved());
    w->saveButton()->click();
    ASSERT_EQ(messages.all.size(), 1) << messages.texts().join(" / ").toStdString();
    EXPECT_TRUE(messages.all[0].text.startsWith(
        QStringLiteral("「登録」を実行できませんでした。\nデータベースのファイルか、そのフォルダがありません。")))
        << messages.all[0].text.toStdString();
    EXPECT_TRUE(messages.all[0].text.contains(file)) << messages.all[0].text.toStdString();
    EXPECT_FALSE(w->sheetSaved());
    EXPECT_EQ(w->Ad1->cell(1, 1), "No.9");
    // Nor does a list of master records, which makes its table where it lacks
    // it: the job picker says the file is missing and shows no job.
    messages.all.clear();
    int listed = -1;
    QTimer::singleShot(0, w.get(), [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TfComboKoujiList *>(top); d && d->isVisible()) {
                listed = d->findChild<TListView *>()->topLevelItemCount();
                d->reject();
            }
    });
    w->ComboBox1->showPopup();
    EXPECT_EQ(listed, 0);
    ASSERT_EQ(messages.all.size(), 1) << messages.texts().join(" / ").toStdString();
    EXPECT_TRUE(messages.all[0].text.contains(QStringLiteral("データベースのファイルか、そのフォルダがありません。")))
        << messages.all[0].text.toStdString();
    EXPECT_TRUE(messages.all[0].text.contains(file)) << messages.all[0].text.toStdString();
    try {
        TdekiDm().EnsureTables({QStringLiteral("KOUKUMEI")});
        ADD_FAILURE() << "the list went on without its file";
    } catch (const fb::DbError &e) {
        EXPECT_EQ(e.kind(), fb::ErrorKind::NotFound);
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(file))) << e.message().toStdString();
    }
    fb::releaseIdleAttachments();
    EXPECT_EQ(QDir(dataDir.path()).entryList({"QX71*"}, QDir::Files | QDir::Hidden), QStringList());

    messages.all.clear();
    messages.answers = {msg::Answer::Ok};
    w->N16->trigger();  // データベースチェック
    ASSERT_EQ(messages.all.size(), 1) << messages.texts().join(" / ").toStdString();
    ASSERT_TRUE(QFileInfo::exists(file));
    messages.all.clear();
    w->saveButton()->click();
    EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();
    EXPECT_TRUE(w->sheetSaved());
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATAHAED"), 1);
}

// ---- hand-over edge cases ------------------------------------------------------------

TEST_F(MainWindow, LineGetDateSkipsRowsWithoutSurveyPointAndKeepsRowNumbers)
{
    for (int r : {1, 2, 5})
        w->Ad1->setCell(1, r, QStringLiteral("No.%1").arg(r));
    w->Ad1->setCell(3, 3, "99");  // row 3: values but no survey point
    w->Ad1->setCell(4, 3, "98");
    w->LineGetDate();
    const QStringList &rows = w->record().LineDate;
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(linedate::Field(rows[0], 20), "0001");
    EXPECT_EQ(linedate::Field(rows[1], 20), "0002");
    EXPECT_EQ(linedate::Field(rows[2], 20), "0005");
    for (const QString &row : rows)
        EXPECT_NE(linedate::Field(row, 4), "99");
    // 3 points: fields 2-13 hold columns 1-12, the rest the filler.
    EXPECT_EQ(linedate::Field(rows[0], 2), "No.1");
    EXPECT_TRUE(linedate::IsFiller(rows[0], 14));
}

TEST_F(MainWindow, EmptyChartStepIsStoredAsTen)
{
    fillThreePointRows();
    w->Edit5->clear();
    w->FormToDb();
    EXPECT_EQ(w->record().KanrizuMemori, "10");
    w->Button5Click();
    const auto r = stored("道路工事", "舗装工", "", "高さ", "");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->KanrizuMemori, "10");
}

// 区分 of a stored sheet: a text that is none of the three shows no choice,
// and the 工種 list and 登録 keep it as none ("-1"), the text the rule table
// and the batch print read as none; the three authorities stay as stored.
TEST_F(MainWindow, NoAuthorityChosenStaysNone)
{
    const struct {
        const char *stored;
        int shown;
        const char *kept;
    } cases[] = {{"0", 0, "0"}, {"2", 2, "2"}, {"-1", -1, "-1"}, {"7", -1, "-1"}};
    fillThreePointRows();
    w->Button5Click();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        testsupport::execSql(QStringLiteral("update DEKIGATAHAED set KUBUN='%1'").arg(QLatin1String(c.stored)));
        w->N1Click();
        setKey(QStringLiteral("道路工事"), QStringLiteral("舗装工"), QString(), QStringLiteral("高さ"), QString());
        w->AllOpenDate();
        EXPECT_EQ(w->RadioGroup4->itemIndex(), c.shown);
        w->ComboBox2->onDropDown();
        EXPECT_EQ(w->record().kubun, QLatin1String(c.kept));
        messages.answers = {msg::Answer::Yes};
        w->Button5Click();
        const auto r = stored("道路工事", "舗装工", "", "高さ", "");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->kubun, QLatin1String(c.kept));
    }
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATAHAED"), 1);
}

// 区分 of a stored sheet read as a number, as the tolerance dialog reads a
// rule's: a whole number with blanks around it shows its authority, a text
// that is no number shows no choice (never 開発局) and 登録 keeps it as none.
TEST_F(MainWindow, UnreadableAuthorityShowsNone)
{
    const struct {
        const char *stored;
        int shown;
        const char *kept;
    } cases[] = {{"x", -1, "-1"}, {"1.0", -1, "-1"}, {"２", -1, "-1"}, {" 1", 1, "1"}, {"01", 1, "1"}};
    fillThreePointRows();
    w->Button5Click();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        testsupport::execSql(QStringLiteral("update DEKIGATAHAED set KUBUN='%1'").arg(QString::fromUtf8(c.stored)));
        w->N1Click();
        setKey(QStringLiteral("道路工事"), QStringLiteral("舗装工"), QString(), QStringLiteral("高さ"), QString());
        w->AllOpenDate();
        EXPECT_EQ(w->RadioGroup4->itemIndex(), c.shown);
        messages.answers = {msg::Answer::Yes};
        w->Button5Click();
        const auto r = stored("道路工事", "舗装工", "", "高さ", "");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->kubun, QLatin1String(c.kept));
    }
}

TEST_F(MainWindow, ChoosingAnUnstoredKeyKeepsTheRows)
{
    fillThreePointRows();
    w->Button5Click();
    setKey("道路工事", "舗装工", "", "別の項目", "");
    w->Edit3->setText("残らない摘要");
    w->AllOpenDate();
    EXPECT_EQ(w->Ad1->cell(1, 2), "No.2");
    EXPECT_EQ(w->ComboBox4->currentText(), "別の項目");
    EXPECT_EQ(w->Edit3->text(), "");  // no rule: the remark is emptied
    // Saved under the new key as a second sheet.
    w->Button5Click();
    EXPECT_EQ(storedRows("道路工事", "舗装工", "", "別の項目", "").size(), 2);
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATAHAED"), 2);
}

TEST_F(MainWindow, DeleteShownSheetOnlyRemovesThatSheet)
{
    fillThreePointRows();
    w->Button5Click();
    setKey("道路工事", "舗装工", "", "別の項目", "");
    w->Button5Click();
    ASSERT_EQ(testsupport::countOf("select count(*) N from DEKIGATAHAED"), 2);
    messages.answers = {msg::Answer::Yes};
    w->N6->trigger();
    EXPECT_EQ(messages.texts(), QStringList({"データを削除しますか？"}));
    EXPECT_EQ(testsupport::countOf("select count(*) N from DEKIGATAHAED"), 1);
    EXPECT_EQ(storedRows("道路工事", "舗装工", "", "高さ", "").size(), 2);
    EXPECT_EQ(w->Ad1->cell(1, 1), "");
    EXPECT_EQ(w->ComboBox1->currentText(), "");
}

// ---- header boxes ------------------------------------------------------------------------

struct DecimalsCase {
    const char *name;
    const char *valueUnit, *diffUnit;  // units when the decimals are chosen
    const char *dec, *avg, *diffDec;
    const char *valueUnitAfter, *diffUnitAfter;  // units changed afterwards
};

// A decimals box keeps what was chosen when its unit changes later; the
// stored sheet shows the same decimals again and recalculates with them.
TEST_F(MainWindow, StoredDecimalsComeBackWhateverTheUnit)
{
    const QList<DecimalsCase> cases = {
        {"value decimals 2, values now in mm", "m", "mm", "2", "1", "0", "mm", "mm"},
        {"average and difference decimals 3, differences now in cm", "mm", "m", "0", "3", "3", "mm", "cm"},
    };
    int n = 0;
    for (const DecimalsCase &c : cases) {
        SCOPED_TRACE(c.name);
        w->N1Click();
        const QString item = QStringLiteral("高さ%1").arg(++n);
        setKey("道路工事", "舗装工", QString(), item, QString());
        setUnits(c.valueUnit, c.diffUnit, c.dec, c.avg, c.diffDec);
        w->ComboBox7->setCurrentIndex(w->ComboBox7->findText(c.valueUnitAfter));
        w->ComboBox8->setCurrentIndex(w->ComboBox8->findText(c.diffUnitAfter));
        emit w->ComboBox8->activated(w->ComboBox8->currentIndex());
        for (TDropCombo *box : {w->ComboBox9, w->ComboBox10, w->ComboBox12})
            box->onDropDown();  // the lists of the new units
        EXPECT_EQ(w->ComboBox9->currentText(), c.dec);
        EXPECT_EQ(w->ComboBox10->currentText(), c.avg);
        EXPECT_EQ(w->ComboBox12->currentText(), c.diffDec);
        w->Ad1->setCell(1, 1, "No.1");
        w->Ad1->setCell(3, 1, "10");
        w->Ad1->setCell(4, 1, "11");
        w->Button5Click();
        ASSERT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();
        const QStringList header = headerOf(*w);
        const QStringList grid = gridOf(*w, 1);

        w->N1Click();
        setKey("道路工事", "舗装工", QString(), item, QString());
        w->AllOpenDate();
        EXPECT_EQ(w->ComboBox9->currentText(), c.dec);
        EXPECT_EQ(w->ComboBox10->currentText(), c.avg);
        EXPECT_EQ(w->ComboBox12->currentText(), c.diffDec);
        EXPECT_EQ(headerOf(*w), header);
        w->recalcButton()->click();  // 再計算 with the decimals shown
        EXPECT_TRUE(messages.all.isEmpty()) << messages.texts().join(" / ").toStdString();
        EXPECT_EQ(gridOf(*w, 1), grid);
        EXPECT_EQ(headerOf(*w), header);
    }
}

TEST_F(MainWindow, UnreadableDateIsDayZero)
{
    w->ComboBox5->setEditText("abc");
    w->FormToDb();
    EXPECT_EQ(w->record().Sokuteibi, QDate(1899, 12, 30));
    w->ToForm();
    EXPECT_EQ(w->ComboBox5->currentText(), "1899/12/30");
}

TEST_F(MainWindow, NewSheetResetsDatesAndSteps)
{
    fillThreePointRows();
    w->ComboBox5->setEditText("2020/01/02");
    w->Edit4->setText("3");
    w->Edit5->setText("4");
    w->Edit6->setText("2020/01/01");
    w->Edit7->setText("2020/02/01");
    w->N1->trigger();
    const QString today = QDate::currentDate().toString("yyyy/MM/dd");
    EXPECT_EQ(w->ComboBox5->currentText(), today);
    EXPECT_EQ(w->Edit6->text(), today);
    EXPECT_EQ(w->Edit7->text(), today);
    EXPECT_EQ(w->Edit4->text(), "10");
    EXPECT_EQ(w->Edit5->text(), "10");
    EXPECT_EQ(w->Ad1->cell(1, 1), "");
    EXPECT_EQ(w->Ad3->cell(1, 1), "");
    EXPECT_TRUE(w->sheetSaved());
}

TEST_F(MainWindow, NewSheetShowsTheGridFromRowOne)
{
    // As the window starts: row 1 at the top, the first data cell current.
    ASSERT_EQ(w->Ad1->rowAt(0), 1);
    const int startCol = w->Ad1->col();
    ASSERT_EQ(w->Ad1->row(), 1);

    fillThreePointRows();
    w->Ad1->setCurrentCell(12, 40);  // scrolled down and to the right
    QApplication::processEvents();
    ASSERT_GT(w->Ad1->rowAt(0), 8);
    ASSERT_GT(w->Ad1->verticalScrollBar()->value(), 0);

    w->N1->trigger();
    QApplication::processEvents();
    EXPECT_EQ(w->Ad1->rowAt(0), 1);
    EXPECT_EQ(w->Ad1->verticalScrollBar()->value(), 0);
    EXPECT_EQ(w->Ad1->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(w->Ad1->row(), 1);
    EXPECT_EQ(w->Ad1->col(), startCol);
}

TEST_F(MainWindow, ThicknessFixesThreePointsAndEmptiesTheGrid)
{
    clickRadio(w->RadioGroup1, 1);  // 5点: texts keep their columns
    w->Ad1->setCell(1, 1, "No.1");
    w->Ad1->setCell(9, 1, "5");
    clickRadio(w->RadioGroup1, 0);
    clickRadio(w->RadioGroup1, 1);
    EXPECT_EQ(w->Ad1->colCount(), 19);
    EXPECT_EQ(w->Ad1->cell(9, 1), "5");

    clickRadio(w->RadioGroup2, 1);  // 厚さ
    EXPECT_EQ(w->RadioGroup1->itemIndex(), 0);
    EXPECT_FALSE(w->RadioGroup1->isEnabled());
    EXPECT_EQ(w->Ad1->colCount(), 7);
    EXPECT_EQ(w->Ad1->cell(1, 1), "");
    EXPECT_EQ(w->Ad1->cell(3, 0), "設計値");

    clickRadio(w->RadioGroup2, 0);  // 高さ again: 3点, enabled
    EXPECT_TRUE(w->RadioGroup1->isEnabled());
    EXPECT_EQ(w->Ad1->colCount(), 13);
}

// A key not stored yet whose work type and item have a rule: the rule's
// limits are shown, the rows stay and stay unsaved.
TEST_F(MainWindow, UnstoredKeyWithARuleTakesItsLimits)
{
    fillThreePointRows();
    w->Ad2->setCell(1, 1, "+10");
    w->Ad2->setCell(1, 2, "-10");
    w->Ad2->setCell(2, 1, "+8");
    w->Ad2->setCell(2, 2, "-8");
    w->Button5Click();  // registers the rule of 舗装工 / 高さ
    ASSERT_TRUE(w->sheetSaved());

    w->N1Click();
    fillThreePointRows();
    const QStringList rows = gridOf(*w, 3);
    ASSERT_FALSE(w->sheetSaved());
    setKey("別の工事", "舗装工", QString(), "高さ", QString());
    w->AllOpenDate();
    EXPECT_EQ(w->Ad2->cell(1, 1), "+10");
    EXPECT_EQ(w->Ad2->cell(1, 2), "-10");
    EXPECT_EQ(w->Ad2->cell(2, 1), "+8");
    EXPECT_EQ(w->Ad2->cell(2, 2), "-8");
    EXPECT_EQ(gridOf(*w, 3), rows);
    EXPECT_EQ(w->ComboBox1->currentText(), "別の工事");
    EXPECT_FALSE(w->sheetSaved());
}

struct JobCase {
    const char *name;
    const char *code, *job;
    QStringList jobsAfter;  // "code=name" in KOJI after 登録
};

// A job is registered only with its code; a name typed without one leaves
// every stored job as it was.
TEST_F(MainWindow, JobIsRegisteredOnlyWithACode)
{
    const QList<JobCase> cases = {
        {"no code", "", "新しい工事", {"1=既存工事"}},
        {"new code", "2", "新しい工事", {"1=既存工事", "2=新しい工事"}},
        {"code of the stored job renames it", "1", "改名工事", {"1=改名工事"}},
    };
    for (const JobCase &c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::execSql("delete from KOJI");
        TKoji old;
        old.SetCode("1");
        old.kojimei = "既存工事";
        ASSERT_TRUE(old.PutData());
        w->N1Click();
        w->Edit1->setText(c.code);
        setKey(c.job, "舗装工", QString(), "高さ", QString());
        w->Ad1->setCell(1, 1, "No.1");
        messages.answers = {msg::Answer::Yes, msg::Answer::Yes};  // overwrite on the second round
        w->Button5Click();
        const QList<KojiListItem> jobs = TKoji().MakeList();
        QStringList got;
        for (const KojiListItem &j : jobs)
            got << j.code + "=" + j.name;
        EXPECT_EQ(got, c.jobsAfter);
        EXPECT_TRUE(w->sheetSaved());
        messages.all.clear();
    }
}

// The section saved by 登録 belongs to the sheet's job: the section
// drop-down of that job lists it, another job's does not.
TEST_F(MainWindow, SavedSectionIsListedUnderItsJob)
{
    w->Edit1->setText("10");
    setKey("道路工事", "舗装工", "第3工区", "高さ", QString());
    w->Ad1->setCell(1, 1, "No.1");
    w->Button5Click();
    ASSERT_TRUE(w->sheetSaved());
    EXPECT_EQ(testsupport::countOf("select count(*) N from KOUKUMEI where KOUKU = '第3工区' and KOUJIID = :A", "10"), 1);
    w->ComboBox3->onDropDown();
    EXPECT_GE(w->ComboBox3->findText("第3工区"), 0);
    w->ComboBox1->setEditText("他の工事");
    w->ComboBox3->onDropDown();
    EXPECT_LT(w->ComboBox3->findText("第3工区"), 0);
}

// A database error during the save of the close question: the message is
// shown, the window stays open with its rows.
TEST_F(MainWindow, CloseYesWithADatabaseErrorKeepsTheWindow)
{
    fillThreePointRows();
    const QString gone = dataDir.filePath("gone");
    WriteRegString(QStringLiteral("qx71passdata"), gone);  // no such folder
    messages.answers = {msg::Answer::Yes};
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    ASSERT_GE(messages.all.size(), 2);
    EXPECT_EQ(messages.all[0].text, "データを保存しますか？");
    EXPECT_EQ(w->Ad1->cell(1, 2), "No.2");
    EXPECT_FALSE(w->sheetSaved());
    WriteRegString(QStringLiteral("qx71passdata"), dataDir.path());
}

}  // namespace


// A window test program with the program's saving notice; off screen, a
// 1600×1000 screen as on a usual desktop; the program's application class,
// which shows escaping errors.
static testsupport::TestStart mainWindowStart()
{
    testsupport::TestStart start = wintest::windowTestStart(wintest::SavingNotice::Program);
    start.beforeApp = [before = start.beforeApp] {
        before();
        if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
            QFile config(QDir(testsupport::usePrivateHome()).filePath(QStringLiteral("screens.json")));
            if (config.open(QIODevice::WriteOnly)) {
                config.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1600, "height": 1000,
                             "logicalDpi": 96, "logicalBpi": 96, "dpr": 1}]})");
                config.close();
                qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
            }
        }
    };
    start.makeApp = [](int &argc, char **argv) -> std::unique_ptr<QCoreApplication> {
        return std::make_unique<TApplication>(argc, argv);
    };
    return start;
}

static const testsupport::TestProgram program(mainWindowStart());
