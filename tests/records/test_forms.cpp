// Pickers, calendar and saving notice: the column-click sort rule, the notice
// closing itself through the message service, the chosen rows and dates.
#include "ListSort.h"
#include "MessageService.h"
#include "Registry.h"
#include "TestMessages.h"
#include "TestSettings.h"
#include "TestSupport.h"
#include "TfCalender.h"
#include "TfComboKoujiList.h"
#include "TfSelectCode.h"
#include "Tfmeta.h"
#include "uEditkoji.h"
#include "fbdb.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCollator>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// ---- sort rule ----

TEST(ListSort, ColumnClickStates)
{
    // A state is the column index plus one, negative for descending, which leaves 0 for an
    // unsorted list. Clicks on column 1 thus go from 0 to 2, to -2 and back to 2.
    const struct { int before; int column; int after; } cases[] = {
        {0, 0, 1}, {1, 0, -1}, {-1, 0, 1},   // same heading toggles
        {0, 1, 2}, {2, 1, -2}, {-2, 1, 2},
        {1, 1, 2}, {-1, 1, 2},               // another heading: ascending
        {-2, 0, 1}, {2, 2, 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ListSortNextState(c.before, c.column), c.after) << c.before << " " << c.column;
}

TEST(ListSort, CompareByStateAndCollation)
{
    // The locale is given outright so that the expected order does not depend on the machine's own
    // locale.
    QCollator ja(QLocale(QLocale::Japanese, QLocale::Japan));
    ja.setCaseSensitivity(Qt::CaseSensitive);
    const QStringList a{"001", QStringLiteral("カ工事")};
    const QStringList b{"002", QStringLiteral("き工事")};
    const QStringList shortRow{"003"};
    // S is a sort state: its size less one picks the text compared and its sign the direction, so
    // 2 compares the second texts ascending. State 0 calls any two rows equal, which leaves the
    // list as filled.
    const struct { const QStringList *x, *y; int S; int sign; } cases[] = {
        {&a, &b, 0, 0},   {&a, &b, 1, -1}, {&a, &b, -1, 1},
        {&a, &b, 2, -1},  // カ (ka) before き (ki), although U+30AB > U+304D
        {&a, &b, -2, 1},  {&b, &a, 2, 1},
        {&shortRow, &a, 2, -1},  // a missing sub-item is empty
        {&a, &a, 2, 0},   {&a, &a, -1, 0},
    };
    for (const auto &c : cases) {
        const int r = ListSortCompare(*c.x, *c.y, c.S, ja);
        // Only the sign counts for a sort, so the result is folded to -1, 0 or 1 before the check.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.x->join('|').toStdString() << " S=" << c.S;
    }
    // locale order, not code points
    QCollator en{QLocale(QLocale::English)};
    // By code point B (0x42) comes before a (0x61), which would put Banana first.
    en.setCaseSensitivity(Qt::CaseSensitive);
    EXPECT_LT(ListSortCompare({"apple"}, {"Banana"}, 1, en), 0);
}

namespace {
QStringList column(const TListView *list, int col)
{
    QStringList out;
    for (int i = 0; i < list->itemCount(); ++i)
        out << list->row(i).value(col);
    return out;
}

// Neither column is in order as filled, so each sort has to move rows. Ascending by the second
// column gives 003, 002, 001, the reverse of ascending by code. The list is emptied first, so a
// test can fill it again.
void fill(TListView *list)
{
    list->clearItems();
    list->addItem("002", {"b"});
    list->addItem("003", {"a"});
    list->addItem("001", {"c"});
}
}  // namespace

TEST(ListSort, SortStateIsKeptAcrossShowsAndNewDialogs)
{
    // The state belongs to the class, not to one dialog, so a test that relies on the row order
    // has to reset it first.
    TfSelectCode::sortState() = 0;
    {
        TfSelectCode dlg;
        fill(dlg.ListView1());
        QHeaderView *h = dlg.ListView1()->header();
        // The header's signal is emitted directly, so the dialog need not be shown or laid out for
        // a click.
        emit h->sectionClicked(1);
        EXPECT_EQ(column(dlg.ListView1(), 1), (QStringList{"a", "b", "c"}));
        emit h->sectionClicked(1);
        EXPECT_EQ(column(dlg.ListView1(), 1), (QStringList{"c", "b", "a"}));
        emit h->sectionClicked(1);
        EXPECT_EQ(column(dlg.ListView1(), 1), (QStringList{"a", "b", "c"}));
        // The change of column takes the state from 2 to 1, and the next click on the same heading
        // to -1. That is the value the second dialog starts from.
        emit h->sectionClicked(0);
        EXPECT_EQ(column(dlg.ListView1(), 0), (QStringList{"001", "002", "003"}));
        emit h->sectionClicked(0);
        EXPECT_EQ(TfSelectCode::sortState(), -1);
    }
    TfSelectCode again;  // created anew: state kept
    fill(again.ListView1());
    // Filling alone does not sort; the kept state -1 is applied when the dialog shows.
    again.show();        // a refilled list shows in the kept order
    EXPECT_EQ(column(again.ListView1(), 0), (QStringList{"003", "002", "001"}));
    emit again.ListView1()->header()->sectionClicked(0);  // same column: reversed
    EXPECT_EQ(TfSelectCode::sortState(), 1);
    EXPECT_EQ(column(again.ListView1(), 0), (QStringList{"001", "002", "003"}));
    again.hide();
    // This needs the other dialog's state to be still 0, so no test run earlier in this process
    // may leave it sorted.
    EXPECT_EQ(TfComboKoujiList::sortState(), 0);  // each dialog class has its own
}

// ---- saving notice ----

TEST(SavingNotice, ClosesItselfAfterFiveTicksThroughTheMessageService)
{
    // Factor 0 takes away the waiting but not the ticks: all five still come.
    msg::setPaceFactor(0);
    Tfmeta::install();
    struct Tick { int counter, bar; bool modal; };
    std::vector<Tick> ticks;
    // Kept outside the timer's lambda so that the test can tell whether the hook was made, and can
    // undo it at the end.
    QMetaObject::Connection conn;
    // the window exists after the first notice; hook it up as it shows
    QTimer::singleShot(0, [&] {
        conn = QObject::connect(Tfmeta::instance(), &Tfmeta::ticked, [&](int c, int b) {
            ticks.push_back({c, b, QApplication::activeModalWidget() == Tfmeta::instance()});
        });
    });
    // The call returns only once the notice has closed, so the timer queued above runs in the
    // event loop of the notice itself.
    msg::showSavingNotice();
    ASSERT_NE(Tfmeta::instance(), nullptr);
    // The window is hidden, not destroyed: the instance lives on with its counter at 5 and its
    // timer stopped, ready for the next notice.
    EXPECT_FALSE(Tfmeta::instance()->isVisible());
    EXPECT_EQ(Tfmeta::instance()->counter(), 5);
    EXPECT_EQ(Tfmeta::instance()->ProgressBar1()->maximum(), 2);
    EXPECT_FALSE(Tfmeta::instance()->Timer1()->isActive());

    // second notice: counter starts again, bar full from the second tick
    if (!conn)
        conn = QObject::connect(Tfmeta::instance(), &Tfmeta::ticked, [&](int c, int b) {
            ticks.push_back({c, b, QApplication::activeModalWidget() == Tfmeta::instance()});
        });
    // Ticks of the first notice may already be recorded. There is just one connection at this
    // point; a second would record each tick twice.
    ticks.clear();
    msg::showSavingNotice();
    ASSERT_EQ(ticks.size(), 5u);
    // The bar follows the counter up to its maximum of 2 and stays there while the counter runs on
    // to 5.
    const int bars[] = {1, 2, 2, 2, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ticks[i].counter, i + 1);
        EXPECT_EQ(ticks[i].bar, bars[i]);
        EXPECT_TRUE(ticks[i].modal) << "tick " << i + 1;
    }
    // The window outlives this test and the lambda refers to the local ticks, so a later notice
    // would write to a vector that is gone.
    QObject::disconnect(conn);
}

