#include "controls/AbDial.h"

#include "tests/support/WidgetTestSupport.h"

#include <QPalette>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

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

// A disabled dial takes no input and looks it: the scale, its texts and the pointer dimmed with
// the knob, not only a grey marker.
TEST_F(AbDialTest, ADisabledDialLooksDisabled) {
    // Pixels as bright as the white scale and texts, and pixels of the lime pointer.
    auto count = [](const QImage& image) {
        int bright = 0, lime = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                bright += c.lightness() >= 200;
                lime += c.green() >= 200 && c.red() < 100 && c.blue() < 100;
            }
        return std::pair{bright, lime};
    };
    // On the panels' black.
    QPalette black = Form.palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        black.setColor(group, QPalette::Window, Qt::black);
    Form.setPalette(black);
    Form.setAutoFillBackground(true);
    const auto [bright, lime] = count(Snapshot(Dial));
    EXPECT_GT(bright, 100) << "the scale and its texts";
    EXPECT_GT(lime, 3) << "the pointer";
    Dial.setEnabled(false);
    const auto [dimBright, dimLime] = count(Snapshot(Dial));
    EXPECT_LT(dimBright, bright / 10);
    EXPECT_EQ(dimLime, 0);
    QTest::keyClick(&Dial, Qt::Key_Up);
    EXPECT_EQ(Dial.Digit(), 50);
    EXPECT_EQ(Changes.Count(), 0);
}

// A dial that was shown and then changed shows on the screen what a new dial in the same state,
// at the same place of a window just like it, shows there: the pixels it keeps of its scale and
// knob are put back only where they are still right.
TEST(AbDialPaint, AChangedDialShowsWhatANewOneShows) {
    struct TState {
        QSize Size{100, 83};
        unsigned Options = TAbDial::opScale | TAbDial::opScaleText;
        int Digit = 50;
        bool Enabled = true;
        bool Focus = false;
        QColor Stripes = Qt::darkBlue;
    };
    struct Case {
        const char* name;
        std::function<void(TState&)> change;
    };
    const std::vector<Case> cases = {
        {"turned down", [](TState& s) { s.Digit = 0; }},
        {"turned to the end", [](TState& s) { s.Digit = 99; }},
        {"turned a step", [](TState& s) { s.Digit = 98; }},
        {"turned to the top", [](TState& s) { s.Digit = 49; }},
        {"turned a step from the top", [](TState& s) { s.Digit = 51; }},
        {"disabled", [](TState& s) { s.Enabled = false; }},
        {"turned while disabled", [](TState& s) { s.Digit = 20; }},
        {"enabled again", [](TState& s) { s.Enabled = true; }},
        {"focused", [](TState& s) { s.Focus = true; }},
        {"turned while focused", [](TState& s) { s.Digit = 70; }},
        {"focus lost", [](TState& s) { s.Focus = false; }},
        {"other stripes beneath", [](TState& s) { s.Stripes = Qt::darkRed; }},
        {"turned on them", [](TState& s) { s.Digit = 33; }},
        {"made smaller",
         [](TState& s) {
             s.Size = {60, 52};
         }},
        {"turned when smaller", [](TState& s) { s.Digit = 80; }},
        {"without a scale", [](TState& s) { s.Options = 0; }},
        {"turned without a scale", [](TState& s) { s.Digit = 5; }},
    };
    auto apply = [](TStripedForm& form, TAbDial& dial, QWidget& other, const TState& s) {
        form.SetStripes(s.Stripes);
        dial.resize(s.Size);
        dial.SetOptions(s.Options);
        dial.SetDigit(s.Digit);
        dial.setEnabled(s.Enabled);
        if (s.Focus)
            dial.setFocus();
        else
            other.setFocus();
    };
    auto newForm = [](TStripedForm& form, QWidget& other) {
        form.resize(200, 120);
        other.setGeometry(150, 10, 20, 20);
        other.setFocusPolicy(Qt::StrongFocus);
        ShowForm(form);
        Activate(form);
    };
    TStripedForm form;
    QWidget other(&form);
    TAbDial dial(&form);
    dial.setGeometry(10, 10, 100, 83);
    dial.SetSignalSettings({.DigitalFrom = 0, .DigitalTo = 99});
    newForm(form, other);
    TState state;
    apply(form, dial, other, state);
    OnScreen(dial);
    for (const auto& c : cases) {
        c.change(state);
        apply(form, dial, other, state);
        const QImage shown = OnScreen(dial);

        TStripedForm freshForm;
        QWidget freshOther(&freshForm);
        auto fresh = std::make_unique<TAbDial>(&freshForm);
        fresh->setGeometry(10, 10, 100, 83);
        fresh->SetSignalSettings({.DigitalFrom = 0, .DigitalTo = 99});
        apply(freshForm, *fresh, freshOther, state);
        newForm(freshForm, freshOther);
        apply(freshForm, *fresh, freshOther, state);
        EXPECT_EQ(shown, OnScreen(*fresh)) << c.name;
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
}

// What a dial that turns shows on the screen, where it puts back the pixels it keeps and draws
// only its pointer's rows anew, is what it draws afresh onto the same pixels beneath: the dial
// drawn onto a picture of the window without it, in a paint that leaves out one corner pixel of
// the dial, which the dial keeps nothing for.
TEST(AbDialPaint, ShowsOnTheScreenWhatItDrawsAfresh) {
    TStripedForm form;
    form.resize(200, 120);
    TAbDial dial(&form);
    dial.setGeometry(10, 10, 100, 83);
    dial.SetSignalSettings({.DigitalFrom = 0, .DigitalTo = 99});
    ShowForm(form);
    OnScreen(dial);
    for (const QSize size : {QSize(100, 83), QSize(60, 52)}) {
        dial.resize(size);
        for (int digit : {0, 7, 20, 33, 45, 49, 50, 51, 55, 66, 80, 92, 98, 99}) {
            dial.SetDigit(digit);
            const QImage shown = OnScreen(dial);
            dial.hide();
            QImage afresh = OnScreen(dial);
            dial.show();
            const QRegion allButACorner = QRegion(dial.rect()) - QRect(0, 0, 1, 1);
            dial.render(&afresh, {}, allButACorner, QWidget::DrawChildren);
            afresh.setPixel(0, 0, shown.pixel(0, 0));
            EXPECT_EQ(shown, afresh) << size.width() << " at " << digit;
        }
    }
}

} // namespace
