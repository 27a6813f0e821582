// The arpeggiator panel beyond the contract: the rate dial's enabled state event by event, the
// nine lamp rows clicked and lit by value (also for fields that no lamp holds), the run lamp and
// the short messages that move it, and the rate caption from the field.

#include "tests/support/PanelFixture.h"

#include "controls/AbDial.h"
#include "controls/AbLED.h"
#include "controls/AbRockerSwitch.h"
#include "forms/CaptionLabel.h"
#include "forms/Centring.h"
#include "panels/Arpeggiator.h"

#include <QTest>

#include <climits>

namespace {

// Half of 0x4000. Received for parameter 86, the rate, it gives 50, well inside the dial's range.
constexpr int Middle = 0x2000;

// The lamps of each row by value, as their names say.
struct TRowLamps {
    // The number by which the edit buffer finds the field and the panel finds the row; it is also
    // the key in the map that Lit returns.
    int16_t Parameter;
    std::vector<const char*> Lamps; // the lamp of value 0 first
};
// A lamp's place in its row is the value it stands for, so the order matters: ScanUpDown is third
// and stores 2. The rate, 86, is missing because a dial sets it.
const std::vector<TRowLamps> LampRows = {
    {87, {"ModeNormal", "ModeAutoLatch", "ModeExtend"}},
    {88, {"ScanUp", "ScanDown", "ScanUpDown", "ScanAssign", "ScanReverse", "ScanRandom"}},
    {89, {"Octaves1", "Octaves2", "Octaves3", "Octaves4"}},
    {90, {"Repeats1", "Repeats2", "Repeats3", "Repeats4"}},
    {91, {"SplitOff", "SplitRight", "SplitLeft", "SplitDual"}},
    {92, {"VoicingMono", "VoicingPoly"}},
    {93, {"VelocityOff", "VelocityOn"}},
    {94, {"LayerOff", "LayerOn"}},
    {95, {"RestsOff", "RestsOn"}},
};

class ArpeggiatorPanelTest : public TPanelTest {
protected:
    TArpeggiatorPanel* Panel = nullptr;
    // The base class has to set up first, since Open needs what it prepares. If the assertion
    // fails here, GoogleTest does not run the test body.
    void SetUp() override {
        TPanelTest::SetUp();
        Panel = Open<TArpeggiatorPanel>(TMainForm::ArpeggiatorRow);
        ASSERT_TRUE(Panel);
    }
    // Finds a lamp by its object name. EXPECT is used because ASSERT can only stand in a function
    // that returns void.
    TAbLED& Lamp(const char* name) const {
        auto* lamp = Panel->findChild<TAbLED*>(name);
        EXPECT_TRUE(lamp) << name;
        return *lamp;
    }
    void Click(const char* name) const {
        QTest::mouseClick(&Lamp(name), Qt::LeftButton, {}, QPoint(5, 5));
    }
    // Which lamp of each row is lit, -1 for a dark row.
    std::map<int16_t, int> Lit() const {
        std::map<int16_t, int> lit;
        for (const TRowLamps& row : LampRows) {
            lit[row.Parameter] = -1;
            for (std::size_t v = 0; v < row.Lamps.size(); ++v)
                if (Lamp(row.Lamps[v]).Checked()) {
                    // The row must still be dark when a lit lamp is found. Without this check a
                    // second lit lamp would just replace the first in the map and go unnoticed.
                    EXPECT_EQ(lit[row.Parameter], -1) << "one lamp lit in row " << row.Parameter;
                    lit[row.Parameter] = int(v);
                }
        }
        return lit;
    }
    // Hands the bytes straight to the form, so a test can choose a length other than the three
    // bytes of ReceiveShort.
    void Broadcast(std::vector<uint8_t> bytes) {
        Form->BroadcastMidiMessage(int(bytes.size()), bytes.data());
    }
};

TEST_F(ArpeggiatorPanelTest, TheRateDialIsEnabledAsTheLastEventSays) {
    TVSProgram other = RandomPanelProgram(2);
    struct Step {
        const char* Event;
        std::function<void()> Act;
        bool Enabled;
        bool Running;
    };
    // The steps build on each other, so their order counts. A received rate or a Start enables the
    // dial; another parameter, a lamp click, a Stop or BroadcastUpdateAll disables it. A program
    // dump makes it follow the run lamp: enabled while running, disabled while stopped. Only Start
    // and Stop move the run lamp itself.
    const std::vector<Step> steps = {
        {"panel created", [] {}, false, false},
        {"a received rate", [&] { ReceiveParameter(86, Middle); }, true, false},
        {"a received cutoff", [&] { ReceiveParameter(12, Middle); }, false, false},
        {"a received rate", [&] { ReceiveParameter(86, Middle); }, true, false},
        {"a click on Up/Down", [&] { Click("ScanUpDown"); }, false, false},
        {"MIDI Start", [&] { ReceiveShort(0xFA); }, true, true},
        {"a received cutoff", [&] { ReceiveParameter(12, Middle); }, false, true},
        {"a program dump", [&] { ReceiveProgram(other); }, true, true},
        {"a received routing switch", [&] { ReceiveParameter(226, 0x3FC0); }, false, true},
        {"a program dump", [&] { ReceiveProgram(other); }, true, true},
        {"new, random or opened patch", [&] { Form->BroadcastUpdateAll(); }, false, true},
        {"a click on Poly", [&] { Click("VoicingPoly"); }, false, true},
        {"MIDI Start", [&] { ReceiveShort(0xFA); }, true, true},
        {"a click on Mono", [&] { Click("VoicingMono"); }, false, true},
        {"MIDI Stop", [&] { ReceiveShort(0xFC); }, false, false},
        {"a program dump", [&] { ReceiveProgram(other); }, false, false},
        {"a received rate", [&] { ReceiveParameter(86, Middle); }, true, false},
        {"MIDI Stop", [&] { ReceiveShort(0xFC); }, false, false},
    };
    for (const Step& step : steps) {
        step.Act();
        EXPECT_EQ(Panel->Rate->isEnabled(), step.Enabled) << step.Event;
        EXPECT_EQ(Panel->OnOff->Checked(), step.Running) << step.Event;
        // No event may leave this flag off, not even one that changes what the panel shows.
        EXPECT_TRUE(Panel->FSendChanges) << step.Event;
    }
}

TEST_F(ArpeggiatorPanelTest, TheRateDialTakesTheKeysOnlyWhileEnabled) {
    ReceiveParameter(86, Middle); // 50
    ASSERT_TRUE(Panel->Rate->isEnabled());
    Key(*Panel->Rate, Qt::Key_Up);
    EXPECT_EQ(VS->FEditBuffer.Arpeggiator.Rate, 51);
    // The expected value is asked of the edit buffer, so the test does not depend on how a rate of
    // 51 is scaled for sending.
    EXPECT_EQ(TakeParameters(), TSentParameters({{86, VS->FEditBuffer.GetParameter(86)}}));
    EXPECT_EQ(Panel->RateDisplay->Caption(), "Rate: 51");

    // News of a parameter other than the rate disables the dial.
    ReceiveParameter(13, Middle);
    ASSERT_FALSE(Panel->Rate->isEnabled());
    // Drops what was recorded so far, so the check below sees only what the key and the click
    // cause.
    Forget();
    Key(*Panel->Rate, Qt::Key_Up);
    QTest::mouseClick(Panel->Rate, Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_EQ(VS->FEditBuffer.Arpeggiator.Rate, 51);
    EXPECT_EQ(TakeParameters(), TSentParameters());
}

TEST_F(ArpeggiatorPanelTest, ALampClickStoresItsValueAndSendsItsParameterOnce) {
    for (const TRowLamps& row : LampRows)
        for (std::size_t value = 0; value < row.Lamps.size(); ++value) {
            SCOPED_TRACE(row.Lamps[value]);
            // From another value, with the dial enabled, so that the click's disabling shows.
            *VS->FEditBuffer.Field(row.Parameter) = int32_t((value + 1) % row.Lamps.size());
            // The field was written directly, so the panel has to be told before its lamps show
            // it. The received rate comes afterwards, because a change of another parameter can
            // disable the dial again.
            Panel->ParameterChanged(row.Parameter, int16_t(0xFFFF));
            ReceiveParameter(86, Middle);
            ASSERT_TRUE(Panel->Rate->isEnabled());
            // Taken before the click and changed in one row only, so the later comparison also
            // catches a click that disturbs another row.
            std::map<int16_t, int> expected = Lit();
            expected[row.Parameter] = int(value);
            Forget();
            Click(row.Lamps[value]);
            EXPECT_EQ(*VS->FEditBuffer.Field(row.Parameter), int32_t(value));
            // A list with a single entry: a second message, even an equal one, would fail.
            EXPECT_EQ(TakeParameters(),
                      TSentParameters({{row.Parameter,
                                        VS->FEditBuffer.GetParameter(uint16_t(row.Parameter))}}));
            EXPECT_EQ(Lit(), expected) << "its lamp alone in its row; the other rows as they were";
            EXPECT_FALSE(Panel->Rate->isEnabled());
        }
}

TEST_F(ArpeggiatorPanelTest, ARowIsLitByItsFieldAndDarkForAValueNoLampHolds) {
    for (const TRowLamps& row : LampRows) {
        const int count = int(row.Lamps.size());
        std::vector<std::pair<int32_t, int>> cases; // the field, and the lamp lit or -1
        for (int value = 0; value < count; ++value)
            cases.push_back({value, value});
        // The count is the first value past the row's last lamp. If only the low five bits of a
        // field were used, 32, 64, -32 and INT_MIN would light the first lamp and 33 the second;
        // the row has to stay dark for them.
        for (int32_t dark : {count, -1, 31, 32, 33, 64, INT_MAX, INT_MIN, -32})
            cases.push_back({dark, -1});
        cases.push_back({0, 0}); // and back
        for (const auto& [field, lit] : cases) {
            SCOPED_TRACE(testing::Message() << "parameter " << row.Parameter << " = " << field);
            *VS->FEditBuffer.Field(row.Parameter) = field;
            // Goes through the form, as a change from elsewhere would, and not directly to the
            // panel as in the click test.
            Form->BroadcastParameterChanged(row.Parameter, int16_t(0xFFFF));
            EXPECT_EQ(Lit()[row.Parameter], lit);
            // The row's own answer must agree with the lamps: no value at all when it is dark, and
            // not -1.
            EXPECT_EQ(Panel->Row(row.Parameter).Lit(),
                      lit < 0 ? std::nullopt : std::optional<int32_t>(lit));
            EXPECT_EQ(*VS->FEditBuffer.Field(row.Parameter), field) << "the field stays";
        }
    }
    // A received program (a factory program can hold a scan of 7) darkens the row alike.
    TVSProgram program = RandomPanelProgram(4);
    // The scan row ends at 5 and the mode row at 2, so 7 and 3 both lie past the last lamp.
    program.Arpeggiator.Scan = 7;
    program.Arpeggiator.Mode = 3;
    ReceiveProgram(program);
    // Receiving must keep the 7 as it is; otherwise the dark row below would not be tested with
    // the value meant.
    ASSERT_EQ(VS->FEditBuffer.Arpeggiator.Scan, 7);
    EXPECT_EQ(Lit()[88], -1);
    EXPECT_EQ(Lit()[87], -1);
    // Showing a received program must not send anything back.
    EXPECT_EQ(TakeParameters(), TSentParameters());
}

TEST_F(ArpeggiatorPanelTest, OnlyAThreeByteStartOrStopMovesTheRunLamp) {
    struct Case {
        const char* Name;
        bool Running; // before
        std::function<void()> Receive;
        bool After;
    };
    // The length and the first byte decide together. Whatever follows FA in a three-byte message
    // is ignored, as with 12 34, while one, two or four bytes beginning with FA or FC change
    // nothing. Cases that should have no effect are tried from the state that a wrong reaction
    // would alter, so that it would show.
    const std::vector<Case> cases = {
        {"FA 00 00", false, [&] { ReceiveShort(0xFA); }, true},
        {"FA 00 00 while running", true, [&] { ReceiveShort(0xFA); }, true},
        {"FA 12 34", false, [&] { ReceiveShort(0xFA, 0x12, 0x34); }, true},
        {"FC 00 00", true, [&] { ReceiveShort(0xFC); }, false},
        {"FC 00 00 while stopped", false, [&] { ReceiveShort(0xFC); }, false},
        {"FB 00 00 (Continue)", false, [&] { ReceiveShort(0xFB); }, false},
        {"FB 00 00 while running", true, [&] { ReceiveShort(0xFB); }, true},
        {"F8 00 00 (clock)", true, [&] { ReceiveShort(0xF8); }, true},
        {"F8 00 00 while stopped", false, [&] { ReceiveShort(0xF8); }, false},
        {"FF 00 00 (reset)", true, [&] { ReceiveShort(0xFF); }, true},
        {"90 3C 40 (a note)", true, [&] { ReceiveShort(0x90, 0x3C, 0x40); }, true},
        {"FA alone", false, [&] { Broadcast({0xFA}); }, false},
        {"FA 00", false,
         [&] {
             Broadcast({0xFA, 0x00});
         },
         false},
        {"FC alone", true, [&] { Broadcast({0xFC}); }, true},
        {"FC 00", true,
         [&] {
             Broadcast({0xFC, 0x00});
         },
         true},
        {"FA 00 00 00", false,
         [&] {
             Broadcast({0xFA, 0, 0, 0});
         },
         false},
        {"FC 00 00 00", true,
         [&] {
             Broadcast({0xFC, 0, 0, 0});
         },
         true},
        {"FA 01 02 F7 as a system-exclusive piece", false,
         [&] {
             // Four bytes that begin like a Start but arrive through the driver as
             // system-exclusive data. The assertion leaves only this lambda, so the lamp checks
             // after the call still run.
             ASSERT_TRUE(Driver.DeliverSysex(In, {0xFA, 0x01, 0x02, 0xF7}));
             Pump();
         },
         false},
    };
    for (const Case& c : cases) {
        // Puts the lamp and the dial into the starting state with a real Start or Stop, so no case
        // depends on the one before it.
        ReceiveShort(c.Running ? 0xFA : 0xFC);
        ASSERT_EQ(Panel->OnOff->Checked(), c.Running) << c.Name;
        c.Receive();
        EXPECT_EQ(Panel->OnOff->Checked(), c.After) << c.Name;
        // The dial was set along with the lamp by that Start or Stop, so it has to agree with the
        // lamp after each message.
        EXPECT_EQ(Panel->Rate->isEnabled(), c.After) << c.Name;
    }
    // Nothing was taken from the record during the loop, so this covers all the cases at once.
    EXPECT_EQ(TakeSent(), QStringList()) << "nothing is stored or sent";
}

TEST_F(ArpeggiatorPanelTest, TheRunLampStartsOffAtEveryOpening) {
    ReceiveShort(0xFA);
    ASSERT_TRUE(Panel->OnOff->Checked());
    // Closing may destroy the panel, so the old pointer is not used again before Open replaces it.
    Panel->parentWidget()->close();
    Pump();
    ReceiveShort(0xFA); // while closed: not remembered
    Panel = Open<TArpeggiatorPanel>(TMainForm::ArpeggiatorRow);
    ASSERT_TRUE(Panel);
    EXPECT_FALSE(Panel->OnOff->Checked());
    EXPECT_FALSE(Panel->Rate->isEnabled());
    EXPECT_FALSE(Panel->OnOff->isEnabled()) << "the user cannot set it";
    EXPECT_EQ(TakeSent(), QStringList());
}

TEST_F(ArpeggiatorPanelTest, TheRateCaptionShowsTheField) {
    // The position is worked out from the width of "Rate: ext", whatever the caption says at the
    // moment. It is the reference for every case below.
    const int left =
        CentredLeft(Panel->Rate->x(), Panel->Rate->width(),
                    QFontMetrics(Panel->RateDisplay->font()).horizontalAdvance("Rate: ext"));
    EXPECT_EQ(Panel->RateDisplay->x(), left) << "centred under the dial for its design text";
    EXPECT_EQ(Panel->RateDisplay->Caption(), "Rate: 70");
    struct Case {
        int32_t Field; // in a received program
        int Dial;
        const char* Caption;
    };
    // The dial stops at 99 while the caption shows the field itself, so 120 reads "Rate: 120" over
    // a dial at 99. The final 0 checks that both come back from beyond the range.
    for (const Case& c : std::vector<Case>{{0, 0, "Rate: ext"},
                                           {1, 1, "Rate: 1"},
                                           {99, 99, "Rate: 99"},
                                           {120, 99, "Rate: 120"},
                                           {127, 99, "Rate: 127"},
                                           {0, 0, "Rate: ext"}}) {
        // A copy of the current program, so that only the rate differs when it is received.
        TVSProgram program = VS->FEditBuffer;
        program.Arpeggiator.Rate = c.Field;
        ReceiveProgram(program);
        ASSERT_EQ(VS->FEditBuffer.Arpeggiator.Rate, c.Field);
        EXPECT_EQ(Panel->Rate->Digit(), c.Dial) << c.Field;
        EXPECT_EQ(Panel->RateDisplay->Caption(), c.Caption);
        EXPECT_EQ(Panel->RateDisplay->x(), left) << "it keeps its left edge";
    }
    // Beyond the dial: the first turn stores the dial's number.
    TVSProgram program = VS->FEditBuffer;
    program.Arpeggiator.Rate = 120;
    ReceiveProgram(program);
    // The program arrived while stopped, which leaves the dial disabled; the Start enables it so
    // that it takes the key.
    ReceiveShort(0xFA);
    Forget();
    Key(*Panel->Rate, Qt::Key_Down);
    // The step counts from the dial's 99 and not from the field's 120, so the result is 98 and not
    // 119.
    EXPECT_EQ(VS->FEditBuffer.Arpeggiator.Rate, 98);
    EXPECT_EQ(Panel->RateDisplay->Caption(), "Rate: 98");
    EXPECT_EQ(TakeParameters(), TSentParameters({{86, VS->FEditBuffer.GetParameter(86)}}));
}

TEST(ArpeggiatorRateCaption, ExtForTheExternalClock) {
    EXPECT_EQ(ArpeggiatorRateCaption(0), "Rate: ext");
    EXPECT_EQ(ArpeggiatorRateCaption(70), "Rate: 70");
    // A negative rate is written as a plain number; only 0 has a word of its own among these.
    EXPECT_EQ(ArpeggiatorRateCaption(-1), "Rate: -1");
}

} // namespace
