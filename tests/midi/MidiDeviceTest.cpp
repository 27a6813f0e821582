// TMidiDevice: the assembly of what the driver delivers, the hand-over to the user-interface
// thread, opening and closing with their message boxes, and sending.

#include "midi/MidiDevice.h"
#include "LinkTestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

class TRecordingDevice : public TMidiDevice {
public:
    std::vector<TBytes> Received;
    QStringList Notices;
    bool OnOtherThread = false;

    void Notice(const QString& text) override { Notices << text; }

    void Receive(int length, const uint8_t* data) override {
        Received.emplace_back(data, data + length);
        // Compares with the thread the application object lives in, so that object must exist
        // before a message comes.
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            OnOtherThread = true;
    }
};

// Members are destroyed in reverse order, so a Device that is still open goes while Driver and
// Dialogs exist. Keep Device last.
class MidiDeviceTest : public ::testing::Test {
protected:
    TTestMidiDriver Driver;
    TScriptedDialogs Dialogs;
    std::unique_ptr<TRecordingDevice> Device = std::make_unique<TRecordingDevice>();

    void SetUp() override {
        Driver.AddInput("In");
        Driver.AddOutput("Out");
    }
    // ASSERT_TRUE leaves this helper, not the test that calls it: after a failed open the test
    // records the failure and runs on with closed ports.
    void OpenBoth() { ASSERT_TRUE(Device->Open(0, 0)); }
    // Runs the events posted to objects of the calling thread, so it must be called where the
    // device lives. Without it messages stay queued and Received stays empty.
    static void Pump() { QCoreApplication::sendPostedEvents(); }
};

// One thing the driver delivers: a short message, or system-exclusive data in pieces.
struct TInput {
    bool Short = false;
    TBytes Bytes;
    int Chunk = 0; // pieces of this size; 0: one piece
    int Lost = 0;  // messages the driver lost here (then nothing else)
};

TInput ShortMessage(uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0) {
    return {true, {status, data1, data2}, 0};
}
TInput Data(TBytes bytes, int chunk = 0) {
    return {false, std::move(bytes), chunk};
}
TInput LostMessages(int count) {
    return {false, {}, 0, count};
}
TBytes Slice(const TBytes& bytes, size_t from, size_t to) {
    return {bytes.begin() + from, bytes.begin() + to};
}

// Expected is in order of hand-over, not of first byte: a clock inside a dump comes out before it.
// An empty list means nothing may come out.
struct TAssemblyCase {
    const char* Name;
    std::vector<TInput> Inputs;
    std::vector<TBytes> Expected;
};

