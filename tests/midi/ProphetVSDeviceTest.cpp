// TProphetVSDevice: the greeting, the NRPN bytes, program changes, and the monitor lines of what
// was sent.

#include "LinkTestSupport.h"

namespace {

class ProphetVSDeviceTest : public TLinkTest {};

// The right channel forms the low nibble of each status byte in Wire; Line also names the row when
// it fails.
struct TNrpnCase {
    int16_t Parameter;
    int16_t Value;
    uint8_t RightChannel;
    uint8_t LeftChannel;
    QStringList Wire;
    QString Line;
};

// Parameter and value are each split into two 7-bit halves, low half first. 0x1234 = 0x2ABC on
// channel 15 gives 34 and 24, then 3C and 55, each with status BF. Controller 6 comes last because
// it is the one on which TProphetVS, when receiving, applies the value.
TEST_F(ProphetVSDeviceTest, AParameterChangeIsFourControllersOnTheRightChannel) {
    const std::vector<TNrpnCase> cases = {
        {12,
         16383,
         0,
         0,
         {"B0 62 0C", "B0 63 00", "B0 26 7F", "B0 06 7F"},
         "TX: Parameter 000C = 3FFF"},
        {226,
         0,
         0,
         0,
         {"B0 62 62", "B0 63 01", "B0 26 00", "B0 06 00"},
         "TX: Parameter 00E2 = 0000"},
        // Only the low 14 bits travel; the monitor shows the whole number.
        {12,
         0x4005,
         0,
         0,
         {"B0 62 0C", "B0 63 00", "B0 26 05", "B0 06 00"},
         "TX: Parameter 000C = 4005"},
        {-1,
         -1,
         0,
         0,
         {"B0 62 7F", "B0 63 7F", "B0 26 7F", "B0 06 7F"},
         "TX: Parameter FFFF = FFFF"},
        {0x1234,
         0x2ABC,
         15,
         0,
         {"BF 62 34", "BF 63 24", "BF 26 3C", "BF 06 55"},
         "TX: Parameter 1234 = 2ABC"},
        // The left channel changes no byte that is sent.
        {100,
         8192,
         3,
         9,
         {"B3 62 64", "B3 63 00", "B3 26 00", "B3 06 40"},
         "TX: Parameter 0064 = 2000"},
    };
    Connect();
    for (const TNrpnCase& c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        // Clears the record of the row before, so Sent and Lines hold this change alone.
        Forget();
        VS->FDevice.FRightChannel = c.RightChannel;
        VS->FDevice.FLeftChannel = c.LeftChannel;
        EXPECT_TRUE(VS->FDevice.SendNRPN(c.Parameter, c.Value));
        EXPECT_EQ(Driver.SentHex(), c.Wire);
        EXPECT_EQ(Listener->Lines, QStringList{c.Line}); // no byte lines for the four
    }
}

// The parameter's monitor line is written before its four controllers go out; a byte line only
// after its message has gone.
TEST_F(ProphetVSDeviceTest, TheParameterLineComesBeforeItsSendsAndByteLinesAfterTheirs) {
    // Notes how many messages the driver had taken at the moment of each line, which turns the
    // order of logging and sending into numbers.
    class TOrderListener : public TProphetVSListener {
    public:
        explicit TOrderListener(const TTestMidiDriver& driver) : FDriver(driver) {}
        std::vector<size_t> SentAtParameterLine;
        std::vector<size_t> SentAtByteLine;
        void LogTransmitParameter(int16_t, int16_t) override {
            SentAtParameterLine.push_back(FDriver.Sent.size());
        }
        void LogTransmit(int, const uint8_t*) override {
            SentAtByteLine.push_back(FDriver.Sent.size());
        }

    private:
        const TTestMidiDriver& FDriver;
    };
    Connect();
    TOrderListener order(Driver);
    VS->SetListener(&order);
    EXPECT_TRUE(VS->FDevice.SendNRPN(12, 100));
    EXPECT_TRUE(VS->FDevice.SendProgramChange(5));
    // order is a local object, so the fixture's listener must be back in place before it goes out
    // of scope.
    VS->SetListener(Listener.get());
    // 0: the parameter line came before the first controller. 5: the one byte line belongs to the
    // program change, after four controllers without a line of their own.
    EXPECT_EQ(order.SentAtParameterLine, std::vector<size_t>{0});
    EXPECT_EQ(order.SentAtByteLine, std::vector<size_t>{5});
}

// The line is written before the sending is tried, so a closed output does not suppress it.
TEST_F(ProphetVSDeviceTest, AParameterChangeWithTheOutputClosedIsLoggedButNotSent) {
    EXPECT_FALSE(VS->FDevice.SendNRPN(12, 100));
    EXPECT_EQ(Listener->Lines, QStringList{"TX: Parameter 000C = 0064"});
    EXPECT_TRUE(Driver.Sent.empty());
}

TEST_F(ProphetVSDeviceTest, OneFailedControllerDoesNotStopTheOthers) {
    Connect();
    Driver.FailSends(Out, "glitch");
    EXPECT_FALSE(VS->FDevice.SendNRPN(12, 100));
    Driver.FailSends(Out, "");
    EXPECT_TRUE(VS->FDevice.SendNRPN(13, 100));
    // The four are the controllers of parameter 13; the sends that failed left no entry in Sent.
    EXPECT_EQ(Driver.Sent.size(), 4u);
}

TEST_F(ProphetVSDeviceTest, AProgramChangeIsTwoBytesOnTheWireAndThreeInTheMonitor) {
    Connect();
    EXPECT_TRUE(VS->FDevice.SendProgramChange(99));
    VS->FDevice.FRightChannel = 15;
    EXPECT_TRUE(VS->FDevice.SendProgramChange(5));
    EXPECT_EQ(Driver.SentHex(), QStringList({"C0 63", "CF 05"}));
    EXPECT_EQ(Listener->Lines, QStringList({"TX: 00003: C0 63 00", "TX: 00003: CF 05 00"}));
}

// Unlike the parameter line, a byte line depends on the result of the send. Three causes of
// failure are tried: a closed output, length 0 and a driver that refuses.
TEST_F(ProphetVSDeviceTest, AFailedSendWritesNoLine) {
    const uint8_t request[] = {0xF0, 0x01, 0x00, 0x05, 0xF7};
    EXPECT_FALSE(VS->FDevice.SendProgramChange(5)); // output closed
    EXPECT_FALSE(VS->FDevice.Transmit(5, request));
    Connect();
    EXPECT_FALSE(VS->FDevice.Transmit(0, request));
    Driver.FailSends(Out, "glitch");
    EXPECT_FALSE(VS->FDevice.TransmitShort(0xFA, 0, 0));
    EXPECT_TRUE(Listener->Lines.isEmpty());
    Driver.FailSends(Out, "");
    EXPECT_TRUE(VS->FDevice.Transmit(5, request));
    EXPECT_EQ(Listener->Lines, QStringList{"TX: 00005: F0 01 00 05 F7"});
}

TEST_F(ProphetVSDeviceTest, ConnectGreetsTheInstrumentOnceThePortsAreOpen) {
    // Calls the device's Connect itself, because the fixture's Connect leaves the greeting out of
    // the records.
    ASSERT_TRUE(VS->FDevice.Connect(0, 0));
    EXPECT_TRUE(VS->FDevice.IsOpen());
    EXPECT_EQ(Driver.Events, QStringList({"open output VS Out", "open input VS In"}));
    EXPECT_EQ(Driver.SentHex(), QStringList{"F0 01 7E F7"});
    EXPECT_TRUE(Driver.Sent.at(0).Sysex);
    EXPECT_EQ(Listener->Lines, QStringList{"TX: 00004: F0 01 7E F7"});
}

TEST_F(ProphetVSDeviceTest, ConnectingAgainReopensAndGreetsAgainKeepingTheChannels) {
    Connect();
    VS->FDevice.FRightChannel = 4;
    VS->FDevice.FLeftChannel = 7;
    // The ports are open already, so each is closed and opened anew, and the greeting goes out a
    // second time.
    ASSERT_TRUE(VS->FDevice.Connect(0, 0));
    EXPECT_EQ(Driver.Events, QStringList({"close output VS Out", "open output VS Out",
                                          "close input VS In", "open input VS In"}));
    EXPECT_EQ(Driver.SentHex(), QStringList{"F0 01 7E F7"});
    EXPECT_EQ(VS->FDevice.FRightChannel, 4);
    EXPECT_EQ(VS->FDevice.FLeftChannel, 7);
}

TEST_F(ProphetVSDeviceTest, AGreetingThatCannotBeSentDoesNotFailTheConnection) {
    Driver.FailSends(Out, "glitch");
    // Connect's result speaks for the ports alone; the lost greeting shows here in the missing
    // monitor line.
    EXPECT_TRUE(VS->FDevice.Connect(0, 0));
    EXPECT_TRUE(VS->FDevice.IsOpen());
    EXPECT_TRUE(Listener->Lines.isEmpty());
}

// The second Connect has already reopened the output when the input is refused. Cancel closes it,
// and without both ports no greeting goes out.
TEST_F(ProphetVSDeviceTest, AConnectionThatFailsLeavesBothPortsClosed) {
    Connect();
    Driver.FailInputOpen(In, "gone");
    Dialogs.Answer(TMsgResult::Cancel);
    EXPECT_FALSE(VS->FDevice.Connect(0, 0));
    EXPECT_FALSE(Driver.IsInputOpen(In));
    EXPECT_FALSE(Driver.IsOutputOpen(Out));
    EXPECT_TRUE(Driver.Sent.empty());
}

TEST_F(ProphetVSDeviceTest, WithoutAListenerNothingIsLoggedAndSendsWorkAlike) {
    // A null listener is allowed. The fixture's own Listener object lives on, so its empty list
    // can still be checked.
    VS->SetListener(nullptr);
    Connect();
    EXPECT_TRUE(VS->FDevice.SendNRPN(12, 100));
    EXPECT_TRUE(VS->FDevice.SendProgramChange(3));
    EXPECT_EQ(Driver.Sent.size(), 5u);
    EXPECT_TRUE(Listener->Lines.isEmpty());
}

} // namespace
