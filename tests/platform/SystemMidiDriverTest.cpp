// The MIDI drivers over the machine's real MIDI system, one suite for every row of the driver
// table that is available here (RtMidi on ALSA, our JACK client): two drivers of the row in this
// process, one making virtual ports and the other connecting to them. A row is skipped where its
// MIDI system is not (scripts/test starts a JACK server). The cases that need no peer (positions
// that name no port, bytes that are no message) run over the test driver as well, so that it
// cannot drift from the real ones.

#include "platform/SystemMidiDriver.h"
#include "platform/TestMidiDriver.h"
#include "tests/support/RealPorts.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace std::chrono_literals;

// What a port received, filled on the driver's thread. The pieces of a system-exclusive message
// (a long one leaves in pieces) are joined into one item.
class TInbox {
public:
    struct TItem {
        TMidiInputKind Kind;
        std::vector<uint8_t> Bytes;
    };

    TMidiInputCallback Callback() {
        return [this](TMidiInputKind kind, const uint8_t* data, int length) {
            std::lock_guard lock(FLock);
            if (kind == TMidiInputKind::Lost)
                return; // no case here floods a port; what arrives is compared whole
            if (kind == TMidiInputKind::SysexData && length > 0 && data[0] != 0xF0 &&
                !FItems.empty() && FItems.back().Kind == kind && FItems.back().Bytes.back() != 0xF7)
                FItems.back().Bytes.insert(FItems.back().Bytes.end(), data, data + length);
            else
                FItems.push_back({kind, {data, data + length}});
            FArrived.notify_all();
        };
    }

    // The items once `count` have arrived, or what came within a generous limit that only
    // keeps a broken connection from hanging the run.
    std::vector<TItem> WaitFor(size_t count) {
        std::unique_lock lock(FLock);
        FArrived.wait_for(lock, 10s, [&] {
            return FItems.size() >= count && (FItems.back().Kind == TMidiInputKind::Short ||
                                              FItems.back().Bytes.back() == 0xF7);
        });
        return FItems;
    }

private:
    std::mutex FLock;
    std::condition_variable FArrived;
    std::vector<TItem> FItems;
};

std::vector<uint8_t> Sysex(int length) {
    std::vector<uint8_t> bytes(length);
    for (int i = 0; i < length; ++i)
        bytes[i] = uint8_t(i % 128);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

// A driver of one kind: a row of the driver table, or the test driver.
struct TDriverKind {
    const char* Name;
    std::function<bool()> AvailableHere;
    std::function<std::unique_ptr<TMidiDriver>(const QString& clientName)> Make;
};

void PrintTo(const TDriverKind& kind, std::ostream* out) {
    *out << kind.Name;
}

std::vector<TDriverKind> TableRows() {
    std::vector<TDriverKind> kinds;
    for (const TMidiDriverRow& row : MidiDriverRows())
        kinds.push_back({row.Name, row.AvailableHere, row.Make});
    return kinds;
}

std::vector<TDriverKind> TableRowsAndTheTestDriver() {
    std::vector<TDriverKind> kinds = TableRows();
    kinds.push_back({"Test", [] { return true; },
                     [](const QString&) { return std::make_unique<TTestMidiDriver>(); }});
    return kinds;
}

std::string KindName(const ::testing::TestParamInfo<TDriverKind>& info) {
    return info.param.Name;
}

// A driver of the kind under test, made by SetUp; the case is skipped where the kind's MIDI system
// is not (and fails where scripts/test has started one that no longer answers).
class TDriverOfAKind : public ::testing::TestWithParam<TDriverKind> {
protected:
    // Names unique to this process: CTest runs the cases side by side on one server.
    const QString FTag = QString::number(QCoreApplication::applicationPid());
    std::unique_ptr<TMidiDriver> FDriver;

    std::unique_ptr<TMidiDriver> Make(const QString& clientName) {
        if (!GetParam().AvailableHere())
            return nullptr;
        return GetParam().Make(clientName);
    }

    void SetUp() override {
        FDriver = Make("tamrix-test-" + FTag);
        if (!FDriver && GetParam().AvailableHere() &&
            qEnvironmentVariableIsSet("TAMRIX_MIDI_EXPECTED"))
            FAIL() << GetParam().Name << ": the MIDI system that scripts/test started is gone";
        if (!FDriver)
            GTEST_SKIP() << "no " << GetParam().Name << " here";
        TAMRIX_REQUIRE_MIDI_SYSTEM(*FDriver);
    }
};

class SystemMidiDriverTest : public TDriverOfAKind {
protected:
    const QString FInName = "peer in " + FTag;
    const QString FOutName = "peer out " + FTag;
    std::unique_ptr<TMidiDriver> FPeer;

    void SetUp() override {
        TDriverOfAKind::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        FPeer = Make("tamrix-test-peer-" + FTag);
        ASSERT_TRUE(FPeer);
        ASSERT_EQ(FDriver->BackEnd(), FPeer->BackEnd());
        ASSERT_TRUE(FDriver->HasVirtualPorts());
    }

    // Position of the peer's port in a list, by the end of its name.
    static int Find(const QStringList& names, const QString& port) {
        for (int i = 0; i < names.size(); ++i)
            if (names[i].contains(port))
                return i;
        return -1;
    }
};

TEST_P(SystemMidiDriverTest, MessagesToAPortOfAnotherProgramArriveWhole) {
    TInbox inbox;
    auto peerIn = FPeer->OpenVirtualInput(FInName, inbox.Callback());
    ASSERT_TRUE(peerIn.Port) << qPrintable(peerIn.Status.Text);
    const int at = Find(FDriver->OutputNames(), FInName);
    ASSERT_GE(at, 0);
    auto out = FDriver->OpenOutput(at);
    ASSERT_TRUE(out.Port) << qPrintable(out.Status.Text);

    const std::vector<uint8_t> dump = Sysex(169);
    const std::vector<uint8_t> bank = Sysex(16405);
    EXPECT_TRUE(out.Port->SendShort(0xC0, 0x05, 0x00).IsOk());
    EXPECT_TRUE(out.Port->SendShort(0xFA, 0x00, 0x00).IsOk());
    EXPECT_TRUE(out.Port->SendSysex(dump.data(), int(dump.size())).IsOk());
    EXPECT_TRUE(out.Port->SendShort(0xB0, 0x62, 0x0C).IsOk());
    EXPECT_TRUE(out.Port->SendSysex(bank.data(), int(bank.size())).IsOk());

    const auto items = inbox.WaitFor(5);
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].Kind, TMidiInputKind::Short);
    EXPECT_EQ(items[0].Bytes, (std::vector<uint8_t>{0xC0, 0x05, 0x00}));
    EXPECT_EQ(items[1].Bytes, (std::vector<uint8_t>{0xFA, 0x00, 0x00}));
    EXPECT_EQ(items[2].Kind, TMidiInputKind::SysexData);
    EXPECT_EQ(items[2].Bytes, dump);
    EXPECT_EQ(items[3].Bytes, (std::vector<uint8_t>{0xB0, 0x62, 0x0C}));
    EXPECT_EQ(items[4].Kind, TMidiInputKind::SysexData);
    EXPECT_EQ(items[4].Bytes, bank);
}

