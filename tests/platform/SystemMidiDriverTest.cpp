// The machine's MIDI driver (our JACK client, or RtMidi on ALSA) over the machine's real MIDI
// system: two drivers in this process, one making virtual ports and the other connecting to them.
// Runs where there is an ALSA sequencer or a running JACK server (scripts/test starts one) and is
// skipped elsewhere.

#include "platform/SystemMidiDriver.h"
#include "tests/support/RealPorts.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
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

class SystemMidiDriverTest : public ::testing::Test {
protected:
    // Names unique to this process: CTest runs the cases side by side on one server.
    const QString FTag = QString::number(QCoreApplication::applicationPid());
    const QString FPeerName = "tamrix-test-peer-" + FTag;
    const QString FInName = "peer in " + FTag;
    const QString FOutName = "peer out " + FTag;
    std::unique_ptr<TMidiDriver> FPeer;
    std::unique_ptr<TMidiDriver> FDriver;

    void SetUp() override {
        FPeer = MakeSystemMidiDriver(FPeerName);
        TAMRIX_REQUIRE_MIDI_SYSTEM(*FPeer);
        FDriver = MakeSystemMidiDriver("tamrix-test-" + FTag);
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

TEST_F(SystemMidiDriverTest, MessagesToAPortOfAnotherProgramArriveWhole) {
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

TEST_F(SystemMidiDriverTest, AnInputPortReceivesFromAVirtualOutput) {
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
TEST_F(SystemMidiDriverTest, WhatFollowsAnUnfinishedSysexArrivesAsItWas) {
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

TEST_F(SystemMidiDriverTest, ASendToAVanishedPortFails) {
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

TEST_F(SystemMidiDriverTest, PortsThatDoNotExistFailToOpenWithAText) {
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

} // namespace
