#include "TestMidiDriver.h"

#include <algorithm>
#include <mutex>

// One port as the tests set it up. The record outlives removal and closing, because open port
// objects share it and read Present from it at each send.
struct TTestMidiDriver::TPort {
    QString Name;
    bool Input = false;
    bool Virtual = false;
    bool Present = true;
    bool Open = false;
    TMidiInputCallback Callback;

    // How many opens are still to fail: 2 fails twice and then lets the third through, 0 fails
    // none, and a negative count is not used up, so it fails until it is set again.
    int OpenFailures = 0;
    QString OpenFailureText;
    int StartFailures = 0;
    QString StartFailureText;
    QString SendFailureText;
};

// Shared with the open ports, which may outlive the driver in a careless test.
struct TTestMidiDriver::TState {
    std::mutex Lock; // held while input is delivered, so a port closes only between deliveries
    std::vector<std::shared_ptr<TPort>> Ports;
    // Null once the driver is destroyed; ports still open then go on working but record nothing.
    TTestMidiDriver* Driver = nullptr;

    void Event(const QString& what, const TPort& port) {
        if (!Driver)
            return;
        Driver->Events << what + (port.Input ? " input " : " output ") + port.Name;
        if (Driver->OnEvent)
            Driver->OnEvent(Driver->Events.back());
    }
};

namespace {

QString Gone(const TTestMidiDriver::TPort& port) {
    return QStringLiteral("The MIDI %1 port \"%2\" is no longer present.")
        .arg(port.Input ? "input" : "output", port.Name);
}

// Leaves zero and negative counts alone, which is what makes a negative count last.
void Consume(int& count) {
    if (count > 0)
        --count;
}

// What both kinds of open port hold. Closing marks the port closed (a virtual one also gone).
struct TOpened {
    std::shared_ptr<TTestMidiDriver::TState> State;
    std::shared_ptr<TTestMidiDriver::TPort> Port;

    TOpened(std::shared_ptr<TTestMidiDriver::TState> state,
            std::shared_ptr<TTestMidiDriver::TPort> port)
        : State(std::move(state)), Port(std::move(port)) {}
    // A copy would close the port a second time and log a second "close".
    TOpened(const TOpened&) = delete;
    TOpened& operator=(const TOpened&) = delete;

    // Taking the lock waits for a delivery in progress, so the callback is not cleared while it
    // runs. The guard ends with this body, before the State member is released, so the mutex still
    // exists when it is unlocked.
    ~TOpened() {
        std::lock_guard lock(State->Lock);
        Port->Open = false;
        Port->Callback = nullptr;
        if (Port->Virtual)
            Port->Present = false;
        State->Event("close", *Port);
    }
};

// Needs no methods of its own: input arrives through the callback in the port's record, and this
// object's lifetime is what keeps the port open.
class TTestInputPort : public TMidiInputPort {
public:
    TTestInputPort(std::shared_ptr<TTestMidiDriver::TState> state,
                   std::shared_ptr<TTestMidiDriver::TPort> port)
        : FOpened(std::move(state), std::move(port)) {}

private:
    TOpened FOpened;
};

class TTestOutputPort : public TMidiOutputPort {
public:
    TTestOutputPort(std::shared_ptr<TTestMidiDriver::TState> state,
                    std::shared_ptr<TTestMidiDriver::TPort> port)
        : FOpened(std::move(state), std::move(port)) {}

    TMidiStatus SendShort(uint8_t status, uint8_t data1, uint8_t data2) override {
        // The length decides how many of the three bytes are recorded: with a length of 2, data2
        // is left out. Zero is refused here, before the port is looked at.
        const int length = MidiShortLength(status);
        if (length == 0)
            return TMidiStatus::Failure(TMidiStatus::SendFailed,
                                        QStringLiteral("%1 does not begin a short MIDI message.")
                                            .arg(int(status), 2, 16, QLatin1Char('0')));
        const uint8_t bytes[3] = {status, data1, data2};
        return Log(false, bytes, length);
    }

    TMidiStatus SendSysex(const uint8_t* data, int length) override {
        if (length < 1)
            return TMidiStatus::Failure(TMidiStatus::SendFailed,
                                        QStringLiteral("There is nothing to send."));
        return Log(true, data, length);
    }

private:
    TOpened FOpened;