std::vector<TAssemblyCase> AssemblyCases() {
    const TBytes dump = Sysex(169);
    const TBytes bank = Sysex(16405);
    const TBytes huge = Sysex(70000);
    const TBytes cut = Slice(Sysex(300), 0, 256); // begins with F0, never ends
    return {
        {"program change as 3 bytes", {ShortMessage(0xC0, 0x05)}, {{0xC0, 0x05, 0x00}}},
        {"one-byte start as FA 00 00", {ShortMessage(0xFA)}, {{0xFA, 0x00, 0x00}}},
        {"169 bytes in one piece", {Data(dump)}, {dump}},
        {"16405 bytes in 64 pieces of 256 and one of 21", {Data(bank, 256)}, {bank}},
        // Real-time messages may stand inside system exclusive; nothing else may.
        {"a clock between pieces comes first and the message goes on",
         {Data(Slice(bank, 0, 256)), ShortMessage(0xF8), Data(Slice(bank, 256, 16405), 256)},
         {{0xF8, 0x00, 0x00}, bank}},
        {"clock and active sensing inside a dump",
         {Data(Slice(dump, 0, 60)), ShortMessage(0xF8), Data(Slice(dump, 60, 100)),
          ShortMessage(0xFE), ShortMessage(0xF8), Data(Slice(dump, 100, 169))},
         {{0xF8, 0, 0}, {0xFE, 0, 0}, {0xF8, 0, 0}, dump}},
        {"a note-on between pieces abandons the message before it",
         {Data(Slice(bank, 0, 256)), ShortMessage(0x90, 0x40, 0x7F),
          Data(Slice(bank, 256, 16405), 256)},
         {{0x90, 0x40, 0x7F}, Slice(bank, 256, 16405)}},
        {"70000 bytes are cut to the first 65536", {Data(huge, 256)}, {Slice(huge, 0, 65536)}},
        {"an empty piece completes nothing", {Data({})}, {}},
        {"an empty piece inside a message changes nothing",
         {Data(Slice(dump, 0, 100)), Data({}), Data(Slice(dump, 100, 169))},
         {dump}},
        {"a lone F7 is a message of one byte", {Data({0xF7})}, {{0xF7}}},
        {"two messages in one piece stay one",
         {Data({0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7})},
         {{0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7}}},
        {"data without F7 waits for it",
         {Data({0x01, 0x02}), Data({0x03, 0xF7})},
         {{0x01, 0x02, 0x03, 0xF7}}},
        // A message cut off before its F7 is not glued to the front of the next one.
        {"F0 begins a new message", {Data(cut), Data(dump)}, {dump}},
        {"data bytes without status before a dump", {Data({0x01, 0x02, 0x03}), Data(dump)}, {dump}},
        // The driver lost input inside a dump: the pieces before the loss are not handed over.
        {"a loss inside a dump abandons the pieces before it",
         {Data(Slice(dump, 0, 60)), LostMessages(2), Data(Slice(dump, 60, 169))},
         {Slice(dump, 60, 169)}},
        {"a loss between messages changes neither",
         {Data(dump), LostMessages(1), ShortMessage(0xFC)},
         {dump, {0xFC, 0, 0}}},
        {"messages keep their order",
         {ShortMessage(0xFA), Data(dump, 32), ShortMessage(0xB0, 0x63, 0x01), ShortMessage(0xFC)},
         {{0xFA, 0, 0}, dump, {0xB0, 0x63, 0x01}, {0xFC, 0, 0}}},
    };
}

TEST_F(MidiDeviceTest, AssemblesWhateverTheDriverDelivers) {
    for (const TAssemblyCase& c : AssemblyCases()) {
        SCOPED_TRACE(c.Name);
        Device = std::make_unique<TRecordingDevice>();
        OpenBoth();
        for (const TInput& input : c.Inputs) {
            if (input.Lost)
                ASSERT_TRUE(Driver.DeliverLost("In", input.Lost));
            else if (input.Short)
                ASSERT_TRUE(
                    Driver.DeliverShort("In", input.Bytes[0], input.Bytes[1], input.Bytes[2]));
            else
                ASSERT_TRUE(Driver.DeliverSysex("In", input.Bytes, input.Chunk));
        }
        EXPECT_TRUE(Device->Received.empty()) << "handed over before the queue was served";
        Pump();
        ASSERT_EQ(Device->Received.size(), c.Expected.size());
        for (size_t i = 0; i < c.Expected.size(); ++i)
            EXPECT_EQ(Device->Received[i], c.Expected[i]) << "message " << i;
    }
}

// Each message carries its number i in two data bytes, so a loss, a double or a change of order
// shows at its index. Every third is system exclusive, to mix both kinds.
TEST_F(MidiDeviceTest, MessagesFromTheDriversThreadArriveInOrderOnTheUserInterfaceThread) {
    OpenBoth();
    // Must not exceed 16384, or the number no longer fits in two 7-bit bytes. The last one, 1999,
    // travels as 79 and 15.
    constexpr int Count = 2000;
    std::atomic<bool> done{false};
    std::thread wire([this, &done] {
        for (int i = 0; i < Count; ++i) {
            if (i % 3 == 0) {
                // Forty bytes in pieces of 16 arrive as 16, 16 and 8, so the queue may be served
                // while a message is half assembled.
                TBytes message = Sysex(40);
                message[1] = uint8_t(i & 0x7F);
                message[2] = uint8_t(i >> 7);
                Driver.DeliverSysex("In", message, 16);
            } else {
                Driver.DeliverShort("In", 0xB0, uint8_t(i & 0x7F), uint8_t(i >> 7));
            }
        }
        done = true;
    });
    while (!done) { // served while the other thread still delivers
        Pump();
        std::this_thread::yield();
    }
    // Must come before the assertions: an ASSERT that left the test with wire still joinable would
    // end the program.
    wire.join();
    // Delivers what was queued after the loop's last Pump but before the loop saw done set.
    Pump();
    ASSERT_EQ(Device->Received.size(), size_t(Count));
    EXPECT_FALSE(Device->OnOtherThread);
    for (int i = 0; i < Count; ++i) {
        const TBytes& m = Device->Received[i];
        ASSERT_EQ(m.size(), i % 3 == 0 ? 40u : 3u) << i;
        // The shift binds tighter than the OR. For i = 300 the bytes are 44 and 2, and 44 | 2 << 7
        // gives 300.
        ASSERT_EQ(m[1] | m[2] << 7, i);
    }
}

