#include "controls/AbHSlider.h"

#include "tests/support/WidgetTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class AbHSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.resize(320, 60);
        Slider.setGeometry(20, 10, 260, 34);
        Slider.SetSignalSettings({.DigitalFrom = -63, .DigitalTo = 63});
        Slider.SetDigit(0);
        Slider.OnValueChange = Changes.Handler();
        ShowForm(Form);
    }
    QWidget Form;
    TAbHSlider Slider{&Form};
    TEventLog Changes;
};

TEST_F(AbHSliderTest, ButtonStandsAtItsValue) {
    struct Case {
        int digit, left;
    };
    // 235 pixels of travel for a button 25 wide in 260.
    const std::vector<Case> cases = {{-63, 0}, {0, 118}, {63, 235}, {32, 177}};
    for (const auto& c : cases) {
        Slider.SetDigit(c.digit);
        EXPECT_EQ(Slider.ButtonRect(), QRect(c.left, 1, 25, 32)) << c.digit;
    }
}

TEST_F(AbHSliderTest, DraggingTheButtonOrPressingTheTrench) {
    using S = TMouseStep;
    struct Case {
        const char* name;
        std::vector<S> steps;
        int digit;
    };
    const QPoint onButton(118 + 5, 17);
    const std::vector<Case> cases = {
        {"press on the button moves nothing", {{S::Press, onButton}}, 0},
        {"drag the button right", {{S::Press, onButton}, {S::Move, onButton + QPoint(47, 0)}}, 25},
        {"drag past the left end", {{S::Press, onButton}, {S::Move, {-30, 17}}}, -63},
        {"press the trench at the right end", {{S::Press, {259, 17}}}, 63},
        {"press the trench, then drag", {{S::Press, {12, 17}}, {S::Move, {130, 17}}}, 0},
        {"right button", {{S::Press, {259, 17}, Qt::RightButton}}, 0},
    };
    for (const auto& c : cases) {
        Slider.SetDigit(0);
        Changes.Senders.clear();
        Play(Slider, c.steps);
        QTest::mouseRelease(&Slider, c.steps[0].Button, {}, c.steps.back().At);
        EXPECT_EQ(Slider.Digit(), c.digit) << c.name;
        EXPECT_EQ(Changes.Count() > 0, c.digit != 0 || c.steps.size() > 1) << c.name;
    }
}

} // namespace