    // Common end of both sends. A port that has gone reports Lost even if a send failure is
    // scripted for it, and with LogSends off the send succeeds without being recorded.
    TMidiStatus Log(bool sysex, const uint8_t* data, int length) {
        const auto& port = *FOpened.Port;
        TTestMidiDriver::TState& state = *FOpened.State;
        std::lock_guard lock(state.Lock);
        if (!port.Present)
            return TMidiStatus::Failure(TMidiStatus::Lost, Gone(port));
        if (!port.SendFailureText.isEmpty())
            return TMidiStatus::Failure(TMidiStatus::SendFailed, port.SendFailureText);
        if (state.Driver && state.Driver->LogSends)
            state.Driver->Sent.push_back({port.Name, sysex, {data, data + length}});
        return {};
    }
};

} // namespace

TTestMidiDriver::TTestMidiDriver() : FState(std::make_shared<TState>()) {
    FState->Driver = this;
    InstallMidiDriver(this);
}

// The driver is uninstalled first, then detached from the state under the lock, so that a port
// outliving it no longer reaches its Events and Sent.
TTestMidiDriver::~TTestMidiDriver() {
    InstallMidiDriver(nullptr);
    std::lock_guard lock(FState->Lock);
    FState->Driver = nullptr;
}

void TTestMidiDriver::AddInput(const QString& name) {
    std::lock_guard lock(FState->Lock);
    auto port = std::make_shared<TPort>();
    port->Name = name;
    port->Input = true;
    FState->Ports.push_back(std::move(port));
}

void TTestMidiDriver::AddOutput(const QString& name) {
    std::lock_guard lock(FState->Lock);
    auto port = std::make_shared<TPort>();
    port->Name = name;
    FState->Ports.push_back(std::move(port));
}

// The caller holds the lock. Removed ports are skipped and the first match in order of adding
// wins, so of two present ports with one name the later is not reached. Virtual ports are found
// too.
std::shared_ptr<TTestMidiDriver::TPort> TTestMidiDriver::Find(bool input,
                                                              const QString& name) const {
    for (const auto& port : FState->Ports)
        if (port->Present && port->Input == input && port->Name == name)
            return port;
    return nullptr;
}

// Marks the record instead of erasing it. An input that is open stays with its owner, but
// deliveries to that name now return false, and closing it later is still logged.
void TTestMidiDriver::RemoveInput(const QString& name) {
    std::lock_guard lock(FState->Lock);
    if (auto port = Find(true, name))
        port->Present = false;
}

// An open output notices the removal at its next send, which fails as Lost. Adding the name again
// makes a new record and does not revive the old one.
void TTestMidiDriver::RemoveOutput(const QString& name) {
    std::lock_guard lock(FState->Lock);
    if (auto port = Find(false, name))
        port->Present = false;
}

void TTestMidiDriver::FailInputOpen(const QString& name, const QString& text, int times) {
    FailOpen(true, name, text, times);
}

void TTestMidiDriver::FailOutputOpen(const QString& name, const QString& text, int times) {
    FailOpen(false, name, text, times);
}

void TTestMidiDriver::FailOpen(bool input, const QString& name, const QString& text, int times) {
    std::lock_guard lock(FState->Lock);
    if (auto port = Find(input, name)) {
        port->OpenFailures = times;
        port->OpenFailureText = text;
    }
}

// Counts like the open failures but is looked at after them, so with one of each the first open
// fails as OpenFailed, the second as StartFailed and the third succeeds.
void TTestMidiDriver::FailInputStart(const QString& name, const QString& text, int times) {
    std::lock_guard lock(FState->Lock);
    if (auto port = Find(true, name)) {
        port->StartFailures = times;
        port->StartFailureText = text;
    }
}

// Lasts until it is set again; an empty text lifts it. Ports already open are affected at their
// next send.
void TTestMidiDriver::FailSends(const QString& name, const QString& text) {
    std::lock_guard lock(FState->Lock);
    if (auto port = Find(false, name))
        port->SendFailureText = text;
}

bool TTestMidiDriver::IsInputOpen(const QString& name) const {
    std::lock_guard lock(FState->Lock);
    const auto port = Find(true, name);
    return port && port->Open;
}

bool TTestMidiDriver::IsOutputOpen(const QString& name) const {
    std::lock_guard lock(FState->Lock);
    const auto port = Find(false, name);
    return port && port->Open;
}

