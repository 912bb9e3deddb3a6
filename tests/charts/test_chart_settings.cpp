// The chart settings: what an empty settings file gives, what each stored
// value becomes, and the pages of every chart kind drawn from the settings
// the job gathered, not from the settings file.
#include "ChartFixture.h"

#include "ChartCommon.h"
#include "SheetStatistics.h"
#include "Dosuhyou.h"
#include "HistForm.h"
#include "Sicyoukanrizu.h"
#include "TestMain.h"
#include "Xkanrizu.h"


using namespace charttest;

namespace {

// Every chart setting away from what an empty file gives.
void storeOtherSettings()
{
    // Each stored text must have its counterpart in otherSettings, and each must differ from the
    // default, or a setting that is ignored would go unnoticed.
    const char *const values[][2] = {
        {"DekigataPagePrint", "True"},       {"kanrizuSaimokuPrint", "True"},
        {"XKANRIZUHIDUKEBYOUGA", "True"},    {"SicyouSyousai", "True"},
        {"DekigataJyucyuPrint", "False"},    {"SeirekiHyouki", "0"},
        {"HistMemori", "True"},              {"DekiKikakuMarumehouhou", "切上"},
        {"DEKISyanaiKikaku80Color", "32768"}, {"DEKISyanaiKikaku50Color", "8421504"},
        {"DEKISyanaiKikaku80PenStyle", "破線"}, {"DEKISyanaiKikaku50PenStyle", "鎖線"},
    };
    for (const auto &v : values)
        WriteRegString(QString::fromUtf8(v[0]), QString::fromUtf8(v[1]));
}

// The same settings as the pages take them.
ChartSettings otherSettings()
{
    ChartSettings s;
    // contractorCaption is true here because its stored text is "False"; the other four switches
    // turn true on "True".
    s.pageNumbers = s.detailName = s.periodDates = s.sicyouDetail = s.contractorCaption = true;
    s.dateStyle = QStringLiteral("0");
    s.classValues = QStringLiteral("True");
    s.rounding = QStringLiteral("切上");
    s.company80Color = 32768;
    s.company50Color = 8421504;
    // The pen styles are stored as Japanese names: 破線 is read as psDot and 鎖線 as psDashDot.
    s.company80Style = psDot;
    s.company50Style = psDashDot;
    return s;
}

// Compares field by field, so a setting added to ChartSettings is checked only once it has a line
// here. The text in what tells the failing comparison apart in the output.
void expectSame(const ChartSettings &a, const ChartSettings &b, const char *what)
{
    EXPECT_EQ(a.pageNumbers, b.pageNumbers) << what;
    EXPECT_EQ(a.detailName, b.detailName) << what;
    EXPECT_EQ(a.periodDates, b.periodDates) << what;
    EXPECT_EQ(a.sicyouDetail, b.sicyouDetail) << what;
    EXPECT_EQ(a.contractorCaption, b.contractorCaption) << what;
    EXPECT_EQ(a.dateStyle, b.dateStyle) << what;
    EXPECT_EQ(a.classValues, b.classValues) << what;
    EXPECT_EQ(a.rounding, b.rounding) << what;
    EXPECT_EQ(a.company80Color, b.company80Color) << what;
    EXPECT_EQ(a.company50Color, b.company50Color) << what;
    EXPECT_EQ(a.company80Style, b.company80Style) << what;
    EXPECT_EQ(a.company50Style, b.company50Style) << what;
}

}  // namespace

TEST(ChartSettings, EmptyFileGivesTheDefaultsAndEveryValueIsRead)
{
    TempSettings settings;
    expectSame(ReadChartSettings(hyoujyunStore()), ChartSettings{}, "empty file");
    storeOtherSettings();
    expectSame(ReadChartSettings(hyoujyunStore()), otherSettings(), "stored");
    // Switches count only for exactly "True"; 請負会社名 only for exactly "False".
    for (const char *name : {"DekigataPagePrint", "kanrizuSaimokuPrint", "XKANRIZUHIDUKEBYOUGA", "SicyouSyousai"})
        WriteRegString(QString::fromLatin1(name), QStringLiteral("true"));
    WriteRegString(QStringLiteral("DekigataJyucyuPrint"), QStringLiteral("false"));
    // All five switches were true after storeOtherSettings, so finding them all false shows that
    // the lower-case texts were read and refused, not that the old values stayed.
    const ChartSettings s = ReadChartSettings(hyoujyunStore());
    EXPECT_FALSE(s.pageNumbers || s.detailName || s.periodDates || s.sicyouDetail || s.contractorCaption);
}

