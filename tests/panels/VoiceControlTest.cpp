// The voice control panel beyond the contract: the order in which linked pan sliders store and
// send, the refresh that never links, unison and its detune dial, the captions and their places;
// through real mouse and key events, with what reached the driver.

#include "tests/support/PanelFixture.h"

#include "controls/AbDial.h"
#include "controls/AbHSlider.h"
#include "controls/AbRockerSwitch.h"
#include "forms/CaptionLabel.h"
#include "forms/Centring.h"
#include "panels/VoiceControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <cmath>

namespace {

// The pan of row r is parameter FirstPan + r, so rows 0 to 7 are parameters 70 to 77; the tables
// below name the rows that way.
constexpr int16_t UnisonDetune = 64;
constexpr int16_t FirstPan = 70;

using TPans = std::array<int32_t, 8>;

class VoiceControlTest : public TPanelTest {
protected:
    // A panel that does not open is reported here, but EXPECT does not stop the test, so each
    // caller still needs its own ASSERT_TRUE before it uses the pointer.
    TVoiceControlPanel* OpenPanel() {
        auto* panel = Open<TVoiceControlPanel>(TMainForm::VoiceControlRow);
        EXPECT_TRUE(panel);
        return panel;
    }
    TPans Sliders(const TVoiceControlPanel& panel) const {
        TPans digits{};
        for (std::size_t r = 0; r < digits.size(); ++r)
            digits[r] = panel.Pan[r]->Digit();
        return digits;
    }
    // The slider's button taken by its grip and dragged until it stands at that value: one change.
    static void DragTo(TAbHSlider& slider, int32_t value) {
        const QRect button = slider.ButtonRect();
        const QPoint grip = button.center();
        const int travel = slider.width() - button.width();
        // Maps -63..63 onto the button's free travel: -63 gives 0, 0 gives half the travel and 63
        // the whole of it. With a travel of 100, -5 gives 58 * 100 / 126, rounded to 46.
        const int left = int(std::lround((value + 63) * travel / 126.0));
        const QPoint to(grip.x() + left - button.left(), grip.y());
        QTest::mousePress(&slider, Qt::LeftButton, {}, grip);
        // One move straight to the end. Stops on the way would each change the value, and a linked
        // slider would then send a further set of parameters for each of them.
        QTest::mouseMove(&slider, to);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, to);
    }
    // The rocker pressed on its upper or lower half.
    static void PressUnison(TVoiceControlPanel& panel, bool upper,
                            Qt::MouseButton button = Qt::LeftButton) {
        const QPoint at(15, upper ? 10 : 50);
        QTest::mousePress(panel.Unison, button, {}, at);
        QTest::mouseRelease(panel.Unison, button, {}, at);
    }
};

TEST_F(VoiceControlTest, OpensOnTheInitialProgram) {
    TVoiceControlPanel* panel = OpenPanel();
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->Unison->Checked());
    EXPECT_FALSE(panel->Detune->isEnabled());
    // The dial stands at 1 although unison is off: off is a 0 in the field, not a position of the
    // dial.
    EXPECT_EQ(panel->Detune->Digit(), 1);
    EXPECT_EQ(panel->DetuneDisplay->text(), "Detune: off");
    EXPECT_EQ(panel->GlideDisplay->Caption(), "Glide: 0");
    EXPECT_EQ(panel->ProgramVolumeDisplay->Caption(), "Program Volume: 75");
    for (TCaptionLabel* caption : panel->P)
        EXPECT_EQ(caption->Caption(), "Pan: 0");
    EXPECT_FALSE(panel->LinkSliders->isChecked());

    // Centred once: the detune caption under its dial, glide and program volume on the unison
    // box, their captions under them, each on its design text's width.
    const auto designWidth = [panel](const char* text) {
        // Measured with a temporary label because the width of a text depends on the font in use.
        // The label is destroyed at the end of the statement, so the panel keeps no extra child.
        return TCaptionLabel(panel, "Design", {}, text).width();
    };
    EXPECT_EQ(panel->DetuneDisplay->geometry(), QRect(57, 86, 55, 14));
    EXPECT_EQ(panel->Glide->x(), 22);
    EXPECT_EQ(panel->ProgramVolume->x(), 22);
    // The place follows from the design text, although the caption reads "Glide: 0" here. Centring
    // on the current text would put a shorter caption somewhere else.
    EXPECT_EQ(panel->GlideDisplay->x(), CentredLeft(22, 100, designWidth("Glide: 99")));
    EXPECT_EQ(panel->ProgramVolumeDisplay->x(),
              CentredLeft(22, 100, designWidth("Program Volume: 98")));
}