// What the driver lost is counted with what the queue dropped, and told once per serving.
TEST_F(MidiDeviceTest, InputLostInTheDriverIsCountedAsDropped) {
    OpenBoth();
    ASSERT_TRUE(Driver.DeliverLost("In", 5));
    ASSERT_TRUE(Driver.DeliverLost("In", 7));
    EXPECT_EQ(Device->DroppedMessages(), 12);
    Pump();
    EXPECT_EQ(Device->Notices, QStringList{"RX: 12 messages dropped in all: the program could not "
                                           "keep up with the input"});
    Driver.DeliverShort("In", 0xFC);
    Pump();
    EXPECT_EQ(Device->Notices.size(), 1) << "told again without a new loss";
    ASSERT_TRUE(Driver.DeliverLost("In", 1));
    Pump();
    EXPECT_EQ(Device->Notices.value(1),
              "RX: 13 messages dropped in all: the program could not keep up with the input");
}

TEST_F(MidiDeviceTest, MessagesStillQueuedWhenTheInputClosesAreDropped) {
    OpenBoth();
    Driver.DeliverShort("In", 0xFA);
    Driver.DeliverSysex("In", Sysex(169));
    Device->CloseInput();
    Pump();
    EXPECT_TRUE(Device->Received.empty());

    // Reopened, it assembles afresh: a piece left over from before does not come back.
    ASSERT_TRUE(Device->OpenInput(0));
    // A lone F7 completes whatever the buffer holds, so a message of exactly one byte shows that
    // the buffer was empty after reopening.
    Driver.DeliverSysex("In", {0xF7});
    Pump();
    EXPECT_EQ(Device->Received, std::vector<TBytes>({{0xF7}}));
}

// Destruction alone must withdraw the queued hand-overs and close both ports, without a call of
// Close before it.
TEST_F(MidiDeviceTest, ADeviceDestroyedWithMessagesQueuedReceivesNothing) {
    OpenBoth();
    Driver.DeliverSysex("In", Sysex(16405), 256);
    Driver.DeliverShort("In", 0xFC);
    Device.reset();
    Pump(); // would run Receive on the freed device
    EXPECT_FALSE(Driver.IsInputOpen("In"));
    EXPECT_FALSE(Driver.IsOutputOpen("Out"));
}

// Lengths 1 to 3 go out as short messages, 4 bytes as system exclusive. Length 0 is refused and
// leaves no entry, so six calls make five.
TEST_F(MidiDeviceTest, SendsShortAndLongMessagesByLength) {
    OpenBoth();
    const uint8_t greeting[] = {0xF0, 0x01, 0x7E, 0xF7};
    const uint8_t change[] = {0xC0, 0x05};
    const uint8_t controller[] = {0xB0, 0x07, 0x64};
    const uint8_t start[] = {0xFA};
    EXPECT_FALSE(Device->Send(0, greeting));
    EXPECT_TRUE(Device->Send(2, change));
    EXPECT_TRUE(Device->Send(3, controller));
    EXPECT_TRUE(Device->Send(1, start));
    EXPECT_TRUE(Device->Send(4, greeting));
    EXPECT_TRUE(Device->SendShort(0xC0, 0x63, 0x00));
    EXPECT_EQ(Driver.SentHex(), QStringList({"C0 05", "B0 07 64", "FA", "F0 01 7E F7", "C0 63"}));
    ASSERT_EQ(Driver.Sent.size(), 5u);
    EXPECT_FALSE(Driver.Sent[2].Sysex);
    EXPECT_TRUE(Driver.Sent[3].Sysex);
}

