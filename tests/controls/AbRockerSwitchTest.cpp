#include "controls/AbRockerSwitch.h"

#include "tests/support/WidgetTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

struct TReport {
    QWidget* Sender;
    Qt::MouseButton Button;
    Qt::KeyboardModifiers Shift;
    int X, Y;
};

class AbRockerSwitchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Form.resize(120, 100);
        Rocker.setGeometry(8, 23, 31, 60);
        Rocker.OnMouseDown = [this](QWidget* sender, Qt::MouseButton button,
                                    Qt::KeyboardModifiers shift, int x, int y) {
            Reports.push_back({sender, button, shift, x, y});
        };
        ShowForm(Form);
    }
    QWidget Form;
    TAbRockerSwitch Rocker{&Form};
    std::vector<TReport> Reports;
};

TEST_F(AbRockerSwitchTest, ReportsOnlyPressesOnTheHalfThatWouldFlip) {
    struct Case {
        bool checked;
        int y;
        bool enabled;
        bool reported;
    };
    // Height 60: the middle row is 30.
    const std::vector<Case> cases = {
        {false, 0, true, true},   {false, 29, true, true},   {false, 30, true, false},
        {false, 31, true, false}, {false, 59, true, false},  {true, 0, true, false},
        {true, 29, true, false},  {true, 30, true, false},   {true, 31, true, true},
        {true, 59, true, true},   {false, 10, false, false}, {true, 50, false, false},
    };
    for (const auto& c : cases) {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            Rocker.SetChecked(c.checked);
            Rocker.setEnabled(c.enabled);
            Reports.clear();
            QTest::mousePress(&Rocker, button, Qt::ShiftModifier, {12, c.y});
            QTest::mouseRelease(&Rocker, button, Qt::ShiftModifier, {12, c.y});
            const auto name = ::testing::Message()
                              << (c.checked ? "on" : "off") << " y " << c.y
                              << (c.enabled ? "" : " disabled") << " button " << int(button);
            EXPECT_EQ(Rocker.Checked(), c.checked) << name;
            ASSERT_EQ(Reports.size(), c.reported ? 1u : 0u) << name;
            if (c.reported) {
                EXPECT_EQ(Reports[0].Sender, &Rocker) << name;
                EXPECT_EQ(Reports[0].Button, button) << name;
                EXPECT_EQ(Reports[0].Shift, Qt::ShiftModifier) << name;
                EXPECT_EQ(Reports[0].X, 12) << name;
                EXPECT_EQ(Reports[0].Y, c.y) << name;
            }
        }
    }
}

TEST_F(AbRockerSwitchTest, OddHeightHasItsMiddleRowRoundedDown) {
    Rocker.resize(31, 61);
    struct Case {
        bool checked;
        int y;
        bool reported;
    };
    const std::vector<Case> cases = {
        {false, 29, true}, {false, 30, false}, {true, 30, false}, {true, 31, true}};
    for (const auto& c : cases) {
        Rocker.SetChecked(c.checked);
        Reports.clear();
        QTest::mouseClick(&Rocker, Qt::LeftButton, {}, {12, c.y});
        EXPECT_EQ(Reports.size(), c.reported ? 1u : 0u) << c.checked << " " << c.y;
    }
}

TEST_F(AbRockerSwitchTest, LampShowsCheckedAlsoWhenDisabled) {
    struct Case {
        bool checked, enabled;
    };
    for (const Case c :
         {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        Rocker.SetChecked(c.checked);
        Rocker.setEnabled(c.enabled);
        const QColor lamp = ToQColor(PixelAt(Snapshot(Rocker), 15, 12));
        if (c.checked) {
            EXPECT_GT(lamp.red(), 200) << c.enabled;
        } else {
            EXPECT_LT(lamp.red(), 130) << c.enabled;
        }
        EXPECT_LT(lamp.green(), 60) << c.checked << c.enabled;
        EXPECT_LT(lamp.blue(), 60) << c.checked << c.enabled;
    }
    EXPECT_TRUE(Reports.empty());
}

} // namespace