TEST_P(SystemMidiDriverTest, AnInputPortReceivesFromAVirtualOutput) {
    auto peerOut = FPeer->OpenVirtualOutput(FOutName);
    ASSERT_TRUE(peerOut.Port) << qPrintable(peerOut.Status.Text);
    const int at = Find(FDriver->InputNames(), FOutName);
    ASSERT_GE(at, 0);
    TInbox inbox;
    auto in = FDriver->OpenInput(at, inbox.Callback());
    ASSERT_TRUE(in.Port) << qPrintable(in.Status.Text);

    const std::vector<uint8_t> dump = Sysex(169);
    EXPECT_TRUE(peerOut.Port->SendSysex(dump.data(), int(dump.size())).IsOk());
    EXPECT_TRUE(peerOut.Port->SendShort(0xFC, 0, 0).IsOk());
    const auto items = inbox.WaitFor(2);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Bytes, dump);
    EXPECT_EQ(items[1].Bytes, (std::vector<uint8_t>{0xFC, 0x00, 0x00}));
}

// The back ends join what follows an unfinished system-exclusive message onto it; the driver hands
// it over as the pieces and short messages it was, so that a cut-off message cannot swallow the
// clock after it or the dump that follows.
TEST_P(SystemMidiDriverTest, WhatFollowsAnUnfinishedSysexArrivesAsItWas) {
    using TBytes = std::vector<uint8_t>;
    struct TSend {
        bool Short;
        TBytes Bytes;
    };
    struct TCase {
        const char* Name;
        std::vector<TSend> Sends;
        std::vector<TInbox::TItem> Expected;
    };
    const TBytes cut = {0xF0, 0x01, 0x02};
    const TBytes dump = Sysex(169);
    const std::vector<TCase> cases = {
        {"a clock after it",
         {{false, cut}, {true, {0xF8}}, {false, dump}},
         {{TMidiInputKind::SysexData, cut},
          {TMidiInputKind::Short, {0xF8, 0x00, 0x00}},
          {TMidiInputKind::SysexData, dump}}},
        {"a program change after it",
         {{false, cut}, {true, {0xC0, 0x05}}, {false, dump}},
         {{TMidiInputKind::SysexData, cut},
          {TMidiInputKind::Short, {0xC0, 0x05, 0x00}},
          {TMidiInputKind::SysexData, dump}}},
        {"the next message at once",
         {{false, cut}, {false, dump}},
         {{TMidiInputKind::SysexData, cut}, {TMidiInputKind::SysexData, dump}}},
    };
    auto peerOut = FPeer->OpenVirtualOutput(FOutName);
    ASSERT_TRUE(peerOut.Port) << qPrintable(peerOut.Status.Text);
    const int at = Find(FDriver->InputNames(), FOutName);
    ASSERT_GE(at, 0);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TInbox inbox;
        auto in = FDriver->OpenInput(at, inbox.Callback());
        ASSERT_TRUE(in.Port) << qPrintable(in.Status.Text);
        for (const TSend& send : c.Sends) {
            const TBytes& b = send.Bytes;
            const TMidiStatus sent = send.Short
                                         ? peerOut.Port->SendShort(b[0], b.size() > 1 ? b[1] : 0, 0)
                                         : peerOut.Port->SendSysex(b.data(), int(b.size()));
            EXPECT_TRUE(sent.IsOk()) << qPrintable(sent.Text);
        }
        const auto items = inbox.WaitFor(c.Expected.size());
        ASSERT_EQ(items.size(), c.Expected.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].Kind, c.Expected[i].Kind) << "item " << i;
            EXPECT_EQ(items[i].Bytes, c.Expected[i].Bytes) << "item " << i;
        }
    }
}

