// A question that a test did not script fails that test and is declined, so that the test goes on
// to report what it then waited for, instead of ending the whole run.

#include "platform/ScriptedDialogs.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(ScriptedDialogs, AnUnscriptedQuestionFailsTheTestAndIsDeclined) {
    const struct {
        TMsgButtons Buttons;
        TMsgResult Declined;
    } cases[] = {
        {TMsgButtons::OK, TMsgResult::OK},
        {TMsgButtons::OKCancel, TMsgResult::Cancel},
        {TMsgButtons::RetryCancel, TMsgResult::Cancel},
        {TMsgButtons::YesNo, TMsgResult::No},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Buttons));
        TScriptedDialogs dialogs;
        TMsgResult answer = TMsgResult::Yes;
        EXPECT_NONFATAL_FAILURE(
            answer = dialogs.MessageBox("Discard it?", "Confirm", c.Buttons, TMsgIcon::Question),
            "unexpected message box \"Confirm\": Discard it?");
        EXPECT_EQ(answer, c.Declined);
        EXPECT_EQ(dialogs.Asked(), QStringList{"Confirm: Discard it?"});
    }
}

TEST(ScriptedDialogs, AnUnscriptedFileDialogFailsTheTestAndIsCancelled) {
    TScriptedDialogs dialogs;
    TFileDialogSetup setup;
    setup.Title = "Save bank as...";
    std::optional<QString> path = "bank.syx";
    EXPECT_NONFATAL_FAILURE(path = dialogs.FileDialog(setup),
                            "unexpected file dialog \"Save bank as...\"");
    EXPECT_FALSE(path.has_value());
    // A scripted answer still goes first.
    dialogs.AnswerFile("bank.syx");
    EXPECT_EQ(dialogs.FileDialog(setup), std::optional<QString>("bank.syx"));
}

} // namespace
