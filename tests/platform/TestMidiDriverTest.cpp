// The test driver is what every MIDI test stands on: it must behave like a driver where the link
// relies on it (positions, failures, closing, the bytes on the wire).

#include "platform/TestMidiDriver.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The callback captures this, so the object has to stay at its address for as long as a port may
// still call it. The bytes are copied into Items, which lets a test look at them after the
// delivery has returned.
struct TReceived {
    std::vector<std::pair<TMidiInputKind, std::vector<uint8_t>>> Items;
    TMidiInputCallback Callback() {
        return [this](TMidiInputKind kind, const uint8_t* data, int length) {
            Items.push_back({kind, {data, data + length}});
        };
    }
};

// The first driver is destroyed at the inner brace before the second is built, so the two are
// never installed together and the last check is met by a fresh registration.
TEST(TestMidiDriver, InstallsItselfWhileItLives) {
    {
        TTestMidiDriver driver;
        EXPECT_EQ(&MidiDriver(), &driver);
    }
    TTestMidiDriver second;
    EXPECT_EQ(&MidiDriver(), &second);
}

TEST(TestMidiDriver, ShortMessagesGoOutWithTheLengthOfTheirStatus) {
    struct TCase {
        uint8_t Status;
        const char* Wire;
    };
    // Every send below passes both data bytes, 05 and 06, and the status alone decides how many go
    // out: C0 takes one and drops 06, F2 takes both, F6 and the real-time statuses take none.
    const TCase cases[] = {
        {0xC0, "C0 05"}, {0xD3, "D3 05"},    {0xB0, "B0 05 06"}, {0x90, "90 05 06"},
        {0xF1, "F1 05"}, {0xF2, "F2 05 06"}, {0xF3, "F3 05"},    {0xF6, "F6"},
        {0xF8, "F8"},    {0xFA, "FA"},       {0xFC, "FC"},       {0xFF, "FF"},
    };
    TTestMidiDriver driver;
    driver.AddOutput("Out");
    auto out = driver.OpenOutput(0);
    ASSERT_TRUE(out.Port);
    QStringList expected;
    for (const TCase& c : cases) {
        EXPECT_TRUE(out.Port->SendShort(c.Status, 0x05, 0x06).IsOk()) << int(c.Status);
        expected << c.Wire;
    }
    EXPECT_EQ(driver.SentHex(), expected);
    // Values below 0x80 are data bytes, and F0 and F7 frame a sysex, so none of them can start a
    // short message. The size check afterwards shows that a refused send adds nothing to Sent.
    for (uint8_t notStatus : {uint8_t(0x00), uint8_t(0x7F), uint8_t(0xF0), uint8_t(0xF7)})
        EXPECT_EQ(out.Port->SendShort(notStatus, 0, 0).Kind, TMidiStatus::SendFailed);
    EXPECT_EQ(driver.Sent.size(), std::size(cases));
}

TEST(TestMidiDriver, PortsAreOpenedByTheirPositionInTheLastListing) {
    TTestMidiDriver driver;
    driver.AddInput("A");
    driver.AddInput("B");
    ASSERT_EQ(driver.InputNames(), QStringList({"A", "B"}));
    // The removal comes after the listing on purpose. Positions still refer to {A, B}: 0 is the
    // missing A and gives an error with its name, and 1 still opens B although B is now the only
    // port.
    driver.RemoveInput("A");

    auto gone = driver.OpenInput(0, [](TMidiInputKind, const uint8_t*, int) {});
    EXPECT_FALSE(gone.Port);
    EXPECT_EQ(gone.Status.Kind, TMidiStatus::OpenFailed);
    EXPECT_EQ(gone.Status.Text, "The MIDI input port \"A\" is no longer present.");

    auto b = driver.OpenInput(1, [](TMidiInputKind, const uint8_t*, int) {});
    EXPECT_TRUE(b.Port);
    EXPECT_TRUE(driver.IsInputOpen("B"));
    // Asking for the names makes a new listing in which B has position 0. Position 1, which opened
    // B a moment ago, is therefore among the out-of-range values below.
    EXPECT_EQ(driver.InputNames(), QStringList({"B"}));

    for (int outOfRange : {-1, 1, 5}) {
        auto none = driver.OpenInput(outOfRange, [](TMidiInputKind, const uint8_t*, int) {});
        EXPECT_EQ(none.Status.Kind, TMidiStatus::OpenFailed) << outOfRange;
        EXPECT_FALSE(none.Status.Text.isEmpty());
    }
}