TEST_P(SystemMidiDriverTest, ASendToAVanishedPortFails) {
    auto peerIn = FPeer->OpenVirtualInput(FInName, [](TMidiInputKind, const uint8_t*, int) {});
    ASSERT_TRUE(peerIn.Port) << qPrintable(peerIn.Status.Text);
    const QStringList names = FDriver->OutputNames();
    const int at = Find(names, FInName);
    ASSERT_GE(at, 0);
    auto out = FDriver->OpenOutput(at);
    ASSERT_TRUE(out.Port) << qPrintable(out.Status.Text);
    EXPECT_TRUE(out.Port->SendShort(0xC0, 0x01, 0).IsOk());

    // The MIDI system tells of the vanished port a moment later; sends fail from then on.
    peerIn.Port.reset();
    TMidiStatus sent;
    for (auto until = std::chrono::steady_clock::now() + 5s;
         sent.IsOk() && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(10ms))
        sent = out.Port->SendShort(0xC0, 0x02, 0);
    EXPECT_EQ(sent.Kind, TMidiStatus::Lost);
    EXPECT_EQ(sent.Text, "The MIDI output port \"" + names[at] + "\" is no longer present.");
    const uint8_t greeting[] = {0xF0, 0x01, 0x7E, 0xF7};
    EXPECT_EQ(out.Port->SendSysex(greeting, 4).Kind, TMidiStatus::Lost);

    // Opening it again by its old position says it has gone.
    const auto again = FDriver->OpenOutput(at);
    EXPECT_FALSE(again.Port);
    EXPECT_EQ(again.Status.Kind, TMidiStatus::OpenFailed);
}

INSTANTIATE_TEST_SUITE_P(EveryDriver, SystemMidiDriverTest, ::testing::ValuesIn(TableRows()),
                         KindName);

// The half that needs no peer, also over the test driver.
using MidiDriverWithoutPeer = TDriverOfAKind;

TEST_P(MidiDriverWithoutPeer, PortsThatDoNotExistFailToOpenWithAText) {
    const int inputs = int(FDriver->InputNames().size());
    const int outputs = int(FDriver->OutputNames().size());
    for (int port : {-2, -1, inputs}) {
        const auto in = FDriver->OpenInput(port, [](TMidiInputKind, const uint8_t*, int) {});
        EXPECT_FALSE(in.Port);
        EXPECT_EQ(in.Status.Kind, TMidiStatus::OpenFailed);
        EXPECT_EQ(in.Status.Text, QString("There is no MIDI input port number %1.").arg(port));
    }
    for (int port : {-2, -1, outputs}) {
        const auto out = FDriver->OpenOutput(port);
        EXPECT_FALSE(out.Port);
        EXPECT_EQ(out.Status.Text, QString("There is no MIDI output port number %1.").arg(port));
    }
}

// A short message is as long as its status byte says; a byte that begins none, and an empty
// system-exclusive message, are refused with a text, whoever listens.
TEST_P(MidiDriverWithoutPeer, WhatIsNoMessageIsRefusedWithAText) {
    auto out = FDriver->OpenVirtualOutput("refusing " + FTag);
    ASSERT_TRUE(out.Port) << qPrintable(out.Status.Text);
    for (const uint8_t status : {0x00, 0x40, 0x7F}) {
        const TMidiStatus sent = out.Port->SendShort(status, 0, 0);
        EXPECT_EQ(sent.Kind, TMidiStatus::SendFailed);
        EXPECT_EQ(sent.Text,
                  QString::asprintf("%02x does not begin a short MIDI message.", status));
    }
    for (const uint8_t status : {0xF8, 0xC0, 0x90})
        EXPECT_TRUE(out.Port->SendShort(status, 0x01, 0x02).IsOk()) << int(status);
    const uint8_t none[] = {0xF0};
    const TMidiStatus empty = out.Port->SendSysex(none, 0);
    EXPECT_EQ(empty.Kind, TMidiStatus::SendFailed);
    EXPECT_EQ(empty.Text, "There is nothing to send.");
}

INSTANTIATE_TEST_SUITE_P(EveryDriver, MidiDriverWithoutPeer,
                         ::testing::ValuesIn(TableRowsAndTheTestDriver()), KindName);

} // namespace
