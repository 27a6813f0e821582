// The keyboard mode panel beyond the contract: the keyboard's geometry, hit test, colours and
// picture as plain functions; the split-point drag and the mode switches through real mouse events
// with what reached the driver; the width that follows the mode, with the MDI frame; the captions.

#include "tests/support/PanelFixture.h"
#include "tests/support/WidgetTestSupport.h"

#include "controls/AbDial.h"
#include "controls/AbRockerSwitch.h"
#include "controls/Palette.h"
#include "forms/CaptionLabel.h"
#include "panels/KeyboardMode.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QRegion>
#include <QTest>

namespace {

// Parameter numbers of the two fields these tests follow, KeyboardMode and SplitPoint in
// VoiceControl, used both for what is received and for what is expected to be sent.
constexpr int16_t Mode = 59;
constexpr int16_t SplitPoint = 60;

// A point on a key where nothing else covers it.
QPoint OnKey(int key) {
    // The middle avoids the outlines and the neighbours: key 0 gives (4, 30), left of the black
    // key that starts at column 6. The clicks and the colour checks below both rely on it.
    return KeyRect(key).center();
}

// White keys step by 9 columns and are 10 wide, so neighbours share one column: key 0 ends at 9,
// where the next white key starts. A black key is 7 wide and begins 3 columns before such a shared
// column: key 1 at 6 for column 9, key 13 at 69 for column 72. An octave takes 63 columns.
TEST(KeyboardGeometry, KeyRectangles) {
    struct Case {
        int key;
        QRect rect; // Left, Top to Right, Bottom, all included
    };
    const Case cases[] = {
        {0, QRect(QPoint(0, 0), QPoint(9, 61))},      {1, QRect(QPoint(6, 0), QPoint(12, 40))},
        {4, QRect(QPoint(18, 0), QPoint(27, 61))},    {5, QRect(QPoint(27, 0), QPoint(36, 61))},
        {10, QRect(QPoint(51, 0), QPoint(57, 40))},   {11, QRect(QPoint(54, 0), QPoint(63, 61))},
        {13, QRect(QPoint(69, 0), QPoint(75, 40))},   {59, QRect(QPoint(306, 0), QPoint(315, 61))},
        {60, QRect(QPoint(315, 0), QPoint(324, 61))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyRect(c.key), c.rect) << "key " << c.key;
    int whites = 0;
    for (int key = 0; key < KeyboardKeys; ++key)
        whites += KeyIsWhite(key);
    EXPECT_EQ(whites, 36) << "five octaves of seven white keys and the top C";
}

// A black key wins over the white keys beneath it, and a column shared by two white keys goes to
// the lower one. The hit area follows the full rectangles down to row 61, not the picture, which
// ends at row 56.
TEST(KeyboardGeometry, HitTest) {
    struct Case {
        QPoint at;
        int key;
        const char* why;
    };
    const Case cases[] = {
        {{4, 50}, 0, "white C"},
        {{9, 50}, 0, "the column C shares with D goes to the lower key"},
        {{9, 20}, 1, "the black key over that column"},
        {{6, 0}, 1, "a black key's upper left corner"},
        {{12, 40}, 1, "a black key's lower right corner"},
        {{12, 41}, 2, "below a black key: the white key"},
        {{18, 50}, 2, "D and E share a column"},
        {{27, 50}, 4, "E and F share a column, no black key between"},
        {{63, 50}, 11, "B and the next octave's C share a column"},
        {{315, 50}, 59, "the top B and C share a column"},
        {{324, 0}, 60, "the top C's last column"},
        {{325, 10}, -1, "right of the keyboard"},
        {{-1, 10}, -1, "left of the keyboard"},
        {{4, -1}, -1, "above the keyboard"},
        {{4, 56}, 0, "the picture's last row"},
        {{4, 57}, 0, "below the picture, still the white key"},
        {{4, 61}, 0, "the white keys' last row"},
        {{4, 62}, -1, "below the white keys"},
        {{8, 62}, -1, "below the white keys, under a black key's column"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyAtPoint(c.at), c.key) << c.why << " at " << c.at.x() << ", " << c.at.y();
    // Later tests click and sample at these middles, so each must lead back to its own key.
    for (int key = 0; key < KeyboardKeys; ++key)
        EXPECT_EQ(KeyAtPoint(OnKey(key)), key) << "the middle of key " << key;
}

// Red for the pressed key comes first, then the face colour for the split key, then the key's own
// white or black. The split point is a note, 36 for key 0 up to 96 for key 60; with 35, 97 or 0 no
// key is marked and the key keeps its own colour.
TEST(KeyboardGeometry, ColoursInTheirOrder) {
    struct Case {
        int key;
        int pressed;
        int32_t split;
        TColor color;
    };
    const Case cases[] = {
        {0, -1, 36, clFace},  {0, 0, 36, clRed},    {1, 1, 37, clRed},     {1, -1, 37, clFace},
        {1, -1, 36, clBlack}, {2, -1, 36, clWhite}, {60, -1, 96, clFace},  {60, 59, 96, clFace},
        {59, 59, 96, clRed},  {0, -1, 35, clWhite}, {60, -1, 97, clWhite}, {0, -1, 0, clWhite},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyColor(c.key, c.pressed, c.split), c.color)
            << "key " << c.key << " pressed " << c.pressed << " split " << c.split;
}

TEST(KeyboardGeometry, PictureOutlinesAndCut) {
    const QImage picture = KeyboardPicture(24, 37); // key 24 pressed, key 1 the split key
    // The width covers columns 0 to 324, the last key's right outline included. The height stops
    // at 57, so rows 57 to 61 of the white keys are not drawn.
    ASSERT_EQ(picture.size(), QSize(325, 57));
    const auto at = [&](int x, int y) { return PixelAt(picture, x, y); };
    struct Case {
        QPoint at;
        TColor color;
        const char* why;
    };
    // Where keys overlap the black key must lie over the white ones: (9, 20) shows its fill, and
    // (9, 41), just below it, the white keys' outline again. Column 130 lies in key 24, which
    // starts at 126, two octaves of 63.
    const Case cases[] = {
        {{0, 30}, clBlack, "key 0's left outline"},
        {{9, 50}, clBlack, "the outline that C and D share"},
        {{1, 50}, clWhite, "inside C"},
        {{8, 50}, clWhite, "inside C, beside the shared outline"},
        {{4, 0}, clBlack, "the top outline"},
        {{4, 56}, clWhite, "the last row: the bottom outline is cut off"},
        {{6, 20}, clBlack, "the split key's left outline"},
        {{9, 20}, clFace, "the black split key covers the white keys' outline"},
        {{9, 40}, clBlack, "the black key's bottom outline"},
        {{9, 41}, clBlack, "the white keys' shared outline below it"},
        {{8, 41}, clWhite, "C below the black key"},
        {{130, 50}, clRed, "the pressed key"},
        {{324, 30}, clBlack, "the top C's right outline"},
        {{320, 30}, clWhite, "inside the top C"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(c.at.x(), c.at.y()), c.color) << c.why;
}

// Opens the panel and reads the keys back from the keyboard's pixmap. One pixel in the middle of a
// key is enough to tell a pressed, a split and a plain key apart.
class KeyboardModeTest : public TPanelTest {
protected:
    TKeyboardModePanel* OpenPanel() {
        // A failed opening is reported here but still returns null, so each test asserts the
        // pointer before using it.
        auto* panel = Open<TKeyboardModePanel>(TMainForm::KeyboardModeRow);
        EXPECT_TRUE(panel);
        return panel;
    }
    // Opened in split mode, with the split point at that note.
    TKeyboardModePanel* OpenSplit(int32_t split) {
        // Both fields are in the edit buffer before the panel opens, so it starts in split mode
        // without a switch being pressed or a message received.
        VS->FEditBuffer.VoiceControl.KeyboardMode = 1;
        VS->FEditBuffer.VoiceControl.SplitPoint = split;
        TKeyboardModePanel* panel = OpenPanel();
        Forget();
        return panel;
    }
    // The pixmap is read instead of the widget being grabbed, so the keys can be checked while the
    // keyboard is hidden, as after a change to single mode.
    static QImage Keys(TKeyboardModePanel& panel) { return panel.Keyboard->pixmap().toImage(); }
    static TColor KeyShows(TKeyboardModePanel& panel, int key) {
        const QPoint at = OnKey(key);
        return PixelAt(Keys(panel), at.x(), at.y());
    }
    // The keys the panel draws in red.
    static std::vector<int> RedKeys(TKeyboardModePanel& panel) {
        // Every key is looked at, so one left red behind the pointer shows up as a second entry.
        std::vector<int> red;
        for (int key = 0; key < KeyboardKeys; ++key)
            if (KeyShows(panel, key) == clRed)
                red.push_back(key);
        return red;
    }
    // Null unless the panel's direct parent is an MDI subwindow.
    static QMdiSubWindow* Frame(QWidget& panel) {
        return qobject_cast<QMdiSubWindow*>(panel.parentWidget());
    }
};

TEST_F(KeyboardModeTest, OpensOnTheInitialProgramInSingleMode) {
    TKeyboardModePanel* panel = OpenPanel();
    ASSERT_TRUE(panel);
    // Showing the fields on opening must not be taken for a user's change and sent.
    EXPECT_EQ(TakeSent(), QStringList());
    EXPECT_EQ(panel->size(), QSize(131, 114));
    EXPECT_TRUE(panel->SingleMode->Checked());
    EXPECT_FALSE(panel->SplitMode->Checked());
    EXPECT_FALSE(panel->DoubleMode->Checked());
    EXPECT_FALSE(panel->LinkProgramPanel->isVisible());
    EXPECT_FALSE(panel->SplitPanel->isVisible());
    EXPECT_FALSE(panel->DoublePanel->isVisible());
    // Neither the detune nor the delay dial changed, yet their captions show the fields.
    EXPECT_EQ(panel->LinkProgramDisplay->Caption(), "Link Program: 0");
    EXPECT_EQ(panel->DetuneDisplay->Caption(), "Detune: 0");
    EXPECT_EQ(panel->DelayDisplay->Caption(), "Delay: 0.000 ms");
    // Centred once, under the dial, on the design text's width.
    const TCaptionLabel design(panel->LinkProgramPanel, "Design", {}, "Link Program: 99");
    // The measuring label holds the text with 99, wider than the one with 0 that is shown;
    // centring on the shown text would put the caption further right.
    EXPECT_EQ(panel->LinkProgramDisplay->x(), 50 - design.width() / 2);
}

// Split point 48 is key 12, from 48 - 36. That key takes the split colour, and -1 in FPressedKey
// stands for no pressed key.
TEST_F(KeyboardModeTest, OpenedInSplitModeNoKeyIsPressed) {
    TKeyboardModePanel* panel = OpenSplit(48);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->FPressedKey, -1);
    EXPECT_EQ(RedKeys(*panel), std::vector<int>());
    EXPECT_EQ(KeyShows(*panel, 12), clFace);
    EXPECT_EQ(panel->Shown(SplitPoint), 48);
}

// The steps run on one panel, each from the state the last one left, so their order matters: the
// second press on the split switch counts as a press on a lit switch only because the first step
// lit it.
TEST_F(KeyboardModeTest, TheModeSwitchesLayOutThePanelAndItsFrame) {
    TKeyboardModePanel* panel = OpenPanel();
    ASSERT_TRUE(panel);
    QMdiSubWindow* frame = Frame(*panel);
    ASSERT_TRUE(frame);
    // The frame's border and title bar around the client area, as it opened.
    const QSize border = frame->size() - panel->size();
    ASSERT_GT(border.width(), 0);

    enum TAction { PressUpper, PressLower, RightPressUpper, Received };
    struct Step {
        const char* what;
        TAction action;
        // Names the switch to click; null for the received steps, which do not reach the
        // dereference below.
        TAbRockerSwitch* TKeyboardModePanel::*rocker;
        int received; // the mode the instrument sends
        int32_t mode; // stored afterwards
        bool sent;
        int width;
    };
    using P = TKeyboardModePanel;
    // Pressing the lit switch sends its mode again, and a right press does nothing. Mode 3 has no
    // layout of its own: the panel shows single mode at width 131, yet the field stays 3 until the
    // single switch is pressed, which then stores and sends 0.
    const Step steps[] = {
        {"split switch", PressUpper, &P::SplitMode, 0, 1, true, 574},
        {"the lit split switch again", PressLower, &P::SplitMode, 0, 1, true, 574},
        {"double switch", PressUpper, &P::DoubleMode, 0, 2, true, 447},
        {"a right press on single", RightPressUpper, &P::SingleMode, 0, 2, false, 447},
        {"received single", Received, nullptr, 0, 0, false, 131},
        {"received split", Received, nullptr, 1, 1, false, 574},
        {"received mode 3", Received, nullptr, 3, 3, false, 131},
        {"the lit single switch in mode 3", PressLower, &P::SingleMode, 0, 0, true, 131},
        {"single, upper half of double", PressUpper, &P::DoubleMode, 0, 2, true, 447},
    };
    for (const Step& step : steps) {
        if (step.action == Received) {
            // A received mode must change the panel without going back to the driver, hence sent
            // is false for these steps.
            ReceiveParameter(Mode, SentValue(Mode, step.received));
        } else {
            TAbRockerSwitch* rocker = panel->*step.rocker;
            // Row 10 is on the upper half of the switch and row 50 on the lower; either half
            // selects the mode.
            const QPoint at(15, step.action == PressLower ? 50 : 10);
            const Qt::MouseButton button =
                step.action == RightPressUpper ? Qt::RightButton : Qt::LeftButton;
            QTest::mousePress(rocker, button, {}, at);
            QTest::mouseRelease(rocker, button, {}, at);
        }
        EXPECT_EQ(VS->FEditBuffer.VoiceControl.KeyboardMode, step.mode) << step.what;
        // The whole list is compared, so a second send for one press fails too.
        EXPECT_EQ(TakeParameters(), step.sent
                                        ? TSentParameters({{Mode, SentValue(Mode, step.mode)}})
                                        : TSentParameters())
            << step.what;
        // Any mode but 1 and 2 is laid out as single: a stored 3 gives 0 here.
        const int shown = step.mode == 1 || step.mode == 2 ? step.mode : 0;
        EXPECT_EQ(panel->SingleMode->Checked(), shown == 0) << step.what;
        EXPECT_EQ(panel->SplitMode->Checked(), shown == 1) << step.what;
        EXPECT_EQ(panel->DoubleMode->Checked(), shown == 2) << step.what;
        EXPECT_EQ(panel->LinkProgramPanel->isVisible(), shown != 0) << step.what;
        EXPECT_EQ(panel->SplitPanel->isVisible(), shown == 1) << step.what;
        EXPECT_EQ(panel->DoublePanel->isVisible(), shown == 2) << step.what;
        EXPECT_EQ(panel->size(), QSize(step.width, 114)) << step.what;
        EXPECT_EQ(frame->size(), panel->size() + border) << step.what << ": the frame follows";
        // The right size alone could still leave the panel shifted under the border, so its place
        // inside the frame is checked as well.
        EXPECT_TRUE(frame->contentsRect().contains(panel->geometry())) << step.what;
        if (shown == 1) {
            EXPECT_EQ(KeyShows(*panel, 0), clFace) << step.what << ": split point 36 is key 0";
        }
    }
}

// The panel opens narrow on a single-mode program and widens for split and double mode: every
// width shows the whole client area painted, the form's black wherever no control stands.
TEST_F(KeyboardModeTest, EveryWidthIsPaintedWhole) {
    TKeyboardModePanel* panel = OpenPanel();
    ASSERT_TRUE(panel);
    const auto expectBlackAround = [panel](const char* what) {
        const QImage shown = OnScreen(*panel);
        ASSERT_EQ(shown.size(), panel->size()) << what;
        QRegion controls;
        for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                controls += child->geometry();
        int unpainted = 0;
        QPoint first;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (!controls.contains(QPoint(x, y)) && PixelAt(shown, x, y) != clBlack) {
                    if (unpainted == 0)
                        first = {x, y};
                    ++unpainted;
                }
        EXPECT_EQ(unpainted, 0) << what << ": not black, first at " << first.x() << ", "
                                << first.y() << " of " << panel->width() << " x "
                                << panel->height();
    };
    expectBlackAround("single mode");
    const auto press = [](TAbRockerSwitch* rocker) {
        QTest::mousePress(rocker, Qt::LeftButton, {}, QPoint(15, 10));
        QTest::mouseRelease(rocker, Qt::LeftButton, {}, QPoint(15, 10));
    };
    press(panel->SplitMode);
    expectBlackAround("split from single");
    press(panel->DoubleMode);
    expectBlackAround("double from split");
    press(panel->SingleMode);
    expectBlackAround("single from double");
    press(panel->DoubleMode);
    expectBlackAround("double from single");
    ReceiveParameter(Mode, SentValue(Mode, 0));
    ReceiveParameter(Mode, SentValue(Mode, 1));
    expectBlackAround("received split after single");
    EXPECT_EQ(panel->size(), QSize(574, 114));
}

// Each case is one gesture on a newly opened panel. The split point changes only on the release,
// to 36 plus the key under the pointer: key 24 gives 60. A release off the keys or on the present
// split key leaves the field alone and sends nothing.
TEST_F(KeyboardModeTest, TheSplitPointDrag) {
    enum TAction { Press, Move, Release, RightPress, RightRelease };
    struct Step {
        TAction action;
        QPoint at;
    };
    struct Case {
        const char* what;
        int32_t split; // before
        std::vector<Step> steps;
        int32_t after;
        bool sent;
    };
    // One point beyond each side of the hit area, which covers columns 0 to 324 and rows 0 to 61.
    const QPoint above(100, -5), below(100, 65), left(-5, 30), right(330, 30);
    // The release at (4, 59) is below the picture but still on key 0, so 36 is stored. A right
    // click during the drag does not end it: the drag goes on to key 9 and stores 45.
    const Case cases[] = {
        {"press on key 10, over key 17, release on key 24",
         36,
         {{Press, OnKey(10)}, {Move, OnKey(17)}, {Move, OnKey(24)}, {Release, OnKey(24)}},
         60,
         true},
        {"a press and release on one key", 36, {{Press, OnKey(7)}, {Release, OnKey(7)}}, 43, true},
        {"released on the split key",
         60,
         {{Press, OnKey(3)}, {Move, OnKey(24)}, {Release, OnKey(24)}},
         60,
         false},
        {"released above the keys",
         40,
         {{Press, OnKey(3)}, {Move, above}, {Release, above}},
         40,
         false},
        {"released below the white keys",
         40,
         {{Press, OnKey(3)}, {Move, below}, {Release, below}},
         40,
         false},
        {"released left of the keys",
         40,
         {{Press, OnKey(3)}, {Move, left}, {Release, left}},
         40,
         false},
        {"released right of the keys",
         40,
         {{Press, OnKey(3)}, {Move, right}, {Release, right}},
         40,
         false},
        {"off the keys and back",
         40,
         {{Press, OnKey(3)}, {Move, above}, {Move, OnKey(30)}, {Release, OnKey(30)}},
         66,
         true},
        {"below the picture, on a white key's last rows",
         40,
         {{Press, OnKey(3)}, {Move, {4, 59}}, {Release, {4, 59}}},
         36,
         true},
        {"released on another key, no move reported between",
         36,
         {{Press, OnKey(10)}, {Release, OnKey(24)}},
         60,
         true},
        {"a right press", 40, {{RightPress, OnKey(12)}, {RightRelease, OnKey(12)}}, 40, false},
        {"a move without a press", 40, {{Move, OnKey(12)}, {Move, OnKey(13)}}, 40, false},
        {"a right click during the drag",
         40,
         {{Press, OnKey(3)},
          {RightPress, OnKey(5)},
          {RightRelease, OnKey(5)},
          {Move, OnKey(9)},
          {Release, OnKey(9)}},
         45,
         true},
    };
    for (const Case& c : cases) {
        TKeyboardModePanel* panel = OpenSplit(c.split);
        ASSERT_TRUE(panel);
        QLabel& keys = *panel->Keyboard;
        // Only the left button is recorded: a right press neither starts a drag nor ends one, so
        // it must not change what is expected.
        Qt::MouseButtons held;
        for (const Step& step : c.steps) {
            switch (step.action) {
            case Press:
                QTest::mousePress(&keys, Qt::LeftButton, {}, step.at);
                held |= Qt::LeftButton;
                break;
            case Move:
                QTest::mouseMove(&keys, step.at);
                break;
            case Release:
                QTest::mouseRelease(&keys, Qt::LeftButton, {}, step.at);
                held &= ~Qt::LeftButton;
                break;
            case RightPress:
                QTest::mousePress(&keys, Qt::RightButton, {}, step.at);
                break;
            case RightRelease:
                QTest::mouseRelease(&keys, Qt::RightButton, {}, step.at);
                break;
            }
            // While the left button is held the key under the pointer is red, and nothing else.
            const int under = KeyAtPoint(step.at);
            // The check runs after every step of a drag, a right press included: with that press
            // at key 5, key 5 is expected in red. Off the keyboard KeyAtPoint gives -1, and then
            // no key may be red.
            if (held & Qt::LeftButton) {
                EXPECT_EQ(RedKeys(*panel), under < 0 ? std::vector<int>() : std::vector<int>{under})
                    << c.what << " at " << step.at.x() << ", " << step.at.y();
                EXPECT_EQ(QApplication::overrideCursor(), nullptr)
                    << c.what << ": the pointer stays visible";
            }
        }
        EXPECT_EQ(VS->FEditBuffer.VoiceControl.SplitPoint, c.after) << c.what;
        // Taken once after the whole gesture, so anything sent while the pointer was still moving
        // would appear here as an extra entry.
        EXPECT_EQ(TakeParameters(),
                  c.sent ? TSentParameters({{SplitPoint, SentValue(SplitPoint, c.after)}})
                         : TSentParameters())
            << c.what;
        // Red must be gone whatever the outcome, also after a right press or a move that started
        // no drag.
        EXPECT_EQ(RedKeys(*panel), std::vector<int>()) << c.what;
        EXPECT_EQ(panel->FPressedKey, -1) << c.what;
        // The range keeps the key index within 0 to 60.
        if (c.after >= 36 && c.after <= 96) {
            EXPECT_EQ(KeyShows(*panel, c.after - 36), clFace) << c.what;
        }
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << c.what << ": the mouse is free again";
        // Closed here so that the next case opens with its own split point and not on the state
        // this one left.
        panel->parentWidget()->close();
        Pump();
    }
}

// A drag can end without a release when the keyboard is hidden, blocked or closed under the held
// button. Each way must drop the pressed key, free the mouse and leave the split point at 40,
// although the pointer was on key 22, which would store 58.
TEST_F(KeyboardModeTest, ALostPressEndsTheDragWithoutSending) {
    struct Case {
        const char* what;
        std::function<void(TKeyboardModePanel&)> lose;
    };
    const Case cases[] = {
        {"the instrument switches to single mode",
         [this](TKeyboardModePanel&) { ReceiveParameter(Mode, SentValue(Mode, 0)); }},
        {"a modal window opens",
         [this](TKeyboardModePanel&) {
             // Shown with show() because exec() would wait for the dialog to finish. The events
             // processed next let the blocking take effect, and the dialog is gone when the lambda
             // returns.
             QDialog dialog(Form);
             dialog.setModal(true);
             dialog.show();
             QCoreApplication::processEvents();
         }},
        {"the panel is closed", [](TKeyboardModePanel& panel) { panel.parentWidget()->close(); }},
    };
    for (const Case& c : cases) {
        TKeyboardModePanel* panel = OpenSplit(40);
        ASSERT_TRUE(panel);
        // Closing the panel can delete the label; this pointer then turns null instead of
        // dangling.
        QPointer<QLabel> keys = panel->Keyboard;
        QTest::mousePress(keys, Qt::LeftButton, {}, OnKey(20));
        QTest::mouseMove(keys, OnKey(22));
        // Makes sure that a drag was running, and had moved on from key 20, before it is broken
        // off.
        ASSERT_EQ(RedKeys(*panel), std::vector<int>{22}) << c.what;
        c.lose(*panel);
        QCoreApplication::processEvents();
        // The form's entry is asked because the raw panel pointer would not show that the panel
        // has gone.
        if (Form->FPanels[TMainForm::KeyboardModeRow]) {
            EXPECT_EQ(RedKeys(*panel), std::vector<int>()) << c.what;
            EXPECT_EQ(panel->FPressedKey, -1) << c.what;
            // The release that follows belongs to no drag.
            QTest::mouseRelease(keys, Qt::LeftButton, {}, OnKey(22));
        }
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr) << c.what;
        EXPECT_EQ(VS->FEditBuffer.VoiceControl.SplitPoint, 40) << c.what;
        EXPECT_EQ(TakeParameters(), TSentParameters()) << c.what;
        if (Form->FPanels[TMainForm::KeyboardModeRow])
            panel->parentWidget()->close();
        Pump();
    }
}

TEST_F(KeyboardModeTest, ReceivedSplitPointsAndCaptions) {
    TKeyboardModePanel* panel = OpenSplit(36);
    ASSERT_TRUE(panel);
    struct Case {
        int32_t split;
        int marked; // -1: no key
    };
    // Split point 96 is key 60 and 37 is key 1; 35, 97 and 127 lie off the keyboard.
    for (const Case c : {Case{96, 60}, Case{35, -1}, Case{97, -1}, Case{127, -1}, Case{37, 1}}) {
        TVSProgram program = VS->FEditBuffer;
        program.VoiceControl.SplitPoint = c.split;
        ReceiveField(program, SplitPoint);
        // The comparison works both ways: the marked key has the split colour and no other key
        // does. With -1 none may have it, so the mark of the case before must have been erased.
        for (int key = 0; key < KeyboardKeys; ++key)
            EXPECT_EQ(KeyShows(*panel, key) == clFace, key == c.marked)
                << "split point " << c.split << ", key " << key;
    }
    EXPECT_EQ(TakeParameters(), TSentParameters());

    // Hidden in single mode, the keyboard still follows the split point.
    ReceiveParameter(Mode, SentValue(Mode, 0));
    TVSProgram program = VS->FEditBuffer;
    program.VoiceControl.SplitPoint = 50;
    ReceiveField(program, SplitPoint);
    EXPECT_FALSE(panel->Keyboard->isVisible());
    EXPECT_EQ(panel->Shown(SplitPoint), 50);

    // The captions show the fields; a stored link program beyond the dial's range, from a dump,
    // leaves the dial at its end.
    struct Caption {
        int32_t link, detune, delay;
        const char *linkText, *detuneText, *delayText;
    };
    // The delay text is the field times 0.004 with three decimals: 25 gives 0.100 and 127 gives
    // 0.508.
    const Caption captions[] = {
        {1, 1, 1, "Link Program: 1", "Detune: 1", "Delay: 0.004 ms"},
        {99, 31, 127, "Link Program: 99", "Detune: 31", "Delay: 0.508 ms"},
        {120, 0, 25, "Link Program: 120", "Detune: 0", "Delay: 0.100 ms"},
        {0, 12, 0, "Link Program: 0", "Detune: 12", "Delay: 0.000 ms"},
    };
    for (const Caption& c : captions) {
        // Starting from the current buffer keeps the other fields as they are, so only the mode
        // and the three captioned values differ.
        program = VS->FEditBuffer;
        program.VoiceControl.KeyboardMode = 2;
        program.VoiceControl.LinkProgram = c.link;
        program.VoiceControl.DoubleDetune = c.detune;
        program.VoiceControl.DoubleDelay = c.delay;
        ReceiveProgram(program);
        // For a link program of 120 the dial stands at 99 while the caption keeps 120. The check
        // after the loop that nothing was sent covers this case too: moving the dial to its end
        // must not count as a turn.
        EXPECT_EQ(panel->LinkProgram->Digit(), std::min(c.link, 99));
        EXPECT_EQ(panel->LinkProgramDisplay->Caption(), c.linkText);
        EXPECT_EQ(panel->DetuneDisplay->Caption(), c.detuneText);
        EXPECT_EQ(panel->DelayDisplay->Caption(), c.delayText);
    }
    EXPECT_EQ(TakeParameters(), TSentParameters());

    // A key step on the delay dial stores, sends and shows the new field.
    Key(*panel->Delay, Qt::Key_Up);
    // The last row of the table left the delay at 0, so one step gives 1.
    EXPECT_EQ(VS->FEditBuffer.VoiceControl.DoubleDelay, 1);
    EXPECT_EQ(panel->DelayDisplay->Caption(), "Delay: 0.004 ms");
    EXPECT_EQ(TakeParameters(), TSentParameters({{63, SentValue(63, 1)}}));
}

} // namespace