TEST(SavingNotice, PaceFactorScalesTheWait)
{
    Tfmeta::install();
    msg::setPaceFactor(0.25);  // 5 × 50 ms
    QElapsedTimer t;
    t.start();
    msg::showSavingNotice();
    // The five waits add up to 250 ms. The lower bound leaves 10 ms for timers that fire early,
    // the upper one is wide enough for a slow machine.
    EXPECT_GE(t.elapsed(), 240);
    EXPECT_LT(t.elapsed(), 3000);
    // The factor is shared by the whole process; left at 0.25 it would slow down later notices.
    msg::setPaceFactor(0);
}

// ---- pickers ----

TEST(SelectCode, ReturnsTheChosenRow)
{
    TfSelectCode dlg;
    fill(dlg.ListView1());
    // Rows count in the order of fill, so row 1 is 003 and row 2 is 001. Row -1 selects nothing,
    // and OK then gives no result, just as cancelling does.
    const struct { int row; bool viaDoubleClick; bool cancel; bool ok; const char *code; } cases[] = {
        {1, false, false, true, "003"},
        {2, true, false, true, "001"},
        {0, false, true, false, ""},
        {-1, false, false, false, ""},  // OK without a row
    };
    TfSelectCode::sortState() = 0;
    for (const auto &c : cases) {
        fill(dlg.ListView1());
        // choose() blocks until the dialog closes, so the user's action is queued beforehand and
        // runs inside its event loop. The references stay valid because choose() returns within
        // the same pass.
        QTimer::singleShot(0, [&] {
            dlg.ListView1()->selectRow(c.row);
            if (c.cancel)
                dlg.CancelButton()->click();
            else if (c.viaDoubleClick)
                emit dlg.ListView1()->rowDoubleClicked();
            else
                dlg.SelectButton()->click();
        });
        const std::optional<QStringList> row = dlg.choose();
        EXPECT_EQ(row.has_value(), c.ok) << c.row;
        // Without a result the fallback is an empty list, whose value(0) is an empty text and not
        // an index error.
        EXPECT_EQ(row.value_or(QStringList()).value(0), c.code);
    }
}