TEST(TestMidiDriver, ScriptedFailuresCountDownAndCarryTheirText) {
    TTestMidiDriver driver;
    driver.AddInput("In");
    driver.AddOutput("Out");
    // The count of 2 covers the next two opens, and the third succeeds. The fourth fails for
    // another reason: out still holds the port, so the driver gives its own text instead of the
    // scripted one.
    driver.FailOutputOpen("Out", "busy", 2);
    driver.FailInputStart("In", "no buffer");
    auto none = [](TMidiInputKind, const uint8_t*, int) {};

    EXPECT_EQ(driver.OpenOutput(0).Status.Text, "busy");
    EXPECT_EQ(driver.OpenOutput(0).Status.Text, "busy");
    auto out = driver.OpenOutput(0);
    EXPECT_TRUE(out.Port);
    EXPECT_EQ(driver.OpenOutput(0).Status.Text, "The MIDI output port \"Out\" is already in use.");

    // No count was given for this failure, and it is used up by one open: the next attempt on the
    // same input succeeds.
    auto failed = driver.OpenInput(0, none);
    EXPECT_EQ(failed.Status.Kind, TMidiStatus::StartFailed);
    EXPECT_EQ(failed.Status.Text, "no buffer");
    EXPECT_FALSE(driver.IsInputOpen("In"));
    // The result is a temporary, so its port is destroyed at the end of the statement. That is
    // where the last event, "close input In", comes from.
    EXPECT_TRUE(driver.OpenInput(0, none).Port); // and closed again at once

    driver.FailSends("Out", "cable pulled");
    const uint8_t greeting[] = {0xF0, 0x01, 0x7E, 0xF7};
    EXPECT_EQ(out.Port->SendSysex(greeting, 4).Text, "cable pulled");
    driver.FailSends("Out", "");
    EXPECT_TRUE(out.Port->SendSysex(greeting, 4).IsOk());
    // The greeting was sent twice but is listed once, because the send that failed with "cable
    // pulled" never reached the wire.
    EXPECT_EQ(driver.SentHex(), QStringList({"F0 01 7E F7"}));
    // The third "failed open output Out" is the refusal of a port already in use, so refusals are
    // logged like scripted failures. Sends leave no entry here, whether they fail or not.
    EXPECT_EQ(driver.Events,
              QStringList({"failed open output Out", "failed open output Out", "open output Out",
                           "failed open output Out", "failed open input In", "open input In",
                           "close input In"}));
}

TEST(TestMidiDriver, AVanishedPortReceivesNothingAndFailsEverySend) {
    TTestMidiDriver driver;
    driver.AddInput("VS");
    driver.AddOutput("VS");
    TReceived received;
    // Both ports are opened before the removal and held to the end, so the checks concern ports
    // that vanish while in use. A send then reports Lost, not the SendFailed of a bad status.
    auto in = driver.OpenInput(0, received.Callback());
    auto out = driver.OpenOutput(0);
    driver.RemoveInput("VS");
    driver.RemoveOutput("VS");

    EXPECT_FALSE(driver.DeliverShort("VS", 0xFA));
    EXPECT_TRUE(received.Items.empty());
    const TMidiStatus sent = out.Port->SendShort(0xC0, 5, 0);
    EXPECT_EQ(sent.Kind, TMidiStatus::Lost);
    EXPECT_EQ(sent.Text, "The MIDI output port \"VS\" is no longer present.");
    EXPECT_TRUE(driver.Sent.empty());
}