TEST(ChartSettings, EachReadTakesTheFileAsItIsThen)
{
    TempSettings settings;
    WriteRegString("DekiKikakuMarumehouhou", QStringLiteral("切上"));
    const ChartSettings first = ReadChartSettings(hyoujyunStore());
    WriteRegString("DekiKikakuMarumehouhou", QStringLiteral("切下"));
    // 12 × 0.8 is 9.6: the settings read first still round it up to 10 after the file has changed,
    // while a new read rounds it down to 9.
    EXPECT_EQ(PercentLineValue("12", 0.8, first.rounding).text, "10");
    EXPECT_EQ(PercentLineValue("12", 0.8, ReadChartSettings(hyoujyunStore()).rounding).text, "9");
}

// Each chart kind: the job recorded from a sheet in memory with the settings
// read as stored, then its pages drawn again from that sheet and a settings
// struct made here, with nothing stored; both logs agree page by page, and
// differ from the pages drawn with the defaults.
TEST_F(ChartFixture, PagesDrawFromTheSettingsTheJobGathered)
{
    // Kind selects the recording function; together with kubun 2, the 支庁 form, it also selects the
    // drawing function in draw.
    enum class Kind { Histogram, Chart };
    const struct {
        const char *name;
        Kind kind;
        int kubun;
        int points;
    } cases[] = {
        {"histogram", Kind::Histogram, 0, 1},
        {"frequency table", Kind::Histogram, 2, 1},
        {"Ｘ管理図", Kind::Chart, 0, 5},
        {"支庁 control chart", Kind::Chart, 2, 3},
    };
    for (const auto &c : cases) {
        fillSheet(*rec, QString::number(c.kubun), c.points, 25);
        rec->SaimokuMei = QStringLiteral("粒調砕石");
        rec->jyougen2 = "20";
        // The 50 % line of -15 is -7.5, which 切上 takes away from zero to -8, so the rounding
        // setting has a visible effect on the limits.
        rec->kagen2 = "-15";
        rec->jisyakikaku = QStringLiteral("社内");
        rec->KanrizuMemori = "5";
        rec->Hiduke1 = "2026/4/1";
        rec->Hiduke2 = "2026/10/31";
        rec->Sokuteibi = QDate(2026, 10, 5);
        rec->Bunpu = QStringLiteral("1");
        rec->ID = 1;  // a stored sheet: its statistics count
        // Has to follow the ID: with an ID of 0 no cells are loaded and tMax and tMin would stay
        // at their start values.
        LoadedTakasaMaxMin(*rec);
        storeOtherSettings();

        ChartJob in;
        in.sheet = *rec;
        in.jobName = QStringLiteral("国道改良工事");
        in.authority = AuthorityOfIndex(c.kubun);
        in.chart.line80 = in.chart.line50 = in.chart.company80 = in.chart.company50 = true;
        // The settings are gathered while the other values are still stored; from here on the job
        // carries them itself.
        in.settings = ReadChartSettings(hyoujyunStore());
        TplPrev job;
        const bool recorded = c.kind == Kind::Histogram ? RecordHistJob(job, in) : RecordKanrizuJob(job, in);
        ASSERT_TRUE(recorded) << c.name;

        auto draw = [&](const ChartSettings &set) {
            auto pl = std::make_unique<TplPrev>();
            // The orientation is copied from the recorded job before the document begins, so that
            // both logs describe pages of the same shape.
            pl->plSetPrinter.Orientation = job.plSetPrinter.Orientation;
            pl->BeginDoc();
            if (c.kind == Kind::Histogram && c.kubun == 2) {
                Dosuhyou(*pl, *rec, in.chart, set);
            } else if (c.kind == Kind::Histogram) {
                HistForm(*pl, *rec, in.chart, set);
            } else if (c.kubun == 2) {
                // The chart function returns the scale that the date function needs, so the two
                // run in this order on the same document.
                const SicyouScale s = sicyoukanrizu(*pl, *rec, in.chart, set);
                sicyoukanrizuDate(*pl, *rec, in.chart, set, s);
            } else {
                const XkanrizuScale s = Xkanrizu(*pl, *rec, in.chart, set);
                XkanrizuDate(*pl, *rec, in.chart, set, s);
            }
            pl->EndDoc();
            return pl;
        };
        // Opened only after the job is recorded: a drawing function that looked into the settings
        // file now would find nothing there, and its log would no longer match the job's.
        TempSettings nothingStored;
        const auto direct = draw(otherSettings());
        const auto defaults = draw(ChartSettings{});
        // Without a page the comparison loop below would pass without comparing anything.
        ASSERT_GT(job.PageCount(), 0) << c.name;
        ASSERT_EQ(direct->PageCount(), job.PageCount()) << c.name;
        for (int p = 1; p <= job.PageCount(); ++p)
            EXPECT_EQ(direct->PageLog(p), job.PageLog(p)) << c.name << " page " << p;
        // Shows that the settings do change the page; otherwise equal logs above would prove
        // nothing about where the settings came from.
        EXPECT_NE(defaults->PageLog(1), job.PageLog(1)) << c.name;
    }
}

static const testsupport::TestProgram program(testsupport::AppKind::Gui);