TEST(SelectCode, DoubleClickOnARowChoosesIt)
{
    TfSelectCode::sortState() = 0;
    TfSelectCode dlg;
    fill(dlg.ListView1());
    QTimer::singleShot(0, [&] {
        TListView *lv = dlg.ListView1();
        // The rectangle is taken inside the timer because the rows have their place only once the
        // dialog shows. It is in viewport coordinates, so the mouse events go to the viewport and
        // not to the list.
        const QRect r = lv->visualItemRect(lv->topLevelItem(2));
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, r.center());
    });
    const std::optional<QStringList> row = dlg.choose();
    ASSERT_TRUE(row);
    EXPECT_EQ(*row, (QStringList{"001", "c"}));
}

TEST(ComboKoujiList, FillsOnShowingAndReturnsCodeAndName)
{
    TfComboKoujiList::sortState() = 0;
    int reads = 0;
    // The source is static and this one refers to the local counter, so it has to be taken out
    // again before the test ends.
    TfComboKoujiList::setJobSource([&] {
        ++reads;
        return QList<QStringList>{{"A1", QStringLiteral("工事A")}, {"B2", QStringLiteral("工事B")}};
    });
    TfComboKoujiList dlg;
    // A row left from before must be gone on showing: the list is replaced, not added to.
    dlg.ListView1()->addItem("stale", {"x"});
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(dlg.ListView1()->itemCount(), 2);
        dlg.ListView1()->selectRow(1);
        dlg.SelectButton()->click();
    });
    const std::optional<KojiListItem> job = dlg.choose();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->code, "B2");
    EXPECT_EQ(job->name, QStringLiteral("工事B"));
    EXPECT_EQ(reads, 1);

    // The same dialog shown a second time reads the jobs again, hence two reads, and closing it
    // gives no job.
    QTimer::singleShot(0, [&] { dlg.CloseButton()->click(); });
    EXPECT_FALSE(dlg.choose());
    EXPECT_EQ(reads, 2);
    TfComboKoujiList::setJobSource({});
}

TEST(ComboKoujiList, ADatabaseErrorIsShownAndTheListStaysEmpty)
{
    testsupport::Messages shown;
    shown.install();
    // The return type is spelled out because a body that only throws would be deduced as void and
    // would not fit the source.
    TfComboKoujiList::setJobSource([]() -> QList<QStringList> { throw fb::DbError("engine says no"); });
    TfComboKoujiList dlg;
    // The dialog still opens after the error; with no row to choose, OK gives no job.
    QTimer::singleShot(0, [&] { dlg.SelectButton()->click(); });
    EXPECT_FALSE(dlg.choose());
    EXPECT_EQ(dlg.ListView1()->itemCount(), 0);
    ASSERT_EQ(shown.all.size(), 1);
    // The action (the list's window), then the error's text.
    const QString text = shown.all[0].text;
    EXPECT_TRUE(text.startsWith("「")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("を実行できませんでした。\nengine says no")) << text.toStdString();
    TfComboKoujiList::setJobSource({});
}