TEST(TestMidiDriver, DeliversInPiecesAndNothingAfterTheClose) {
    TTestMidiDriver driver;
    driver.AddInput("In");
    TReceived received;
    auto in = driver.OpenInput(0, received.Callback());
    // 600 bytes in pieces of 256 arrive as 256, 256 and 88, and the short message makes the fourth
    // item. Only the last piece ends with F7.
    std::vector<uint8_t> dump(600, 0x01);
    dump.front() = 0xF0;
    dump.back() = 0xF7;
    EXPECT_TRUE(driver.DeliverSysex("In", dump, 256));
    EXPECT_TRUE(driver.DeliverShort("In", 0xC0, 5));
    ASSERT_EQ(received.Items.size(), 4u);
    EXPECT_EQ(received.Items[0].second.size(), 256u);
    EXPECT_EQ(received.Items[2].second.size(), 88u);
    EXPECT_EQ(received.Items[2].second.back(), 0xF7);
    EXPECT_EQ(received.Items[3].first, TMidiInputKind::Short);
    // The callback gets three bytes even for a program change, which has one data byte on the
    // wire; the one not given arrives as 0.
    EXPECT_EQ(received.Items[3].second, (std::vector<uint8_t>{0xC0, 5, 0}));

    in.Port.reset();
    EXPECT_FALSE(driver.DeliverShort("In", 0xFA));
    EXPECT_EQ(received.Items.size(), 4u);
    EXPECT_EQ(driver.Events, QStringList({"open input In", "close input In"}));
}

// Closing from the main thread while another thread delivers: once the port object is gone,
// the callback has returned and is never entered again.
TEST(TestMidiDriver, ClosingWaitsForADeliveryInProgress) {
    TTestMidiDriver driver;
    driver.AddInput("In");
    std::atomic<bool> closed{false};
    std::atomic<int> lateCalls{0};
    std::atomic<int> calls{0};
    // closed is set only after the port has been destroyed, so a call that finds it true was
    // entered, or was still running, after the close, and counts as late.
    auto in = driver.OpenInput(0, [&](TMidiInputKind, const uint8_t*, int) {
        if (closed)
            ++lateCalls;
        ++calls;
    });
    std::atomic<bool> stop{false};
    std::thread wire([&] {
        while (!stop)
            driver.DeliverShort("In", 0xF8);
    });
    // Waiting for 100 calls makes sure that the other thread is in full delivery when the port is
    // closed; otherwise the close could come before the first call and prove nothing.
    while (calls < 100)
        std::this_thread::yield();
    in.Port.reset();
    closed = true;
    stop = true;
    // The thread uses the driver and the flags by reference, so it must end before they leave
    // scope. After the join lateCalls can no longer change.
    wire.join();
    EXPECT_EQ(lateCalls, 0);
}

TEST(TestMidiDriver, VirtualPortsWhereTheDriverHasThem) {
    TTestMidiDriver driver;
    TReceived received;
    {
        auto in = driver.OpenVirtualInput("Prophet VS", received.Callback());
        auto out = driver.OpenVirtualOutput("Tamrix Out");
        ASSERT_TRUE(in.Port);
        ASSERT_TRUE(out.Port);
        EXPECT_TRUE(driver.InputNames().isEmpty()); // a program does not list its own ports
        EXPECT_TRUE(driver.DeliverShort("Prophet VS", 0xFC));
        EXPECT_TRUE(out.Port->SendShort(0xFA, 0, 0).IsOk());
    }
    // Both ports closed at the brace above. What they delivered and sent stays in received and in
    // the driver, while a new delivery to the closed name is refused.
    EXPECT_EQ(received.Items.size(), 1u);
    EXPECT_EQ(driver.Sent.at(0).Port, "Tamrix Out");
    EXPECT_FALSE(driver.DeliverShort("Prophet VS", 0xFC));

    driver.VirtualPorts = false;
    EXPECT_FALSE(driver.HasVirtualPorts());
    const auto refused = driver.OpenVirtualOutput("Tamrix Out");
    EXPECT_FALSE(refused.Port);
    EXPECT_EQ(refused.Status.Kind, TMidiStatus::OpenFailed);
}

} // namespace
