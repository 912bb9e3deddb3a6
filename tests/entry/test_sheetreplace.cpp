// The one question before the sheet in the main window is replaced.
#include "MessageService.h"
#include "SheetReplace.h"
#include "TestMain.h"
#include "TestMessages.h"

#include <gtest/gtest.h>

namespace {

// Checks, case by case, whether replacing the sheet asks to save first, whether the save runs and
// whether the caller may go on. Each ReplaceCase holds the inputs and the expected outcome; the
// test feeds them to ConfirmSheetReplace with a scripted answer and a save that only counts its
// calls.
struct ReplaceCase {
    const char *name;
    bool saved;
    msg::Answer answer;     // the user's answer (when asked)
    bool saveWrites;        // what the save reports
    bool asked, saveRun, goesOn;
};

class SheetReplace : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(SheetReplace, AnswersDecideSaveAndReplace)
{
    const ReplaceCase c = GetParam();
    testsupport::Messages messages;
    // Answers whatever is asked, so an unexpected question shows up in the count below instead of
    // blocking.
    messages.otherwise = c.answer;
    messages.install();
    int saves = 0;
    const bool goesOn = ConfirmSheetReplace(c.saved, [&] {
        ++saves;
        return c.saveWrites;
    });
    EXPECT_EQ(messages.all.size(), c.asked ? 1 : 0);
    for (const msg::Message &m : messages.all) {
        EXPECT_EQ(m.text, QStringLiteral("データを保存しますか？"));
        EXPECT_EQ(m.buttons, msg::Buttons::YesNoCancel);
    }
    EXPECT_EQ(saves, c.saveRun ? 1 : 0);
    EXPECT_EQ(goesOn, c.goesOn);
}

// The saved sheet gets Cancel as its answer, so a question asked by mistake would also stop the
// replacement.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetReplace,
    ::testing::Values(
        ReplaceCase{"SavedSheetNoQuestion", true, msg::Answer::Cancel, true, false, false, true},
        ReplaceCase{"YesSavesThenReplaces", false, msg::Answer::Yes, true, true, true, true},
        ReplaceCase{"YesRefusedSaveStops", false, msg::Answer::Yes, false, true, true, false},
        ReplaceCase{"NoDiscards", false, msg::Answer::No, true, true, false, true},
        ReplaceCase{"CancelStops", false, msg::Answer::Cancel, true, true, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace

// The application object keeps the message handler.
static const testsupport::TestProgram program(testsupport::AppKind::Core);
