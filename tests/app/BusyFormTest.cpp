/*
 * Drives the busy window by hand: Pulse or ShowProgress records a pulse, Timer1Timer moves the row
 * of lamps one step, and the lamps are read back as text. The tests that count steps stop Timer1
 * first, because its own ticks would add steps. The modal test runs the window's real event loop
 * instead and ends it in three ways.
 */
#include "app/BusyForm.h"

#include "controls/AbColBitBtn.h"
#include "controls/AbLED.h"

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The lamps from LED0 to LED9, lit as '*' and dark as '.'.
std::string Lamps(const TBusyForm& form) {
    std::string row;
    for (const TAbLED* lamp : form.FLEDs)
        row += lamp->Checked() ? '*' : '.';
    return row;
}

TEST(BusyForm, ChaserRunsInTheDirectionOfTheArrows) {
    struct Step {
        int pulses; // before the step
        const char* lamps;
    };
    struct Case {
        const char* name;
        bool upload;
        std::vector<Step> steps;
    };
    // Each step gives its pulses first, then moves the row once. In the first case the pulse of
    // step one lights LED0; step two has none and moves the light to LED1; step three moves it to
    // LED2 while its pulse lights LED0 again; step four shifts both.
    const std::vector<Case> cases = {
        {"download: a light enters at LED0 and runs right",
         false,
         {{1, "*........."}, {0, ".*........"}, {1, "*.*......."}, {0, ".*.*......"}}},
        {"upload: a light enters at LED9 and runs left",
         true,
         {{1, ".........*"}, {0, "........*."}, {1, ".......*.*"}, {0, "......*.*."}}},
        {"two pulses within one step light a single lamp",
         false,
         {{2, "*........."}, {0, ".*........"}}},
        {"no pulse, no light", true, {{0, ".........."}, {0, ".........."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TBusyForm form(nullptr, c.upload, "Busy");
        form.Timer1->stop();
        for (const auto& step : c.steps) {
            for (int i = 0; i < step.pulses; ++i)
                form.Pulse();
            form.Timer1Timer();
            EXPECT_EQ(Lamps(form), step.lamps);
        }
    }
}

TEST(BusyForm, ALightLeavesTheRowAfterTenSteps) {
    for (bool upload : {false, true}) {
        TBusyForm form(nullptr, upload, "Busy");
        form.Timer1->stop();
        form.Pulse();
        // The light enters on step 1 and stands on the tenth lamp on step 10, so one lamp is lit
        // throughout; step 11 pushes it out.
        for (int step = 1; step <= 10; ++step) {
            form.Timer1Timer();
            const std::string lamps = Lamps(form);
            EXPECT_EQ(std::count(lamps.begin(), lamps.end(), '*'), 1) << step;
        }
        form.Timer1Timer();
        EXPECT_EQ(Lamps(form), "..........");
    }
}

TEST(BusyForm, CaptionShapesAndStart) {
    for (bool upload : {false, true}) {
        TBusyForm form(nullptr, upload, upload ? "Uploading VS bank..." : "Downloading VS bank...");
        EXPECT_EQ(form.windowTitle(), upload ? "Uploading VS bank..." : "Downloading VS bank...");
        EXPECT_EQ(form.FDirection, upload ? -1 : 1);
        for (const TAbLED* lamp : form.FLEDs)
            EXPECT_EQ(lamp->Shape(), upload ? TAbLED::sArrowLeft : TAbLED::sArrowRight);
        EXPECT_EQ(Lamps(form), "..........");
        EXPECT_EQ(form.Progress->value(), 0);
        EXPECT_TRUE(form.Timer1->isActive());
        EXPECT_EQ(form.Timer1->interval(), 50);
        // The title bar asks for no close button, so Cancel is the user's way out; a close from
        // the window system is covered by the modal test below.
        EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    }
}

TEST(BusyForm, LampsRunBetweenThePicturesInsideTheWindow) {
    TBusyForm form(nullptr, true, "Busy");
    const QRect window = form.rect();
    const std::vector<const QWidget*> parts = {form.Image1, form.Image4, form.Progress,
                                               form.CancelButton};
    for (const QWidget* part : parts)
        EXPECT_TRUE(window.contains(part->geometry()));
    for (int i = 0; i < int(form.FLEDs.size()); ++i) {
        SCOPED_TRACE(i);
        const QRect lamp = form.FLEDs[i]->geometry();
        EXPECT_EQ(lamp.size(), QSize(10, 10));
        // QRect's right() and bottom() name the last pixel inside the rectangle, so these strict
        // comparisons rule out an overlap.
        EXPECT_GT(lamp.left(), form.Image1->geometry().right());
        EXPECT_LT(lamp.right(), form.Image4->geometry().left());
        EXPECT_LT(lamp.bottom(), form.Progress->geometry().top());
        // Lamps 10 pixels wide at a distance of 16 leave a gap of 6.
        if (i > 0) {
            EXPECT_EQ(lamp.left() - form.FLEDs[i - 1]->geometry().left(), 16);
        }
    }
    EXPECT_EQ(form.CancelButton->geometry().center().x(), window.center().x());
}

TEST(BusyForm, ModalRunEndsWithTheResultThatIsSet) {
    struct Case {
        const char* name;
        std::function<void(TBusyForm&)> action;
        int result;
    };
    const std::vector<Case> cases = {
        {"Cancel pressed", [](TBusyForm& f) { QTest::mouseClick(f.CancelButton, Qt::LeftButton); },
         TBusyForm::mrCancel},
        {"transfer complete", [](TBusyForm& f) { f.Complete(); }, TBusyForm::mrOk},
        {"closed by the window system", [](TBusyForm& f) { f.close(); }, TBusyForm::mrCancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        owner.show();
        TBusyForm form(&owner, true, "Uploading VS bank...");
        bool wasModal = false;
        // ShowModal blocks until the window closes, so the action is queued beforehand and fires
        // inside its event loop. Whether the window was modal is stored there and checked after
        // the return.
        QTimer::singleShot(0, [&] {
            wasModal = form.isVisible() && form.isModal();
            c.action(form);
        });
        EXPECT_EQ(form.ShowModal(), c.result);
        EXPECT_TRUE(wasModal);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(BusyForm, ProgressShowsTheCountAndPulses) {
    TBusyForm form(nullptr, false, "Busy");
    form.Timer1->stop();
    form.ShowProgress(37);
    EXPECT_EQ(form.Progress->value(), 37);
    // ShowProgress sets the pulse flag itself; the next step turns it into a light at LED0 and
    // clears it, so a single count gives a single light.
    EXPECT_TRUE(form.FPulse);
    form.Timer1Timer();
    EXPECT_EQ(Lamps(form), "*.........");
    EXPECT_FALSE(form.FPulse);
}

} // namespace