TEST(ComboKoujiList, ListsTheJobsOfTheDatabaseByCode)
{
    TempSettings settings;
    testsupport::TempDataDir dir;
    // The data folder is set before the database name is asked for, so that the empty database is
    // made in the temporary folder.
    WriteRegString("qx71passdata", dir.path());
    testsupport::makeEmptyDatabase(GetDbFileName());
    msg::setPaceFactor(0);
    msg::setSavingNotice({});
    {
        TKoji koji;
        const struct { const char *code, *name; } jobs[] = {
            {"20", "道路改良工事"}, {"100", "舗装工事"}, {"9", "橋梁工事"}};
        for (const auto &j : jobs) {
            // One object stores all three jobs, so it is cleared each time to keep values of the
            // job before out of the next.
            koji.KojiClear();
            koji.fCode = j.code;
            koji.kojimei = QString::fromUtf8(j.name);
            ASSERT_TRUE(koji.PutData());
        }
    }
    TfComboKoujiList::sortState() = 0;
    TfComboKoujiList dlg;
    QTimer::singleShot(0, [&] {
        // Codes are ordered as text, not as numbers: 100 comes before 20 and 9 comes last,
        // although 20 was stored first.
        EXPECT_EQ(column(dlg.ListView1(), 0), (QStringList{"100", "20", "9"}));
        dlg.ListView1()->selectRow(2);
        dlg.SelectButton()->click();
    });
    const std::optional<KojiListItem> job = dlg.choose();
    ASSERT_TRUE(job);
    EXPECT_EQ(job->code, "9");
    EXPECT_EQ(job->name, QStringLiteral("橋梁工事"));
}

// ---- calendar ----

TEST(Calender, DayText)
{
    // The text is read as a number, rounded with halves going up (7.5 gives 08) and padded to two
    // digits. What is not a number counts as 0, and 123 passes unchanged since no month length is
    // checked here.
    const struct { const char *in; const char *out; } cases[] = {
        {"5", "05"}, {"7", "07"}, {"7.6", "08"}, {"7.5", "08"}, {"7.4", "07"},
        {"31", "31"}, {"abc", "00"}, {"", "00"}, {"0", "00"}, {"123", "123"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CalenderDayText(c.in), c.out) << c.in;
}

TEST(Calender, SetGivesTheDateText)
{
    TfCalender cal;
    // A fixed today keeps the test independent of the clock.
    cal.setToday(QDate(2024, 1, 10));
    cal.SpinEdit1()->setValue(2024);
    cal.SpinEdit2()->setValue(3);
    cal.Edit1()->setText("5");
    cal.Button1()->click();
    EXPECT_EQ(cal.result(), QDialog::Accepted);
    EXPECT_EQ(cal.resultText(), "2024/03/05");

    cal.Edit1()->setText("7.6");
    cal.Button1()->click();
    EXPECT_EQ(cal.resultText(), "2024/03/08");
}

TEST(Calender, MonthAndYearChangesKeepTheDayInsideTheMonth)
{
    const struct { int year; int month; QDate shown; const char *text; } cases[] = {
        {2024, 2, QDate(2024, 2, 29), "2024/02/29"},
        {2023, 2, QDate(2023, 2, 28), "2023/02/28"},
        {2024, 4, QDate(2024, 4, 30), "2024/04/30"},
        {2025, 3, QDate(2025, 3, 31), "2025/03/31"},
    };
    for (const auto &c : cases) {
        TfCalender cal;
        cal.setToday(QDate(2024, 3, 31));
        // The year is set first: for 2023 the date stays on 31 March, and only the month February
        // cuts it to the 28th. For March 2025 the month does not change and the 31st is kept.
        cal.SpinEdit1()->setValue(c.year);
        cal.SpinEdit2()->setValue(c.month);
        EXPECT_EQ(cal.Calendar1()->selectedDate(), c.shown) << c.text;
        cal.Button1()->click();
        EXPECT_EQ(cal.resultText(), c.text);
    }
    // February 2024 (29th), then the year 2023: the 28th
    TfCalender cal;
    cal.setToday(QDate(2024, 2, 29));
    cal.SpinEdit1()->setValue(2023);
    EXPECT_EQ(cal.Calendar1()->selectedDate(), QDate(2023, 2, 28));
}

TEST(Calender, ClearGoesBackToToday)
{
    TfCalender cal;
    cal.setToday(QDate(2026, 12, 12));
    cal.SpinEdit1()->setValue(2030);
    cal.SpinEdit2()->setValue(5);
    cal.Edit1()->setText("3");
    // The calendar and the three input fields must all follow, or the next date text would mix old
    // and new parts.
    cal.Button2()->click();
    EXPECT_EQ(cal.Calendar1()->selectedDate(), QDate(2026, 12, 12));
    EXPECT_EQ(cal.SpinEdit1()->value(), 2026);
    EXPECT_EQ(cal.SpinEdit2()->value(), 12);
    EXPECT_EQ(cal.Edit1()->text(), "12");
    EXPECT_EQ(cal.Calendar1()->firstDayOfWeek(), Qt::Sunday);
}