TEST_F(VoiceControlTest, AProgramVolumeOfTheDesignValueStillHasItsCaption) {
    // Set before the panel opens, so the captions have to come from the buffer on opening. With 98
    // and 99 they equal the design texts that fix their places, so the new text is no change from
    // the design one.
    VS->FEditBuffer.VoiceControl.ProgramVolume = 98;
    VS->FEditBuffer.VoiceControl.Glide = 99;
    TVoiceControlPanel* panel = OpenPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->ProgramVolumeDisplay->Caption(), "Program Volume: 98");
    EXPECT_EQ(panel->GlideDisplay->Caption(), "Glide: 99");
    for (TCaptionLabel* caption : panel->P)
        EXPECT_EQ(caption->Caption(), "Pan: 0");
}

TEST_F(VoiceControlTest, APanMoveStoresAndSendsInTheOrderOfItsNestedHandlers) {
    struct Case {
        const char* what;
        bool linked;
        TPans before;
        int moved; // row
        int32_t to;
        std::vector<int> sent; // parameters, in order
    };
    // The expected orders are those of nested handlers: a moved row first sets the others, and
    // each row set does the same before it stores and sends, so the innermost row sends first and
    // the moved row last. With row 2 moved, the nesting goes 2, 0, 1, 3, 4, 5, 6, 7 and unwinds as
    // 77, 76, 75, 74, 73, 71, 70, 72. A row already at the value sends nothing: with rows 1, 3, 5
    // and 7 at 10, moving row 0 to 10 sends 76, 74, 72, 70.
    const Case cases[] = {
        {"unlinked", false, {0, 0, 0, 0, 0, 0, 0, 0}, 1, -5, {71}},
        {"linked, every other row already there",
         true,
         {0, 10, 0, 10, 0, 10, 0, 10},
         0,
         10,
         {76, 74, 72, 70}},
        {"linked, the last row moved",
         true,
         {0, 0, 0, 0, 0, 0, 0, 0},
         7,
         20,
         {76, 75, 74, 73, 72, 71, 70, 77}},
        {"linked, the third row moved",
         true,
         {1, 2, 3, 4, 5, 6, 7, 8},
         2,
         -63,
         {77, 76, 75, 74, 73, 71, 70, 72}},
        {"linked, only the moved row differs", true, {9, 9, 0, 9, 9, 9, 9, 9}, 2, 9, {72}},
        {"linked, the first row moved",
         true,
         {63, 63, 63, 63, 63, 63, 63, 0},
         0,
         -63,
         {77, 76, 75, 74, 73, 72, 71, 70}},
    };
    for (const Case& c : cases) {
        TVoiceControlPanel* panel = OpenPanel();
        ASSERT_TRUE(panel);
        TVSProgram program = VS->FEditBuffer;
        program.VoiceControl.Pan = c.before;
        ReceiveProgram(program);
        ASSERT_EQ(Sliders(*panel), c.before) << c.what;
        // A click toggles the box, so it has to start unchecked; that is why each case opens its
        // own panel and closes it at the end.
        if (c.linked)
            QTest::mouseClick(panel->LinkSliders, Qt::LeftButton, {},
                              panel->LinkSliders->rect().center());
        ASSERT_EQ(panel->LinkSliders->isChecked(), c.linked) << c.what;
        EXPECT_EQ(Sliders(*panel), c.before) << c.what << ": checking the box moves nothing";
        Forget();

        DragTo(*panel->Pan[std::size_t(c.moved)], c.to);
        ASSERT_EQ(panel->Pan[std::size_t(c.moved)]->Digit(), c.to) << c.what;
        TSentParameters expected;
        for (int parameter : c.sent)
            expected.push_back({parameter, SentValue(parameter, c.to)});
        EXPECT_EQ(TakeParameters(), expected) << c.what;
        TPans after = c.before;
        if (c.linked)
            after.fill(c.to);
        after[std::size_t(c.moved)] = c.to;
        EXPECT_EQ(Sliders(*panel), after) << c.what;
        EXPECT_EQ(VS->FEditBuffer.VoiceControl.Pan, after) << c.what;
        for (std::size_t r = 0; r < after.size(); ++r)
            EXPECT_EQ(panel->P[r]->Caption(), PanCaption(after[r])) << c.what << ", row " << r;
        panel->parentWidget()->close();
        Pump();
    }
}

