/*
 * Builds the fixture around one instrument object and turns what the link does into text lines
 * that tests can compare. Reset wires a new instrument to its listener and settings and publishes
 * it through the global ProphetVS. Messages delivered through the test driver are followed by
 * Pump, so what the link posts is handled before the test looks at the results. Forget then gives
 * a test an empty record to start from.
 */
#include "LinkTestSupport.h"

#include <QCoreApplication>

#include <random>

void TTestSettings::StoreMidiDevices(int input, int output) {
    InDevice = input;
    OutDevice = output;
    ++Stored;
}

namespace {
QString ByteLine(const char* prefix, int length, const uint8_t* data) {
    QString line = QString::asprintf("%s: %05d:", prefix, length);
    for (int i = 0; i < length; ++i)
        line += QString::asprintf(" %02X", data[i]);
    return line;
}
// The casts through uint16_t prevent sign extension: -1 prints as FFFF, not FFFFFFFF.
QString ParameterLine(const char* prefix, int16_t parameter, int16_t value) {
    return QString::asprintf("%s: Parameter %04X = %04X", prefix, unsigned(uint16_t(parameter)),
                             unsigned(uint16_t(value)));
}
} // namespace

void TRecordingListener::BroadcastMidiMessage(int length, const uint8_t* data) {
    Lines << ByteLine("RX", length, data);
}

void TRecordingListener::BroadcastProgramReceived() {
    Lines << QString::asprintf("RX: VS program #%d", FInstrument.FProgramNumber);
    // The line is recorded first, so anything the hook causes is listed after it.
    if (OnProgramReceived)
        OnProgramReceived();
}

void TRecordingListener::BroadcastBankReceived() {
    Lines << "RX: Entire VS program bank";
}

void TRecordingListener::BroadcastProgramSelected() {
    Lines << QString::asprintf("RX: Program #%d selected", FInstrument.FProgramNumber);
}

void TRecordingListener::BroadcastParameterChanged(int16_t parameter, int16_t value) {
    Lines << ParameterLine("RX", parameter, value);
}

void TRecordingListener::LogTransmit(int length, const uint8_t* data) {
    Lines << ByteLine("TX", length, data);
}

void TRecordingListener::LogTransmitParameter(int16_t parameter, int16_t value) {
    Lines << ParameterLine("TX", parameter, value);
}

void TRecordingListener::LogNote(const QString& text) {
    Lines << text;
}

TVSProgram RandomProgram(unsigned seed) {
    std::mt19937 rng(seed);
    TVSProgram program;
    // The mask keeps 31 bits, so the int is never negative.
    program.Randomize([&rng] { return int(rng() & 0x7FFFFFFF); });
    std::string name = "R";
    // Writes the seed in base 26, lowest digit first, padded with A: 27 gives RBBAAAAA.
    for (unsigned n = seed; name.size() < 8; n /= 26)
        name += char('A' + n % 26);
    program.SetName(name);
    return program;
}

// The remainder keeps data bytes below 0x80, so none looks like a status byte: byte 19 is 133 %
// 128 = 5. The length must be at least 2.
TBytes Sysex(int length) {
    TBytes bytes(length);
    for (int i = 0; i < length; ++i)
        bytes[i] = uint8_t(i * 7 % 128);
    bytes.front() = 0xF0;
    bytes.back() = 0xF7;
    return bytes;
}

void TLinkTest::SetUp() {
    Driver.AddInput(In);
    Driver.AddOutput(Out);
    Reset();
}

void TLinkTest::Reset() {
    // The global is cleared before its object is destroyed; the old listener outlives the
    // instrument that used it.
    ProphetVS = nullptr;
    VS.reset(); // closes the ports of the one before
    VS = std::make_unique<TProphetVS>();
    Listener = std::make_unique<TRecordingListener>(*VS);
    VS->SetListener(Listener.get());
    VS->SetSettings(&Settings);
    TProphetVS::ReceivedParameter = 0;
    TProphetVS::ReceivedValue = 0;
    ProphetVS = VS.get();
    Forget();
}

void TLinkTest::TearDown() {
    ProphetVS = nullptr;
    VS.reset();
}

void TLinkTest::Connect() {
    ASSERT_TRUE(VS->FDevice.Connect(0, 0));
    Forget();
}

void TLinkTest::Deliver(const TBytes& bytes, int chunkSize) {
    ASSERT_TRUE(Driver.DeliverSysex(In, bytes, chunkSize));
    Pump();
}

void TLinkTest::DeliverShort(uint8_t status, uint8_t data1, uint8_t data2) {
    ASSERT_TRUE(Driver.DeliverShort(In, status, data1, data2));
    Pump();
}

void TLinkTest::Pump() {
    QCoreApplication::sendPostedEvents();
}

void TLinkTest::Forget() {
    Driver.Sent.clear();
    Driver.Events.clear();
    Listener->Lines.clear();
}
