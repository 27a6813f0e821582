// What the three envelope editors share, row by row: a left press on a point hides the cursor and
// drags it, the release or any lost press gives the cursor back exactly once and sends nothing
// more, a right press or a press beside every point starts nothing; the loop and repeat lamps.

#include "EnvelopeFixture.h"

#include "controls/AbLED.h"
#include "controls/Palette.h"
#include "tests/support/WidgetTestSupport.h"

#include <QDialog>
#include <QGroupBox>
#include <QMdiSubWindow>
#include <QTest>

#include <functional>

namespace {

// One envelope editor with the numbers in which it differs from the others. Loop, Repeat and
// StepParameter are parameter numbers, not values: for the amplifier, dragging point 0 by (0, 3)
// must store 96 in parameter 24.
struct TEnvelopeRow {
    const char* Name;
    int Row;
    int16_t Loop;
    int16_t Repeat;
    // A step of point 0 from the initial program, and the field it changes to what.
    QPoint Step;
    int16_t StepParameter;
    int32_t StepValue;
};

const TEnvelopeRow Rows[] = {
    {"AmplifierEnvelope", TMainForm::AmplifierEnvelopeRow, 28, 29, {0, 3}, 24, 96},
    {"FilterEnvelope", TMainForm::FilterEnvelopeRow, 40, 41, {0, -3}, 35, 3},
    {"MixEnvelope", TMainForm::MixEnvelopeRow, 57, 58, {3, 0}, 47, 3},
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const TEnvelopeRow& row, std::ostream* out) {
    *out << row.Name;
}

// The result becomes part of the test's name, so each row's Name must be unique and made of
// letters, digits or underscores; a space would be rejected.
std::string RowName(const ::testing::TestParamInfo<TEnvelopeRow>& info) {
    return info.param.Name;
}

class EnvelopeEditor : public TEnvelopeTest, public ::testing::WithParamInterface<TEnvelopeRow> {
protected:
    const TEnvelopeRow& Row() const { return GetParam(); }
    TSentParameters StepSends() const { return {Sent(Row().StepParameter, Row().StepValue)}; }
    // The cursor of the test's own beneath the panel's, so that a second restore would show.
    void PushSentinelCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    // Qt keeps override cursors on a stack. With the wait cursor pushed first, a missing restore
    // leaves the blank one on top, one restore uncovers the wait cursor, and a second one empties
    // the stack. The helper then pops the wait cursor itself, so each call needs its own
    // PushSentinelCursor before the press.
    void ExpectCursorBackOnce() {
        const QCursor* cursor = QGuiApplication::overrideCursor();
        ASSERT_TRUE(cursor) << "the cursor was given back more than once";
        EXPECT_EQ(cursor->shape(), Qt::WaitCursor) << "the cursor is still hidden";
        QGuiApplication::restoreOverrideCursor();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    TAbLED* Lamp(const char* name) const { return FPanel->findChild<TAbLED*>(name); }
    // The assertion leaves only this helper when the lamp is missing; the calling test goes on and
    // fails at its next check.
    void Click(const char* lamp) {
        TAbLED* led = Lamp(lamp);
        ASSERT_TRUE(led) << lamp;
        const QPoint at(5, led->height() / 2);
        Play(*led, {{TMouseStep::Press, at}, {TMouseStep::Release, at}});
        Pump();
    }
    // The box's enabled state and the colour of its eight lamps have to change together, so both
    // are checked at once.
    void ExpectRepeatBox(bool enabled) {
        EXPECT_EQ(FPanel->RepeatBox->isEnabled(), enabled);
        for (int repeat = 0; repeat <= 7; ++repeat)
            EXPECT_EQ(Lamp(("Repeat" + std::to_string(repeat)).c_str())->FontColor(),
                      enabled ? clWhite : clDimmedText)
                << "repeat lamp " << repeat;
    }
    // The lamp that is lit, which may differ from the stored value: a stored loop of 7 shows as 0.
    std::optional<int32_t> LitLoop() const { return FPanel->Shown(Row().Loop); }
    std::optional<int32_t> LitRepeat() const { return FPanel->Shown(Row().Repeat); }
};

TEST_P(EnvelopeEditor, ALeftPressDragsWithTheCursorHiddenAndTheReleaseEndsIt) {
    ASSERT_TRUE(OpenOn(Row().Row, TVSProgram()));
    // Must come before the press, so that the panel's blank cursor lies on top of it.
    PushSentinelCursor();
    Press(Centre(0));
    EXPECT_TRUE(CursorHidden());
    EXPECT_EQ(FPanel->DraggedPoint(), 0);
    EXPECT_EQ(TakeParameters(), TSentParameters()) << "the press sends nothing";
    MoveBy(Row().Step);
    EXPECT_EQ(TakeParameters(), StepSends());
    // Centre(0) is worked out anew from the cell after the move, so the pointer must have followed
    // the point and not stayed where it was pressed.
    EXPECT_EQ(Pointer(), Centre(0)) << "the hidden cursor stays on the point";
    Release();
    EXPECT_EQ(TakeParameters(), TSentParameters()) << "the release sends nothing";
    EXPECT_EQ(FPanel->DraggedPoint(), -1);
    ExpectCursorBackOnce();
    // The mouse without its button moves nothing.
    const TVSProgram before = VS->FEditBuffer;
    QTest::mouseMove(&Image(), Centre(0) + QPoint(10, 10));
    Pump();
    EXPECT_EQ(TakeSent(), QStringList());
    EXPECT_EQ(VS->FEditBuffer.GetParameter(uint16_t(Row().StepParameter)),
              before.GetParameter(uint16_t(Row().StepParameter)));
}

TEST_P(EnvelopeEditor, ARightPressOrAPressBesideThePointsStartsNothing) {
    ASSERT_TRUE(OpenOn(Row().Row, TVSProgram()));
    // Kept to show that a press which starts no drag leaves the stacking of the points alone as
    // well.
    const std::vector<int> order = FPanel->DrawOrder();
    struct TCase {
        const char* Name;
        QPoint At;
        Qt::MouseButton Button;
    };
    const TCase cases[] = {
        {"right button on point 0", Centre(0), Qt::RightButton},
        {"left button on no cell", Cell(0) + QPoint(40, -30), Qt::LeftButton},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Press(c.At, c.Button);
        EXPECT_FALSE(CursorHidden());
        EXPECT_EQ(FPanel->DraggedPoint(), -1);
        // The cursor is not hidden here, so MoveBy does not read the pointer back and the two
        // steps add up like a plain mouse movement.
        MoveBy(Row().Step);
        MoveBy(Row().Step);
        Release(c.Button);
        EXPECT_EQ(TakeSent(), QStringList());
        EXPECT_EQ(FPanel->DrawOrder(), order);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

// Ways of losing a press while a point is dragged.
struct TLoss {
    // PanelGoes marks a loss that destroys the panel; FPanel must not be used after it.
    const char* Name;
    std::function<void(TEnvelopeTest& test, TEnvelopeEditor& panel)> Lose;
    bool PanelGoes = false;
};

// A suite of its own on top of EnvelopeEditor: it inherits the row and the cursor helpers, but the
// tests written for EnvelopeEditor are not run again for it.
class EnvelopeLoss : public EnvelopeEditor {
protected:
    static const std::vector<TLoss>& Losses() {
        static const std::vector<TLoss> losses = {
            {"another window activated",
             [](TEnvelopeTest&, TEnvelopeEditor&) {
                 // One window serves every row. It is hidden again at the end, so the next row can
                 // show and activate it afresh.
                 static QWidget other;
                 other.setGeometry(900, 700, 50, 50);
                 other.show();
                 Activate(other);
                 other.hide();
             }},
            {"a modal window",
             [](TEnvelopeTest&, TEnvelopeEditor& panel) {
                 auto* dialog = new QDialog(panel.window());
                 dialog->setAttribute(Qt::WA_DeleteOnClose);
                 // Modality has to be set before the dialog is shown. show() returns at once,
                 // unlike exec(), so the dialog can be closed from here, and closing also deletes
                 // it.
                 dialog->setModal(true);
                 dialog->show();
                 TPanelTest::Pump();
                 dialog->close();
             }},
            {"the panel hidden",
             [](TEnvelopeTest&, TEnvelopeEditor& panel) { panel.parentWidget()->hide(); }},
            {"the panel closed",
             [](TEnvelopeTest&, TEnvelopeEditor& panel) { panel.parentWidget()->close(); }, true},
            {"the grab taken",
             [](TEnvelopeTest&, TEnvelopeEditor& panel) {
                 auto* other = new QWidget(panel.window());
                 other->show();
                 // Taking the mouse grab ends the image's own hold on the mouse without hiding
                 // anything or changing the active window.
                 other->grabMouse();
                 TPanelTest::Pump();
                 other->releaseMouse();
                 delete other;
             }},
        };
        return losses;
    }
};

TEST_P(EnvelopeLoss, EndsTheDragAndGivesTheCursorBackOnce) {
    for (const TLoss& loss : Losses()) {
        SCOPED_TRACE(loss.Name);
        // Every loss gets a newly opened panel, since each round ends with the panel closed.
        ASSERT_TRUE(OpenOn(Row().Row, TVSProgram()));
        // An earlier loss may have left another window active, and the drag should begin in an
        // active main window.
        Activate(*Form);
        PushSentinelCursor();
        Press(Centre(0));
        MoveBy(Row().Step);
        EXPECT_EQ(TakeParameters(), StepSends());
        // Without a drag under way the loss would prove nothing, so the test stops here.
        ASSERT_TRUE(CursorHidden());
        // Where the mouse goes on, in the main window, which outlives the panel.
        const QPoint on = Image().mapTo(Form, Centre(0));
        loss.Lose(*this, *FPanel);
        Pump();
        // After "the panel closed" FPanel points to a deleted widget, so only the other losses may
        // ask it for its dragged point.
        if (!loss.PanelGoes) {
            EXPECT_EQ(FPanel->DraggedPoint(), -1);
        }
        ExpectCursorBackOnce();
        const TVSProgram before = VS->FEditBuffer;
        // The user still holds the button and lets go later. These events go to the main window,
        // and neither the moves nor the late release may change the field, send anything or touch
        // the cursor.
        QTest::mouseMove(Form, on + QPoint(7, 9));
        QTest::mouseMove(Form, on + QPoint(-5, -4));
        QTest::mouseRelease(Form, Qt::LeftButton, {}, on + QPoint(-5, -4));
        Pump();
        EXPECT_EQ(TakeSent(), QStringList()) << "nothing more is sent";
        EXPECT_EQ(VS->FEditBuffer.GetParameter(uint16_t(Row().StepParameter)),
                  before.GetParameter(uint16_t(Row().StepParameter)));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        if (!loss.PanelGoes)
            FPanel->parentWidget()->close();
        Pump();
        // The panel is gone by now, and OpenOn sets the pointer again in the next round.
        FPanel = nullptr;
    }
}

TEST_P(EnvelopeEditor, LoopAndRepeatLampsStoreAndSendTheirValues) {
    ASSERT_TRUE(OpenOn(Row().Row, TVSProgram()));
    EXPECT_EQ(LitLoop(), 0);
    EXPECT_EQ(LitRepeat(), 0);
    ExpectRepeatBox(false);

    Click("Repeat5");
    EXPECT_EQ(TakeSent(), QStringList()) << "the repeat box is disabled without a loop";
    EXPECT_EQ(LitRepeat(), 0);

    struct TCase {
        const char* Lamp;
        bool IsLoop;
        int Value;
        bool BoxEnabled;
    };
    // The cases run in sequence on one panel, so their order counts. Loop3 must come first,
    // because the repeat lamps take clicks only while a loop is on, and Repeat7 right before Loop0
    // leaves the 7 that the last check looks for.
    const TCase cases[] = {
        {"Loop3", true, 3, true},                               // "2 --> 3"
        {"Repeat5", false, 5, true}, {"Loop4", true, 4, true},  // "0 <--> 3"
        {"Repeat0", false, 0, true},                            // "Continuous"
        {"Loop2", true, 2, true},                               // "1 --> 3"
        {"Repeat7", false, 7, true}, {"Loop0", true, 0, false}, // "Off"
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Lamp);
        Click(c.Lamp);
        const int16_t parameter = c.IsLoop ? Row().Loop : Row().Repeat;
        EXPECT_EQ(*VS->FEditBuffer.Field(parameter), c.Value);
        EXPECT_EQ(TakeParameters(), TSentParameters({Sent(parameter, c.Value)}));
        EXPECT_EQ(c.IsLoop ? LitLoop() : LitRepeat(), c.Value);
        ExpectRepeatBox(c.BoxEnabled);
    }
    EXPECT_EQ(LitRepeat(), 7) << "the stored repeat count stays lit in the disabled box";
}

TEST_P(EnvelopeEditor, ReceivedLoopAndRepeatLightTheirLampsAndOutOfRangeValuesShowOffOrContinuous) {
    TVSProgram looping;
    *looping.Field(Row().Loop) = 5;
    *looping.Field(Row().Repeat) = 3;
    ASSERT_TRUE(OpenOn(Row().Row, looping));
    EXPECT_EQ(LitLoop(), 5);
    EXPECT_EQ(LitRepeat(), 3);
    ExpectRepeatBox(true);

    // Loop 0 arriving from outside must disable the repeat box just as a click on Loop0 does, but
    // without sending.
    ReceiveParameter(Row().Loop, 0);
    EXPECT_EQ(LitLoop(), 0);
    ExpectRepeatBox(false);
    EXPECT_EQ(TakeSent(), QStringList());

    // A dump carries the loop in three bits: 7 has no lamp, and loops all the same.
    TVSProgram seven;
    *seven.Field(Row().Loop) = 7;
    *seven.Field(Row().Repeat) = 2;
    ReceiveProgram(seven);
    // The stored 7 is kept although the lamp for 0 is lit. The repeat box goes by the stored
    // value, which is not 0, and so stays enabled.
    EXPECT_EQ(*VS->FEditBuffer.Field(Row().Loop), 7);
    EXPECT_EQ(LitLoop(), 0);
    ExpectRepeatBox(true);
    EXPECT_EQ(LitRepeat(), 2);
    EXPECT_EQ(TakeParameters(), TSentParameters());

    // Values beyond any lamp, as a program of other origin may hold them.
    *VS->FEditBuffer.Field(Row().Loop) = -1;
    *VS->FEditBuffer.Field(Row().Repeat) = 9;
    // The fields were written directly into the buffer, so the panel shows them only after this
    // broadcast.
    Form->BroadcastUpdateAll();
    EXPECT_EQ(LitLoop(), 0);
    EXPECT_EQ(LitRepeat(), 0);
    ExpectRepeatBox(true);
    // Showing a value that has no lamp must not write the lamp's 0 back into the program.
    EXPECT_EQ(*VS->FEditBuffer.Field(Row().Loop), -1);
    EXPECT_EQ(*VS->FEditBuffer.Field(Row().Repeat), 9);
    EXPECT_EQ(TakeSent(), QStringList());
}

// A lamp held down while the instrument sets its row, or disables the repeat box with a loop of 0,
// stores and sends nothing at its release, and its row shows the stored value. A received change
// of another parameter leaves the press to click as ever.
TEST_P(EnvelopeEditor, APressedLampGivesWayToAReceivedLoopOrRepeat) {
    struct TCase {
        const char* Name;
        const char* Lamp;
        std::function<void(TVSProgram& received)> Change; // the received field's new value
        bool WholeProgram;
        int16_t Received;
        int32_t Loop, Repeat; // stored and lit afterwards
        TSentParameters SentAtRelease;
    };
    const int16_t loop = Row().Loop, repeat = Row().Repeat;
    const TCase cases[] = {
        {"a loop of 0 disables the repeat box",
         "Repeat3",
         [&](TVSProgram& p) { *p.Field(loop) = 0; },
         false,
         loop,
         0,
         1,
         {}},
        {"a repeat count",
         "Repeat3",
         [&](TVSProgram& p) { *p.Field(repeat) = 6; },
         false,
         repeat,
         5,
         6,
         {}},
        {"the pressed lamp's own repeat count",
         "Repeat3",
         [&](TVSProgram& p) { *p.Field(repeat) = 3; },
         false,
         repeat,
         5,
         3,
         {}},
        {"a program",
         "Repeat3",
         [&](TVSProgram& p) {
             *p.Field(loop) = 2;
             *p.Field(repeat) = 4;
         },
         true,
         0,
         2,
         4,
         {}},
        {"a program without a loop",
         "Repeat3",
         [&](TVSProgram& p) { *p.Field(loop) = 0; },
         true,
         0,
         0,
         1,
         {}},
        {"a loop", "Loop3", [&](TVSProgram& p) { *p.Field(loop) = 0; }, false, loop, 0, 1, {}},
        {"another parameter",
         "Repeat3",
         [&](TVSProgram& p) { *p.Field(Row().StepParameter) = Row().StepValue; },
         false,
         Row().StepParameter,
         5,
         3,
         {Sent(repeat, 3)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TVSProgram stored;
        *stored.Field(loop) = 5;
        *stored.Field(repeat) = 1;
        ASSERT_TRUE(OpenOn(Row().Row, stored));
        TAbLED* lamp = Lamp(c.Lamp);
        ASSERT_TRUE(lamp);
        const QPoint at(5, lamp->height() / 2);
        Play(*lamp, {{TMouseStep::Press, at}});
        EXPECT_EQ(lamp->Checked(), true) << "a press lights its lamp at once";
        TVSProgram received = VS->FEditBuffer;
        c.Change(received);
        if (c.WholeProgram)
            ReceiveProgram(received);
        else
            ReceiveField(received, c.Received);
        Play(*lamp, {{TMouseStep::Release, at}});
        Pump();
        EXPECT_EQ(TakeParameters(), c.SentAtRelease);
        EXPECT_EQ(*VS->FEditBuffer.Field(loop), c.Loop);
        EXPECT_EQ(*VS->FEditBuffer.Field(repeat), c.Repeat);
        EXPECT_EQ(LitLoop(), c.Loop);
        EXPECT_EQ(LitRepeat(), c.Repeat);
        ExpectRepeatBox(c.Loop != 0);
        FPanel->parentWidget()->close();
        Pump();
        FPanel = nullptr;
    }
}

// Each of the four EnvelopeEditor tests runs once for every row, making twelve. The loss test
// below runs three times, going through all five losses each time.
INSTANTIATE_TEST_SUITE_P(EveryEnvelope, EnvelopeEditor, ::testing::ValuesIn(Rows), RowName);
INSTANTIATE_TEST_SUITE_P(EveryEnvelope, EnvelopeLoss, ::testing::ValuesIn(Rows), RowName);

} // namespace
