#include "controls/AbDial.h"

#include "tests/support/WidgetTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class AbDialTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.resize(200, 120);
        Dial.setGeometry(10, 10, 100, 83);
        Dial.SetSignalSettings({.DigitalFrom = 0, .DigitalTo = 99});
        Dial.SetDigit(50);
        Dial.OnValueChange = Changes.Handler();
        ShowForm(Form);
        Activate(Form);
    }
    QWidget Form;
    TAbDial Dial{&Form};
    TEventLog Changes;
};

TEST_F(AbDialTest, DraggingTurnsTheKnobAndClampsAtTheEnds) {
    using S = TMouseStep;
    struct Case {
        const char* name;
        std::vector<S> steps;
        int digit;
    };
    const QPoint grab(50, 40);
    const std::vector<Case> cases = {
        {"up 15 pixels", {{S::Press, grab}, {S::Move, grab + QPoint(0, -15)}}, 60},
        {"right 15 pixels", {{S::Press, grab}, {S::Move, grab + QPoint(15, 0)}}, 60},
        {"down 30 pixels", {{S::Press, grab}, {S::Move, grab + QPoint(0, 30)}}, 30},
        {"far up, past the end", {{S::Press, grab}, {S::Move, grab + QPoint(80, -35)}}, 99},
        {"up and back", {{S::Press, grab}, {S::Move, {50, 25}}, {S::Move, grab}}, 50},
        {"right button", {{S::Press, grab, Qt::RightButton}, {S::Move, {50, 25}}}, 50},
    };
    for (const auto& c : cases) {
        Dial.SetDigit(50);
        Changes.Senders.clear();
        Play(Dial, c.steps);
        EXPECT_EQ(Dial.Digit(), c.digit) << c.name;
        EXPECT_EQ(Changes.Count() > 0, c.digit != 50 || c.steps.size() > 2) << c.name;
        QTest::mouseRelease(&Dial, c.steps[0].Button, {}, c.steps.back().At);
        // A movement after the release turns nothing.
        QTest::mouseMove(&Dial, {50, 5});
        EXPECT_EQ(Dial.Digit(), c.digit) << c.name;
    }
}

TEST_F(AbDialTest, PressTakesFocusAndTheMarkerShowsIt) {
    // A knob without scale: the marker of the middle value points straight up from the centre.
    TAbDial knob(&Form);
    knob.setGeometry(120, 10, 25, 25);
    knob.SetOptions(0);
    knob.SetSignalSettings({.DigitalFrom = -99, .DigitalTo = 99});
    knob.show();
    const QPoint onMarker(12, 7);
    EXPECT_EQ(PixelAt(Snapshot(knob), onMarker.x(), onMarker.y()), 0x000050u);
    QTest::mouseClick(&knob, Qt::LeftButton, {}, {12, 20});
    ASSERT_TRUE(knob.hasFocus());
    EXPECT_EQ(PixelAt(Snapshot(knob), onMarker.x(), onMarker.y()), clRed);
    Dial.setFocus();
    EXPECT_EQ(PixelAt(Snapshot(knob), onMarker.x(), onMarker.y()), 0x000050u);
}

} // namespace
