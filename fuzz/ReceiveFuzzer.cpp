// The MIDI receive path: bytes from the test MIDI driver, assembled by the device, handed to the
// user-interface thread and dispatched by the instrument object.
//
// The input is the byte stream the instrument sends. F0 starts a system-exclusive message that
// runs to its F7 (or the end of the input) and is delivered in pieces of one size (chosen by the
// input's length, as is the instrument's channel); another status byte is a short message with
// the two bytes after it, whatever they are; other bytes up to the next status byte come as a
// stray piece of system-exclusive data.
//
// After each delivery the edit buffer, the bank and the program number are what the message rules
// make of a message known to arrive whole: a single-program dump replaces the edit buffer, a
// whole-bank dump the bank (either only with nothing but data bytes inside), a program change sets
// the number (unless it is the echo of the one just sent in reply to a dump), controller 6 on the
// channel applies the parameter built up by 99, 98 and 38; anything else changes nothing and is
// announced as an unknown message. Where a stray piece may have left bytes in the assembly, a
// change must at least come with its announcement. Every input starts from the same state: the
// instrument object's model as at start, nothing in the assembly, no program change to echo.

#include "FuzzInput.h"
#include "midi/ProphetVS.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TestMidiDriver.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {

const QString In = QStringLiteral("VS In");
const QString Out = QStringLiteral("VS Out");

// The announcements of one delivery.
class TRecorder : public TProphetVSListener {
public:
    std::string Kinds; // one letter per announcement: M, P, B, S, C
    std::vector<uint8_t> Unknown;

    void BroadcastMidiMessage(int length, const uint8_t* data) override {
        Kinds += 'M';
        Unknown.assign(data, data + length);
    }
    void BroadcastProgramReceived() override { Kinds += 'P'; }
    void BroadcastBankReceived() override { Kinds += 'B'; }
    void BroadcastProgramSelected() override { Kinds += 'S'; }
    void BroadcastParameterChanged(int16_t, int16_t) override { Kinds += 'C'; }
};

struct TWorld {
    int Argc = 1;
    char Name[16] = "receive_fuzzer";
    char* Argv[2] = {Name, nullptr};
    QCoreApplication Application{Argc, Argv};
    TScriptedDialogs Dialogs; // a question nobody expects aborts the run
    TTestMidiDriver Driver;
    TRecorder Recorder;
    std::unique_ptr<TProphetVS> VS;
    uint8_t EchoStatus = 0, EchoProgram = 0; // the last program change the device sent

    TWorld() {
        Driver.AddInput(In);
        Driver.AddOutput(Out);
        Driver.LogSends = false;
        VS = std::make_unique<TProphetVS>();
        VS->SetListener(&Recorder);
        FUZZ_CHECK(VS->FDevice.Connect(0, 0), "the test ports open");
    }
};

// Built on the first input and never taken down: at exit Qt's own globals go first.
TWorld& World() {
    static TWorld* const world = new TWorld;
    return *world;
}

constexpr std::array<int, 8> PieceSizes = {256, 1, 2, 3, 7, 64, 169, 100000};
constexpr int SysexBufferSize = 65536;

struct TExpected {
    TVSProgram EditBuffer;
    TVSProgramBank Bank;
    uint8_t ProgramNumber = 99;
    int16_t Parameter = 0, Value = 0;        // the NRPN as far as it is built up
    uint8_t EchoStatus = 0, EchoProgram = 0; // the program change sent after the last dump
};

bool OnlyData(const std::vector<uint8_t>& m) {
    return std::all_of(m.begin() + 1, m.end() - 1, [](uint8_t byte) { return byte < 0x80; });
}

bool SameProgram(const TVSProgram& a, const TVSProgram& b) {
    return a.Name == b.Name && Packed(a) == Packed(b);
}

bool SameBank(const TVSProgramBank& a, const TVSProgramBank& b) {
    if (a.Name != b.Name)
        return false;
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        if (!SameProgram(a.Programs[p], b.Programs[p]))
            return false;
    return true;
}

// What a system-exclusive message that arrives whole does; the expected announcements.
std::string Sysex(const std::vector<uint8_t>& m, uint8_t channel, TExpected& e) {
    const std::size_t length = m.size();
    if (length == 169 && m[1] == 0x01 && m[2] == 0x0A && m[3] <= 99 && m[168] == 0xF7 &&
        OnlyData(m)) {
        e.EditBuffer.Unpack(m.data() + 4);
        e.ProgramNumber = m[3];
        e.EchoStatus = uint8_t(0xC0 | channel);
        e.EchoProgram = m[3];
        return "P";
    }
    if (length == 16405 && m[1] == 0x01 && m[2] == 0x0A && m[3] == 0x64 && OnlyData(m)) {
        e.Bank.Name = "Prophet VS program bank";
        e.Bank.Unpack(m.data() + 4);
        return "B";
    }
    return "M";
}