// Returns false when no present, open input has the name. The callback gets three bytes whatever
// the status, unlike a sent message, which is recorded at its own length.
bool TTestMidiDriver::DeliverShort(const QString& name, uint8_t status, uint8_t data1,
                                   uint8_t data2) {
    std::lock_guard lock(FState->Lock);
    const auto port = Find(true, name);
    if (!port || !port->Open)
        return false;
    const uint8_t bytes[3] = {status, data1, data2};
    port->Callback(TMidiInputKind::Short, bytes, 3);
    return true;
}

bool TTestMidiDriver::DeliverSysex(const QString& name, const uint8_t* data, int length) {
    std::lock_guard lock(FState->Lock);
    const auto port = Find(true, name);
    if (!port || !port->Open)
        return false;
    port->Callback(TMidiInputKind::SysexData, data, length);
    return true;
}

bool TTestMidiDriver::DeliverLost(const QString& name, int count) {
    std::lock_guard lock(FState->Lock);
    const auto port = Find(true, name);
    if (!port || !port->Open)
        return false;
    port->Callback(TMidiInputKind::Lost, nullptr, count);
    return true;
}

bool TTestMidiDriver::DeliverSysex(const QString& name, const std::vector<uint8_t>& bytes,
                                   int chunkSize) {
    const int size = static_cast<int>(bytes.size());
    // No chunk size, or no data, means a single delivery. Otherwise 10 bytes in chunks of 4 arrive
    // as 4, 4 and 2.
    if (chunkSize <= 0 || size == 0)
        return DeliverSysex(name, bytes.data(), size);
    // The lock is taken anew for each chunk, so the port may close in between; the result is then
    // false although earlier chunks have arrived.
    for (int at = 0; at < size; at += chunkSize)
        if (!DeliverSysex(name, bytes.data() + at, std::min(chunkSize, size - at)))
            return false;
    return true;
}

QStringList TTestMidiDriver::SentHex() const {
    QStringList hex;
    for (const auto& sent : Sent) {
        // Wraps the bytes without copying them; each message becomes a line such as "90 3C 64".
        const QByteArray bytes(reinterpret_cast<const char*>(sent.Bytes.data()),
                               static_cast<qsizetype>(sent.Bytes.size()));
        hex << QString::fromLatin1(bytes.toHex(' ').toUpper());
    }
    return hex;
}

QString TTestMidiDriver::BackEnd() const {
    return QStringLiteral("test");
}

// The names are kept as well as returned, because OpenInput takes a position in this listing.
// Virtual ports are left out, so they have no position.
QStringList TTestMidiDriver::InputNames() {
    std::lock_guard lock(FState->Lock);
    FListedInputs.clear();
    for (const auto& port : FState->Ports)
        if (port->Present && port->Input && !port->Virtual)
            FListedInputs << port->Name;
    FInputsListed = true;
    return FListedInputs;
}

QStringList TTestMidiDriver::OutputNames() {
    std::lock_guard lock(FState->Lock);
    FListedOutputs.clear();
    for (const auto& port : FState->Ports)
        if (port->Present && !port->Input && !port->Virtual)
            FListedOutputs << port->Name;
    FOutputsListed = true;
    return FListedOutputs;
}

bool TTestMidiDriver::HasVirtualPorts() const {
    return VirtualPorts;
}

// The port at a position of the last listing (the present list when nothing was listed yet),
// or a stand-in that fails to open when the position is out of range or the port has gone.
std::shared_ptr<TTestMidiDriver::TPort> TTestMidiDriver::Present(bool input, int port) {
    // The listing functions take the lock themselves, so they must run before it is taken below.
    if (!(input ? FInputsListed : FOutputsListed))
        input ? InputNames() : OutputNames();
    const QStringList& listed = input ? FListedInputs : FListedOutputs;
    std::lock_guard lock(FState->Lock);
    if (port < 0 || port >= listed.size()) {
        auto missing = std::make_shared<TPort>();
        missing->Input = input;
        missing->Present = false;
        missing->OpenFailureText = QStringLiteral("There is no MIDI %1 port number %2.")
                                       .arg(input ? "input" : "output")
                                       .arg(port);
        return missing;
    }
    // The position is turned into a name and the name looked up afresh. With A and B listed and A
    // then removed, 1 still opens B and 0 fails as gone, until a new listing moves B to 0.
    if (auto found = Find(input, listed[port]))
        return found;
    auto gone = std::make_shared<TPort>();
    gone->Name = listed[port];
    gone->Input = input;
    gone->Present = false;
    gone->OpenFailureText = Gone(*gone);
    return gone;
}