TEST_F(VoiceControlTest, PanCaptionsComeFromTheSlider) {
    struct Case {
        int32_t pan;
        const char* caption;
    };
    // Both ends, both signs and zero: positive values are written with a plus, and zero has no
    // sign.
    for (const Case& c : {Case{63, "Pan: +63"}, Case{1, "Pan: +1"}, Case{0, "Pan: 0"},
                          Case{-5, "Pan: -5"}, Case{-63, "Pan: -63"}})
        EXPECT_EQ(PanCaption(c.pan), c.caption);
    TVoiceControlPanel* panel = OpenPanel();
    ASSERT_TRUE(panel);
    Key(*panel->Pan[4], Qt::Key_Up);
    EXPECT_EQ(panel->P[4]->Caption(), "Pan: +1");
    EXPECT_EQ(TakeParameters(), TSentParameters({{74, SentValue(74, 1)}}));
}

TEST_F(VoiceControlTest, ARefreshNeverLinks) {
    TVoiceControlPanel* panel = OpenPanel();
    ASSERT_TRUE(panel);
    QTest::mouseClick(panel->LinkSliders, Qt::LeftButton, {}, panel->LinkSliders->rect().center());
    ASSERT_TRUE(panel->LinkSliders->isChecked());
    Forget();

    TVSProgram program = VS->FEditBuffer;
    program.VoiceControl.Pan[2] = -30;
    // A single received field. Were it treated as a user's move, the checked box would spread -30
    // to the other seven rows and send them.
    ReceiveField(program, FirstPan + 2);
    EXPECT_EQ(Sliders(*panel), (TPans{0, 0, -30, 0, 0, 0, 0, 0}));
    EXPECT_EQ(panel->P[2]->Caption(), "Pan: -30");

    program.VoiceControl.Pan = {5, -5, 10, -10, 20, -20, 63, -63};
    ReceiveProgram(program);
    EXPECT_EQ(Sliders(*panel), program.VoiceControl.Pan);
    EXPECT_EQ(VS->FEditBuffer.VoiceControl.Pan, program.VoiceControl.Pan);
    // Covers both refreshes, as nothing has been taken since Forget: a received value must not be
    // sent back.
    EXPECT_EQ(TakeParameters(), TSentParameters());

    // Each step of a linked drag moves them all again.
    TAbHSlider& slider = *panel->Pan[0];
    const QPoint grip = slider.ButtonRect().center();
    QTest::mousePress(&slider, Qt::LeftButton, {}, grip);
    QTest::mouseMove(&slider, grip + QPoint(20, 0));
    const int32_t first = slider.Digit();
    QTest::mouseMove(&slider, grip + QPoint(40, 0));
    const int32_t second = slider.Digit();
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, grip + QPoint(40, 0));
    ASSERT_NE(first, second);
    TPans all;
    all.fill(second);
    EXPECT_EQ(Sliders(*panel), all);
    const TSentParameters sent = TakeParameters();
    // Two steps of eight. The count holds only if no other row already stands at the first step's
    // value, since such a row would send nothing. Row 0 is the one dragged and sends last in its
    // step, hence parameter 70 at indexes 7 and 15.
    ASSERT_EQ(sent.size(), 16u) << "eight parameters a step";
    EXPECT_EQ(sent[7], TSentParameter({70, SentValue(70, first)}));
    EXPECT_EQ(sent[15], TSentParameter({70, SentValue(70, second)}));
}