// What a short message does, on the instrument's channel. The echo of the program change sent
// after a dump is ignored while it comes soon enough: "S|M" takes either announcement.
std::string Short(const std::array<uint8_t, 3>& m, uint8_t channel, TExpected& e) {
    if ((m[0] & 0xF0) == 0xC0 && m[1] < 0x80) {
        if (e.EchoStatus != 0 && m[0] == e.EchoStatus && m[1] == e.EchoProgram) {
            e.EchoStatus = 0;
            return "S|M";
        }
        e.ProgramNumber = m[1];
        return "S";
    }
    if (m[0] == (0xB0 | channel) && m[1] < 0x80 && m[2] < 0x80) {
        switch (m[1]) {
        case 99:
            e.Parameter = int16_t((e.Parameter & 0x7F) | m[2] << 7);
            return "";
        case 98:
            e.Parameter = int16_t((e.Parameter & 0x3F80) | m[2]);
            return "";
        case 38:
            e.Value = int16_t((e.Value & 0x3F80) | m[2]);
            return "";
        case 6:
            e.Value = int16_t((e.Value & 0x7F) | m[2] << 7);
            e.EditBuffer.SetParameter(uint16_t(e.Parameter), uint16_t(e.Value));
            return "C";
        default:
            return "";
        }
    }
    return "M";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    TWorld& w = World();
    TProphetVS& vs = *w.VS;
    // A short message empties the assembly; the echo of the last input's program change is
    // taken out of the way.
    w.Driver.DeliverShort(In, 0xF4);
    QCoreApplication::sendPostedEvents();
    vs.FDevice.IsOwnEcho(w.EchoStatus, w.EchoProgram);
    vs.FEditBuffer = TVSProgram();
    vs.FBank = TVSProgramBank();
    vs.FProgramNumber = 99;
    const auto channel = uint8_t((size >> 3) & 0x0F);
    const int piece = PieceSizes[size % PieceSizes.size()];
    vs.FDevice.FRightChannel = channel;
    TProphetVS::ReceivedParameter = 0;
    TProphetVS::ReceivedValue = 0;
    TExpected e;
    bool clean = true; // the device's assembly is known to be empty

    for (std::size_t i = 0; i < size;) {
        w.Recorder.Kinds.clear();
        std::string expected;
        bool known = clean;
        std::vector<uint8_t> message;
        if (data[i] == 0xF0) {
            std::size_t end = i + 1;
            while (end < size && data[end] != 0xF7)
                ++end;
            end = std::min(end + 1, size);
            message.assign(data + i, data + end);
            for (std::size_t at = 0; at < message.size(); at += std::size_t(piece)) {
                const int n = int(std::min(message.size() - at, std::size_t(piece)));
                w.Driver.DeliverSysex(In, message.data() + at, n);
            }
            const bool complete = message.back() == 0xF7;
            // A second F0 may begin a piece, which a device may take as a new message.
            const bool single =
                std::find(message.begin() + 1, message.end(), 0xF0) == message.end();
            if (message.size() > std::size_t(SysexBufferSize))
                message.resize(SysexBufferSize); // handed over as far as it fits
            known = known && complete && single;
            if (known)
                expected = Sysex(message, channel, e);
            clean = complete;
            i = end;
        } else if (data[i] >= 0x80 && data[i] != 0xF7) {
            const std::array<uint8_t, 3> m = {data[i], i + 1 < size ? data[i + 1] : uint8_t(0),
                                              i + 2 < size ? data[i + 2] : uint8_t(0)};
            w.Driver.DeliverShort(In, m[0], m[1], m[2]);
            message.assign(m.begin(), m.end());
            expected = Short(m, channel, e);
            // A real-time message may come inside a system-exclusive one and leaves the assembly
            // as it was; any other empties it.
            clean = clean || m[0] < 0xF8;
            known = true;
            i += 3;
        } else {
            std::size_t end = i;
            while (end < size && (data[end] < 0x80 || data[end] == 0xF7) &&
                   !(end > i && data[end - 1] == 0xF7))
                ++end;
            w.Driver.DeliverSysex(In, data + i, int(end - i));
            known = false;
            clean = data[end - 1] == 0xF7;
            i = end;
        }
        QCoreApplication::sendPostedEvents();
        const std::string& kinds = w.Recorder.Kinds;

        if (expected == "S|M") {
            FUZZ_CHECK(kinds == "S" || kinds == "M", "an echo is taken or ignored");
            expected = kinds;
            if (kinds == "S")
                e.ProgramNumber = message[1];
        }
        if (known) {
            FUZZ_CHECK(kinds == expected, "the message is announced as its kind");
            if (expected == "M")
                FUZZ_CHECK(w.Recorder.Unknown == message, "an unknown message comes as it is");
            FUZZ_CHECK(SameProgram(vs.FEditBuffer, e.EditBuffer),
                       "the edit buffer is what the message rules make of it");
            FUZZ_CHECK(vs.FProgramNumber == e.ProgramNumber,
                       "the program number follows the rules");
            if (expected == "B")
                FUZZ_CHECK(SameBank(vs.FBank, e.Bank), "a bank dump is unpacked into the bank");
        } else {
            // The assembly may have held bytes: what was handed over is not known here, but a
            // change must come with its announcement. The model takes over what was announced.
            const auto announced = [&kinds](char kind) {
                return kinds.find(kind) != std::string::npos;
            };
            if (announced('P') || announced('C'))
                e.EditBuffer = vs.FEditBuffer;
            if (announced('P')) { // answered with a program change, whose echo is ignored
                e.EchoStatus = uint8_t(0xC0 | channel);
                e.EchoProgram = vs.FProgramNumber;
            }
            FUZZ_CHECK(SameProgram(vs.FEditBuffer, e.EditBuffer),
                       "the edit buffer changes only with its announcement");
            if (announced('P') || announced('S'))
                e.ProgramNumber = vs.FProgramNumber;
            FUZZ_CHECK(vs.FProgramNumber == e.ProgramNumber,
                       "the program number changes only with its announcement");
            if (announced('B'))
                e.Bank = vs.FBank; // the bank as a whole is compared at the end
            e.Parameter = TProphetVS::ReceivedParameter;
            e.Value = TProphetVS::ReceivedValue;
        }
    }
    FUZZ_CHECK(SameBank(vs.FBank, e.Bank), "the bank changes only by a whole-bank dump");
    w.EchoStatus = e.EchoStatus;
    w.EchoProgram = e.EchoProgram;
    return 0;
}