// Covers both ways of being closed: not opened yet, and closed again while the input stays open.
// In the second state IsOpen is already false.
TEST_F(MidiDeviceTest, EverySendWhileTheOutputIsClosedFails) {
    const uint8_t greeting[] = {0xF0, 0x01, 0x7E, 0xF7};
    EXPECT_FALSE(Device->SendShort(0xC0, 1, 0));
    EXPECT_FALSE(Device->Send(4, greeting));
    OpenBoth();
    Device->CloseOutput();
    EXPECT_FALSE(Device->IsOpen());
    EXPECT_FALSE(Device->Send(2, greeting));
    EXPECT_TRUE(Driver.Sent.empty());
}

TEST_F(MidiDeviceTest, ASendToAVanishedPortFails) {
    OpenBoth();
    Driver.RemoveOutput("Out");
    EXPECT_FALSE(Device->SendShort(0xC0, 1, 0));
    const uint8_t greeting[] = {0xF0, 0x01, 0x7E, 0xF7};
    EXPECT_FALSE(Device->Send(4, greeting));
    EXPECT_TRUE(Dialogs.Messages.empty());
}

// The input's open time lies inside the output's, so a message that arrives can be answered.
// Exactly four events also show that the second Close reaches no port.
TEST_F(MidiDeviceTest, OpensTheOutputBeforeTheInputAndClosesInputFirst) {
    EXPECT_TRUE(Device->Open(0, 0));
    EXPECT_TRUE(Device->IsOpen());
    Device->Close();
    EXPECT_FALSE(Device->IsOpen());
    Device->Close(); // closing what is closed does nothing
    EXPECT_EQ(Driver.Events, QStringList({"open output Out", "open input In", "close input In",
                                          "close output Out"}));
}

TEST_F(MidiDeviceTest, OpeningAgainClosesEachPortFirst) {
    Driver.AddInput("In 2");
    Driver.AddOutput("Out 2");
    OpenBoth();
    Driver.Events.clear();
    // The ports are exchanged one after the other, not both closed first: the old input stays open
    // while the output changes.
    EXPECT_TRUE(Device->Open(1, 1));
    EXPECT_EQ(Driver.Events, QStringList({"close output Out", "open output Out 2", "close input In",
                                          "open input In 2"}));
}

struct TOpenCase {
    const char* Name;
    std::function<void(TTestMidiDriver&)> Script;
    std::vector<TMsgResult> Answers;
    bool Opens;
    QStringList Asked;
    QStringList Events;
};

TEST_F(MidiDeviceTest, PortsThatCannotBeOpenedAskRetryOrCancel) {
    // A failure armed without a count lasts for one attempt, so a single Retry succeeds; a count
    // of 2 needs two. Cancel at the input closes the output opened just before, so a failed Open
    // leaves no half-open pair.
    const std::vector<TOpenCase> cases = {
        {"output refused, Cancel: the input is not tried",
         [](TTestMidiDriver& d) { d.FailOutputOpen("Out", "The device is busy."); },
         {TMsgResult::Cancel},
         false,
         {"MIDI output port: The device is busy."},
         {"failed open output Out"}},
        {"output refused twice, Retry twice",
         [](TTestMidiDriver& d) { d.FailOutputOpen("Out", "The device is busy.", 2); },
         {TMsgResult::Retry, TMsgResult::Retry},
         true,
         {"MIDI output port: The device is busy.", "MIDI output port: The device is busy."},
         {"failed open output Out", "failed open output Out", "open output Out", "open input In"}},
        {"input refused, Cancel: the open output closes again",
         [](TTestMidiDriver& d) { d.FailInputOpen("In", "No driver."); },
         {TMsgResult::Cancel},
         false,
         {"MIDI input port: No driver."},
         {"open output Out", "failed open input In", "close output Out"}},
        {"input refused, Retry",
         [](TTestMidiDriver& d) { d.FailInputOpen("In", "No driver."); },
         {TMsgResult::Retry},
         true,
         {"MIDI input port: No driver."},
         {"open output Out", "failed open input In", "open input In"}},
        {"input opens but does not start: OK only",
         [](TTestMidiDriver& d) { d.FailInputStart("In", "No memory for the buffer."); },
         {TMsgResult::OK},
         false,
         {"MIDI input port: No memory for the buffer."},
         {"open output Out", "failed open input In", "close output Out"}},
    };
    for (const TOpenCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row has its own driver, dialogs and device, so armed failures and unused answers
        // cannot reach the next. The device comes last and is destroyed first, while the others
        // still exist.
        TTestMidiDriver driver;
        driver.AddInput("In");
        driver.AddOutput("Out");
        TScriptedDialogs dialogs;
        c.Script(driver);
        for (TMsgResult answer : c.Answers)
            dialogs.Answer(answer);
        TRecordingDevice device;
        EXPECT_EQ(device.Open(0, 0), c.Opens);
        EXPECT_EQ(device.IsOpen(), c.Opens);
        EXPECT_EQ(dialogs.Asked(), c.Asked);
        EXPECT_EQ(driver.Events, c.Events);
        // An answer left over would mean fewer boxes than the row expects.
        EXPECT_TRUE(dialogs.MessageAnswers.empty());
    }
}

