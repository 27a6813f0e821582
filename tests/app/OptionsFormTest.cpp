/*
 * Runs the options dialog as a user would and checks that its three check boxes start from the
 * current options and change them only when OK is pressed. Each run sets the options, starts the
 * modal dialog, and lets a timer callback read, toggle and press inside the dialog's own event
 * loop. The options are compared once exec() has returned, and the settings store is read after
 * the last case.
 */
#include "app/OptionsForm.h"

#include "app/Options.h"
#include "controls/AbColBitBtn.h"

#include "tests/support/SettingsSandbox.h"

#include <QCheckBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The three switches as one value; the defaulted comparison lets a single EXPECT_EQ check them
// together.
struct TSwitches {
    bool Synchronize, PatchWrite, BankWrite;
    bool operator==(const TSwitches&) const = default;
};

TSwitches Of(const TOptions& o) {
    return {o.SynchronizeEnabled, o.PatchWriteEnabled, o.BankWriteEnabled};
}

// Clicks a check box on the text to the right of its box.
void Toggle(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(30, box->height() / 2));
}

class OptionsForm : public ::testing::Test {
protected:
    TSettingsFolder Folder;
    // Declared after Folder, so it is created later and destroyed earlier. TOptions saves when it
    // is destroyed, and the test's folder must still be there then.
    std::unique_ptr<TOptions> Options = std::make_unique<TOptions>();
    void SetUp() override { AppOptions = Options.get(); }
    void TearDown() override { AppOptions = nullptr; }
};

TEST_F(OptionsForm, ShowsTheSwitchesAndStoresThemOnlyOnOK) {
    enum TPress { OK, Cancel, Close };
    struct Case {
        const char* name;
        TSwitches before;
        bool toggleSync, togglePatch, toggleBank;
        TPress press;
        TSwitches after;
    };
    const std::vector<Case> cases = {
        {"OK with nothing changed",
         {false, false, false},
         false,
         false,
         false,
         OK,
         {false, false, false}},
        {"synchronisation on, OK",
         {false, false, false},
         true,
         false,
         false,
         OK,
         {true, false, false}},
        {"synchronisation on, Cancel",
         {false, false, false},
         true,
         false,
         false,
         Cancel,
         {false, false, false}},
        {"all toggled, OK", {true, false, true}, true, true, true, OK, {false, true, false}},
        {"all toggled, closed", {true, true, true}, true, true, true, Close, {true, true, true}},
    };
    // The cases share one TOptions, so each sets all three switches and inherits nothing from the
    // case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Options->SynchronizeEnabled = c.before.Synchronize;
        Options->PatchWriteEnabled = c.before.PatchWrite;
        Options->BankWriteEnabled = c.before.BankWrite;
        TOptionsForm form(nullptr);
        TSwitches shown{};
        // exec() does not return until the dialog closes, so the clicks are scheduled beforehand
        // and run once its event loop is going. The callback may use the locals by reference
        // because it ends before exec() does.
        QTimer::singleShot(0, [&] {
            // Read before any click, so this is the state the dialog opened with.
            shown = {form.Sync->isChecked(), form.PatchWrite->isChecked(),
                     form.BankWrite->isChecked()};
            if (c.toggleSync)
                Toggle(form.Sync);
            if (c.togglePatch)
                Toggle(form.PatchWrite);
            if (c.toggleBank)
                Toggle(form.BankWrite);
            if (c.press == OK)
                QTest::mouseClick(form.OKButton, Qt::LeftButton);
            else if (c.press == Cancel)
                QTest::mouseClick(form.CancelButton, Qt::LeftButton);
            else
                form.close();
        });
        const int result = form.exec();
        EXPECT_EQ(shown, c.before);
        EXPECT_EQ(Of(*Options), c.after);
        // Closing the window without a button gives 0, a result distinct from the one for Cancel.
        EXPECT_EQ(result, c.press == OK       ? TOptionsForm::mrOk
                          : c.press == Cancel ? TOptionsForm::mrCancel
                                              : 0);
    }
    // Options is still alive here, so OK has changed only the values in memory.
    EXPECT_EQ(Folder.Read(), "") << "the settings reach the store only at exit";
}

TEST_F(OptionsForm, TextsOfTheDialog) {
    TOptionsForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), "Options");
    EXPECT_EQ(form.size(), QSize(384, 272));
    EXPECT_EQ(form.Sync->text(), "Enable synchronization");
    EXPECT_EQ(form.Sync->toolTip(), "Enabling ensures that PC is always in synch with the VS.");
    EXPECT_EQ(form.PatchWrite->text(), "Enable patch writing");
    EXPECT_EQ(form.BankWrite->text(), "Enable bank writing");
    EXPECT_EQ(form.OKButton->Caption(), "OK");
    EXPECT_EQ(form.CancelButton->Caption(), "Cancel");
    // The buttons are 73 wide with 7 between them (224 + 73 = 297, then 304), and Cancel ends at
    // 377, 7 short of the form's width of 384.
    EXPECT_EQ(form.OKButton->geometry(), QRect(224, 240, 73, 24));
    EXPECT_EQ(form.CancelButton->geometry(), QRect(304, 240, 73, 24));
}

} // namespace
