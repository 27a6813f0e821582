#include "controls/AbColBitBtn.h"

#include "tests/support/WidgetTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class AbColBitBtnTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.resize(200, 100);
        Button.setGeometry(40, 30, 81, 24);
        Button.SetCaption("OK");
        Button.OnClick = Clicks.Handler();
        ShowForm(Form);
    }
    QWidget Form;
    TAbColBitBtn Button{&Form};
    TEventLog Clicks;
};

const QPoint Inside(40, 12);
const QPoint Outside(-20, 12);

TEST_F(AbColBitBtnTest, ClicksOnAReleaseInsideOnly) {
    using S = TMouseStep;
    struct Case {
        const char* name;
        std::vector<S> steps;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"press and release inside", {{S::Press, Inside}, {S::Release, Inside}}, 1},
        {"drag out and release",
         {{S::Press, Inside}, {S::Move, Outside}, {S::Release, Outside}},
         0},
        {"drag out and back",
         {{S::Press, Inside}, {S::Move, Outside}, {S::Move, Inside}, {S::Release, Inside}},
         1},
        {"right button",
         {{S::Press, Inside, Qt::RightButton}, {S::Release, Inside, Qt::RightButton}},
         0},
    };
    for (const auto& c : cases) {
        Clicks.Senders.clear();
        Play(Button, c.steps);
        EXPECT_EQ(Clicks.Count(), c.clicks) << c.name;
        for (QWidget* sender : Clicks.Senders)
            EXPECT_EQ(sender, &Button) << c.name;
        EXPECT_FALSE(Button.isDown()) << c.name;
    }
}

TEST_F(AbColBitBtnTest, SpaceClicksTheFocusedButton) {
    Activate(Form);
    Button.setFocus();
    QTest::keyClick(&Button, Qt::Key_Space);
    EXPECT_EQ(Clicks.Count(), 1);
}

TEST_F(AbColBitBtnTest, DisabledButtonTakesNoClick) {
    Button.setEnabled(false);
    Play(Button, {{TMouseStep::Press, Inside}, {TMouseStep::Release, Inside}});
    EXPECT_EQ(Clicks.Count(), 0);
}

TEST_F(AbColBitBtnTest, BevelIsLitTopLeftAndSwapsWhilePressed) {
    constexpr TColor Highlight = 0xF0A000, Shadow = 0x401800;
    const int right = Button.width() - 1, bottom = Button.height() - 1;
    struct Corner {
        int x, y;
        TColor rest;
    };
    const std::vector<Corner> corners = {
        {0, 0, Highlight},           {0, bottom - 1, Highlight},  {right - 1, 0, Highlight},
        {right, 0, Shadow},          {0, bottom, Shadow},         {right, bottom, Shadow},
        {right, bottom / 2, Shadow}, {right / 2, bottom, Shadow},
    };
    const QImage rest = Snapshot(Button);
    QTest::mousePress(&Button, Qt::LeftButton, {}, Inside);
    const QImage pressed = Snapshot(Button);
    QTest::mouseRelease(&Button, Qt::LeftButton, {}, Inside);
    for (const auto& c : corners) {
        EXPECT_EQ(PixelAt(rest, c.x, c.y), c.rest) << c.x << "," << c.y;
        EXPECT_EQ(PixelAt(pressed, c.x, c.y), c.rest == Highlight ? Shadow : Highlight)
            << c.x << "," << c.y;
    }
}

} // namespace