TEST_F(MidiDeviceTest, TheBoxesHaveTheirButtonsAndIcons) {
    Driver.FailOutputOpen("Out", "busy");
    Dialogs.Answer(TMsgResult::Cancel);
    EXPECT_FALSE(Device->Open(0, 0));
    // The first Open used up the output's failure, so now the output opens and the trouble comes
    // from the input's start.
    Driver.FailInputStart("In", "no start");
    Dialogs.Answer(TMsgResult::OK);
    EXPECT_FALSE(Device->Open(0, 0));
    ASSERT_EQ(Dialogs.Messages.size(), 2u);
    EXPECT_EQ(Dialogs.Messages[0].Buttons, TMsgButtons::RetryCancel);
    EXPECT_EQ(Dialogs.Messages[0].Icon, TMsgIcon::Question);
    EXPECT_EQ(Dialogs.Messages[1].Buttons, TMsgButtons::OK);
    EXPECT_EQ(Dialogs.Messages[1].Icon, TMsgIcon::Stop);
}

// Open(1, 0) first closes and reopens Out, then closes In and fails on In 2. Cancel closes Out
// again, and the old pair is not restored.
TEST_F(MidiDeviceTest, AFailedOpenLeavesAPairThatWasOpenClosed) {
    Driver.AddInput("In 2");
    OpenBoth();
    Driver.FailInputOpen("In 2", "gone");
    Dialogs.Answer(TMsgResult::Cancel);
    EXPECT_FALSE(Device->Open(1, 0));
    EXPECT_FALSE(Driver.IsInputOpen("In"));
    EXPECT_FALSE(Driver.IsOutputOpen("Out"));
    EXPECT_FALSE(Device->IsOpen());
}

TEST_F(MidiDeviceTest, PortNumbersOutsideTheListsFailWithTheDriversText) {
    Dialogs.Answer(TMsgResult::Cancel);
    // -2, because -1 is a valid choice for the output: it stands for the first port. For the input
    // -1 is out of range.
    EXPECT_FALSE(Device->Open(0, -2));
    Dialogs.Answer(TMsgResult::Cancel);
    EXPECT_FALSE(Device->Open(-1, 0));
    EXPECT_EQ(Dialogs.Asked(),
              QStringList({"MIDI output port: There is no MIDI output port number -2.",
                           "MIDI input port: There is no MIDI input port number -1."}));
}

// As a mapper sends to the default device; no port of the program's own is made.
TEST_F(MidiDeviceTest, OutputMinusOneIsTheFirstOutputPort) {
    Driver.AddOutput("Second Out");
    ASSERT_TRUE(Device->Open(0, -1));
    EXPECT_EQ(Driver.Events.front(), "open output Out");
    EXPECT_TRUE(Device->SendShort(0xFA, 0, 0));
    EXPECT_EQ(Driver.Sent.at(0).Port, "Out");
    Device->Close();

    // The first port of the list as it is at the opening.
    Driver.RemoveOutput("Out");
    // front() below must be the coming opening, not the first event of the test.
    Driver.Events.clear();
    ASSERT_TRUE(Device->Open(0, -1));
    EXPECT_EQ(Driver.Events.front(), "open output Second Out");
}

} // namespace
