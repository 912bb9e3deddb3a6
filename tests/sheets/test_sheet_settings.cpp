// The data-sheet settings: what an empty settings file gives, what each
// stored value becomes, and every layout drawn from the settings the job
// gathered, not from the settings file.
#include "SheetFixture.h"

#include "DataSheetJob.h"
#include "SheetDispatch.h"
#include "TestMain.h"

using namespace sheettest;

namespace {

const char *const kSwitches[] = {"DekigataPagePrint",   "Sheetpurasu",         "SheetSamainasuColor", "SheetTani",
                                 "SheetSaimokuPrint",   "SheetKoukuNamePrint"};

// Every data-sheet setting away from what an empty file gives.
void storeOtherSettings()
{
    for (const char *name : kSwitches)
        WriteRegString(QString::fromLatin1(name), QStringLiteral("True"));
    WriteRegString(QStringLiteral("DekigataJyucyuPrint"), QStringLiteral("False"));
}

SheetSettings otherSettings()
{
    SheetSettings s;
    s.pageNumbers = s.plusSign = s.minusColour = s.units = s.detailName = s.sectionName = s.contractorCaption = true;
    return s;
}

bool same(const SheetSettings &a, const SheetSettings &b)
{
    return a.pageNumbers == b.pageNumbers && a.plusSign == b.plusSign && a.minusColour == b.minusColour
           && a.units == b.units && a.detailName == b.detailName && a.sectionName == b.sectionName
           && a.contractorCaption == b.contractorCaption;
}

}  // namespace

TEST(SheetSettingsRead, EmptyFileGivesTheDefaultsAndEveryValueIsRead)
{
    TempSettings settings;
    EXPECT_TRUE(same(ReadSheetSettings(hyoujyunStore()), SheetSettings{}));
    storeOtherSettings();
    EXPECT_TRUE(same(ReadSheetSettings(hyoujyunStore()), otherSettings()));
    // Each switch on its own, and only for exactly "True".
    for (const char *name : kSwitches)
        WriteRegString(QString::fromLatin1(name), QStringLiteral("true"));
    WriteRegString(QStringLiteral("DekigataJyucyuPrint"), QStringLiteral("false"));
    EXPECT_TRUE(same(ReadSheetSettings(hyoujyunStore()), SheetSettings{}));
    const struct { const char *name; bool SheetSettings::*field; } one[] = {
        {"DekigataPagePrint", &SheetSettings::pageNumbers}, {"Sheetpurasu", &SheetSettings::plusSign},
        {"SheetSamainasuColor", &SheetSettings::minusColour}, {"SheetTani", &SheetSettings::units},
        {"SheetSaimokuPrint", &SheetSettings::detailName}, {"SheetKoukuNamePrint", &SheetSettings::sectionName},
    };
    for (const auto &o : one) {
        WriteRegString(QString::fromLatin1(o.name), QStringLiteral("True"));
        SheetSettings want;
        want.*o.field = true;
        EXPECT_TRUE(same(ReadSheetSettings(hyoujyunStore()), want)) << o.name;
        WriteRegString(QString::fromLatin1(o.name), QString());
    }
}

// Every layout: the job's recording with the settings stored, then the same
// sheet drawn from a settings struct made here with nothing stored; both
// logs agree page by page, and differ from the sheet drawn with the defaults.
TEST_F(SheetFixture, LayoutsDrawFromTheSettingsTheJobGathered)
{
    for (int i = 0; i < kSheetLayoutCount; ++i) {
        const SheetLayout layout = SheetLayout(i);
        const SheetLayoutDef *def = SheetLayoutDefinition(layout);
        ASSERT_NE(def, nullptr) << i;
        const bool sicyou = i >= int(SheetLayout::SicyouAtusa);
        const bool thickness = layout == SheetLayout::KaihatuAtusa || layout == SheetLayout::DogenAtusa
                               || layout == SheetLayout::SicyouAtusa;
        const bool five = layout == SheetLayout::KaihatuTakasa5 || layout == SheetLayout::DogenTakasa5
                          || layout == SheetLayout::SicyouTakasa5;
        fillSheet(*rec, sicyou ? "2" : i >= int(SheetLayout::DogenAtusa) ? "1" : "0", thickness ? 1 : five ? 5 : 3,
                  def->linesPerPage + 3);
        rec->SaimokuMei = QStringLiteral("粒調砕石");
        storeOtherSettings();

        const bool gouhi = i % 2 == 0;
        TplPrev job;
        RecordDataSheet(job, *rec, layout, ReadSheetSettings(hyoujyunStore()), gouhi);
        TempSettings nothingStored;
        auto draw = [&](const SheetSettings &set) {
            auto pl = std::make_unique<TplPrev>();
            pl->BeginDoc();
            DrawSheet(*pl, SheetJobContext{*rec, gouhi, set}, *def);
            pl->EndDoc();
            return pl;
        };
        const auto direct = draw(otherSettings());
        const auto defaults = draw(SheetSettings{});
        ASSERT_GT(job.PageCount(), 1) << i;
        ASSERT_EQ(direct->PageCount(), job.PageCount()) << i;
        for (int p = 1; p <= job.PageCount(); ++p)
            EXPECT_EQ(direct->PageLog(p), job.PageLog(p)) << "layout " << i << " page " << p;
        EXPECT_NE(defaults->PageLog(1), job.PageLog(1)) << i;
    }
}

static const testsupport::TestProgram program(testsupport::AppKind::Gui);