TEST_F(VoiceControlTest, UnisonEnablesTheDetuneDial) {
    TVoiceControlPanel* panel = OpenPanel();
    ASSERT_TRUE(panel);
    enum TAction { PressUpper, PressLower, RightPressUpper, DetuneUp, Received };
    struct Step {
        const char* what;
        TAction action;
        int32_t received;
        bool on;
        int digit; // the dial's
        const char* caption;
        int32_t field;
        bool sent;
    };
    // The steps run on one panel and build on each other, so their order matters. The field holds
    // 0 for off and otherwise the dial's digit, while the dial keeps its last digit when unison
    // goes off. After a received 5 and then a 0, the dial still shows 5, and switching on stores
    // and sends that 5.
    const Step steps[] = {
        {"unison on with the dial's 1", PressUpper, 0, true, 1, "Detune: 1", 1, true},
        {"detune up", DetuneUp, 0, true, 2, "Detune: 2", 2, true},
        {"a press on the upper half while on", PressUpper, 0, true, 2, "Detune: 2", 2, false},
        {"unison off", PressLower, 0, false, 2, "Detune: off", 0, true},
        {"a key on the disabled dial", DetuneUp, 0, false, 2, "Detune: off", 0, false},
        {"a right press", RightPressUpper, 0, false, 2, "Detune: off", 0, false},
        {"received detune 5", Received, 5, true, 5, "Detune: 5", 5, false},
        {"received 0: off, the dial keeps 5", Received, 0, false, 5, "Detune: off", 0, false},
        {"unison on with the 5 the dial shows", PressUpper, 0, true, 5, "Detune: 5", 5, true},
        {"received 7", Received, 7, true, 7, "Detune: 7", 7, false},
        {"detune at its end", DetuneUp, 0, true, 7, "Detune: 7", 7, false},
    };
    for (const Step& step : steps) {
        switch (step.action) {
        case PressUpper:
            PressUnison(*panel, true);
            break;
        case PressLower:
            PressUnison(*panel, false);
            break;
        case RightPressUpper:
            PressUnison(*panel, true, Qt::RightButton);
            break;
        case DetuneUp:
            // Also used while the dial is disabled, where it must change nothing, and at 7, the
            // dial's upper end, where there is no change left to send.
            Key(*panel->Detune, Qt::Key_Up);
            break;
        case Received:
            ReceiveParameter(UnisonDetune, SentValue(UnisonDetune, step.received));
            break;
        }
        EXPECT_EQ(panel->Unison->Checked(), step.on) << step.what;
        EXPECT_EQ(panel->Detune->isEnabled(), step.on) << step.what;
        EXPECT_EQ(panel->Detune->Digit(), step.digit) << step.what;
        EXPECT_EQ(panel->DetuneDisplay->text(), step.caption) << step.what;
        EXPECT_EQ(VS->FEditBuffer.VoiceControl.UnisonDetune, step.field) << step.what;
        // A sent value is the field itself, so switching off is expected as a 0. In the other
        // steps nothing may go out, not even a repeat of the present value.
        EXPECT_EQ(TakeParameters(),
                  step.sent ? TSentParameters({{UnisonDetune, SentValue(UnisonDetune, step.field)}})
                            : TSentParameters())
            << step.what;
    }
}

} // namespace