// The order of the checks decides which failure is reported: gone, scripted open failure, already
// in use, scripted start failure. An open refused as in use therefore leaves the start failures
// uncounted.
TMidiOpened<TMidiInputPort> TTestMidiDriver::Open(const std::shared_ptr<TPort>& port,
                                                  TMidiInputCallback callback) {
    std::lock_guard lock(FState->Lock);
    // Runs with the lock held, as Event needs, and logs the failed attempt before returning a null
    // port with the reason.
    auto fail = [&](TMidiStatus::TKind kind, const QString& text) {
        FState->Event("failed open", *port);
        return TMidiOpened<TMidiInputPort>{nullptr, TMidiStatus::Failure(kind, text)};
    };
    if (!port->Present)
        return fail(TMidiStatus::OpenFailed, port->OpenFailureText);
    if (port->OpenFailures != 0) {
        Consume(port->OpenFailures);
        return fail(TMidiStatus::OpenFailed, port->OpenFailureText);
    }
    if (port->Open)
        return fail(
            TMidiStatus::OpenFailed,
            QStringLiteral("The MIDI input port \"%1\" is already in use.").arg(port->Name));
    if (port->StartFailures != 0) {
        Consume(port->StartFailures);
        return fail(TMidiStatus::StartFailed, port->StartFailureText);
    }
    // The record is marked open before the port object exists; from then on that object's
    // destructor is what resets it.
    port->Open = true;
    port->Callback = std::move(callback);
    FState->Event("open", *port);
    return {std::make_unique<TTestInputPort>(FState, port), {}};
}

// Same checks as for an input but without a start step, so a failure here is reported as
// OpenFailed.
TMidiOpened<TMidiOutputPort> TTestMidiDriver::Open(const std::shared_ptr<TPort>& port) {
    std::lock_guard lock(FState->Lock);
    auto fail = [&](const QString& text) {
        FState->Event("failed open", *port);
        return TMidiOpened<TMidiOutputPort>{nullptr,
                                            TMidiStatus::Failure(TMidiStatus::OpenFailed, text)};
    };
    if (!port->Present)
        return fail(port->OpenFailureText);
    if (port->OpenFailures != 0) {
        Consume(port->OpenFailures);
        return fail(port->OpenFailureText);
    }
    if (port->Open)
        return fail(
            QStringLiteral("The MIDI output port \"%1\" is already in use.").arg(port->Name));
    port->Open = true;
    FState->Event("open", *port);
    return {std::make_unique<TTestOutputPort>(FState, port), {}};
}

TMidiOpened<TMidiInputPort> TTestMidiDriver::OpenInput(int port, TMidiInputCallback callback) {
    // Present has released the lock by the time Open takes it.
    return Open(Present(true, port), std::move(callback));
}

TMidiOpened<TMidiOutputPort> TTestMidiDriver::OpenOutput(int port) {
    return Open(Present(false, port));
}

namespace {
const QString NoVirtualPorts = QStringLiteral("This MIDI driver cannot make ports of its own.");
}

// Makes a new record at each call, so two virtual ports may share a name without being "already in
// use". When virtual ports are off, the record stays out of the list and Open fails with the text
// set here.
TMidiOpened<TMidiInputPort> TTestMidiDriver::OpenVirtualInput(const QString& name,
                                                              TMidiInputCallback callback) {
    auto port = std::make_shared<TPort>();
    port->Name = name;
    port->Input = true;
    port->Virtual = true;
    if (!VirtualPorts) {
        port->Present = false;
        port->OpenFailureText = NoVirtualPorts;
    } else {
        // The port joins the list so that deliveries can find it by name. The guard ends with this
        // block, since Open locks again.
        std::lock_guard lock(FState->Lock);
        FState->Ports.push_back(port);
    }
    return Open(port, std::move(callback));
}

// Like the virtual input, with Input left false. Once closed the port counts as gone, and a later
// call makes another.
TMidiOpened<TMidiOutputPort> TTestMidiDriver::OpenVirtualOutput(const QString& name) {
    auto port = std::make_shared<TPort>();
    port->Name = name;
    port->Virtual = true;
    if (!VirtualPorts) {
        port->Present = false;
        port->OpenFailureText = NoVirtualPorts;
    } else {
        std::lock_guard lock(FState->Lock);
        FState->Ports.push_back(port);
    }
    return Open(port);
}
