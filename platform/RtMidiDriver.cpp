#include "RtMidiDriver.h"

#include "MidiSplitter.h"

#include <QFile>

#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr int NoApi = RtMidi::UNSPECIFIED;
// Large enough for a whole bank dump where a back end returns system-exclusive data in buffers.
constexpr unsigned int InputBufferSize = 65536;
constexpr unsigned int InputBufferCount = 4;
// How often a send may look whether the peer's port is still there: RtMidi tells of no vanished
// port, and listing every port costs more than the send itself.
constexpr auto PeerCheckInterval = std::chrono::milliseconds(250);

// RtMidi reports a failure through its error callback once one is set (warnings included), and
// by throwing before that and for errors of the standard library.
class TErrors {
public:
    template <class TObject>
    void Attach(TObject& object) {
        object.setErrorCallback(&TErrors::Report, this);
    }

    // Runs RtMidi calls and returns what went wrong, empty when nothing did.
    template <class F>
    QString Attempt(F&& call) {
        try {
            call();
        } catch (const RtMidiError& error) {
            Report(error.getType(), error.getMessage(), this);
        } catch (const std::exception& error) {
            Report(RtMidiError::UNSPECIFIED, error.what(), this);
        }
        std::lock_guard lock(FLock);
        return std::exchange(FText, QString());
    }

private:
    std::mutex FLock; // a back end may report from its own thread
    QString FText;

    static void Report(RtMidiError::Type type, const std::string& text, void* self) {
        if (type == RtMidiError::DEBUG_WARNING)
            return;
        auto* errors = static_cast<TErrors*>(self);
        std::lock_guard lock(errors->FLock);
        if (errors->FText.isEmpty())
            errors->FText = QString::fromLocal8Bit(text.c_str()).trimmed();
    }
};

QString NoBackEnd() {
    return QStringLiteral("No MIDI system is available: there is no ALSA sequencer and no JACK "
                          "server is running.");
}

QString NoSuchPort(bool input, int port) {
    return QStringLiteral("There is no MIDI %1 port number %2.")
        .arg(input ? "input" : "output")
        .arg(port);
}

QString Gone(bool input, const QString& name) {
    return QStringLiteral("The MIDI %1 port \"%2\" is no longer present.")
        .arg(input ? "input" : "output", name);
}

template <class TObject>
QStringList PortNames(TObject& object, TErrors& errors) {
    QStringList names;
    errors.Attempt([&] {
        const unsigned int count = object.getPortCount();
        for (unsigned int i = 0; i < count; ++i)
            names << QString::fromStdString(object.getPortName(i));
    });
    return names;
}

class TRtInputPort : public TMidiInputPort {
public:
    TErrors Errors; // outlives In, which may report while it goes
    std::unique_ptr<RtMidiIn> In;

    explicit TRtInputPort(TMidiInputCallback callback)
        : FCallback(std::move(callback)),
          FSplitter([this](TMidiInputKind kind, const uint8_t* data, int length) {
              FCallback(kind, data, length);
          }) {}

    QString Create(int api, const QString& clientName) {
        const QString failure = Errors.Attempt(
            [&] { In = std::make_unique<RtMidiIn>(RtMidi::Api(api), clientName.toStdString()); });
        if (failure.isEmpty())
            Errors.Attach(*In);
        return failure;
    }

    ~TRtInputPort() override {
        {
            std::lock_guard lock(FLock);
            FClosed = true;
        }
        // Closing stops RtMidi's thread; the callback's lock and flag must still be there.
        Errors.Attempt([&] {
            if (In)
                In->closePort();
            In.reset();
        });
    }

    // Set before the port opens, so that nothing is queued inside RtMidi instead.
    QString Prepare() {
        return Errors.Attempt([&] {
            In->setBufferSize(InputBufferSize, InputBufferCount);
            In->ignoreTypes(false, false, false);
            In->setCallback(&TRtInputPort::Arrived, this);
        });
    }

private:
    std::mutex FLock; // held while the callback runs, so that closing waits for it
    bool FClosed = false;
    TMidiInputCallback FCallback;

    TMidiSplitter FSplitter;

    // On RtMidi's thread. The back ends join what follows a system-exclusive message cut off
    // before its F7 onto it; the splitter hands it over as it was on the line.
    static void Arrived(double, std::vector<unsigned char>* message, void* self) {
        auto* port = static_cast<TRtInputPort*>(self);
        if (!message || message->empty())
            return;
        std::lock_guard lock(port->FLock);
        if (port->FClosed)
            return;
        port->FSplitter.Feed(message->data(), static_cast<int>(message->size()));
    }
};

class TRtOutputPort : public TMidiOutputPort {
public:
    TErrors Errors; // outlives Out, which may report while it goes
    std::unique_ptr<RtMidiOut> Out;
    QString Peer; // the port of another program it is connected to; empty for a virtual port

    QString Create(int api, const QString& clientName) {
        const QString failure = Errors.Attempt(
            [&] { Out = std::make_unique<RtMidiOut>(RtMidi::Api(api), clientName.toStdString()); });
        if (failure.isEmpty())
            Errors.Attach(*Out);
        return failure;
    }

    ~TRtOutputPort() override {
        Errors.Attempt([&] {
            if (Out)
                Out->closePort(); // waits until what was sent has left
            Out.reset();
        });
    }

    TMidiStatus SendShort(uint8_t status, uint8_t data1, uint8_t data2) override {
        const int length = MidiShortLength(status);
        if (length == 0)
            return Failed(QStringLiteral("%1 does not begin a short MIDI message.")
                              .arg(int(status), 2, 16, QLatin1Char('0')));
        const unsigned char bytes[3] = {status, data1, data2};
        if (!PeerPresent())
            return TMidiStatus::Failure(TMidiStatus::Lost, Gone(false, Peer));
        return Sent(Errors.Attempt([&] { Out->sendMessage(bytes, length); }));
    }

    TMidiStatus SendSysex(const uint8_t* data, int length) override {
        if (length < 1)
            return Failed(QStringLiteral("There is nothing to send."));
        if (!PeerPresent())
            return TMidiStatus::Failure(TMidiStatus::Lost, Gone(false, Peer));
        return Sent(Errors.Attempt([&] { Out->sendMessage(data, length); }));
    }

private:
    static TMidiStatus Failed(const QString& text) {
        return TMidiStatus::Failure(TMidiStatus::SendFailed, text);
    }
    static TMidiStatus Sent(const QString& failure) {
        return failure.isEmpty() ? TMidiStatus{} : Failed(failure);
    }

    std::chrono::steady_clock::time_point FPeerChecked{};
    bool FPeerPresent = true;

    // Once gone, the peer stays gone for this port: RtMidi does not connect to it again.
    bool PeerPresent() {
        if (Peer.isEmpty() || !FPeerPresent)
            return FPeerPresent;
        const auto now = std::chrono::steady_clock::now();
        if (now - FPeerChecked >= PeerCheckInterval) {
            FPeerChecked = now;
            FPeerPresent = PortNames(*Out, Errors).contains(Peer);
        }
        return FPeerPresent;
    }
};

// Whether a back end can be used: it constructs, and lists its ports without complaint. JACK is
// left to our own client (JackMidiDriver.h).
bool Usable(RtMidi::Api api, const QString& clientName) {
    if (api == RtMidi::LINUX_ALSA && !QFile::exists(QStringLiteral("/dev/snd/seq")))
        return false; // spares the user ALSA's own complaint on stderr
    if (api == RtMidi::UNIX_JACK || api == RtMidi::RTMIDI_DUMMY)
        return false;
    TRtOutputPort probe;
    if (!probe.Create(api, clientName).isEmpty())
        return false;
    return probe.Errors.Attempt([&] { probe.Out->getPortCount(); }).isEmpty();
}

int ChooseApi(const QString& clientName) {
    std::vector<RtMidi::Api> apis;
    RtMidi::getCompiledApi(apis);
    for (RtMidi::Api api : apis)
        if (Usable(api, clientName))
            return api;
    return NoApi;
}

template <class TPort>
TMidiOpened<TPort> OpenFailed(const QString& text) {
    return {nullptr, TMidiStatus::Failure(TMidiStatus::OpenFailed, text)};
}

} // namespace

TRtMidiDriver::TRtMidiDriver(const QString& clientName)
    : FApi(ChooseApi(clientName)), FClientName(clientName) {}

TRtMidiDriver::~TRtMidiDriver() = default;

QString TRtMidiDriver::BackEnd() const {
    switch (FApi) {
    case NoApi:
        return {};
    case RtMidi::LINUX_ALSA:
        return QStringLiteral("ALSA");
    default:
        return QString::fromStdString(RtMidi::getApiDisplayName(RtMidi::Api(FApi)));
    }
}

QStringList TRtMidiDriver::InputNames() {
    FListedInputs.clear();
    FInputsListed = true;
    if (FApi == NoApi)
        return {};
    TRtInputPort lister(nullptr);
    if (lister.Create(FApi, FClientName).isEmpty())
        FListedInputs = PortNames(*lister.In, lister.Errors);
    return FListedInputs;
}

QStringList TRtMidiDriver::OutputNames() {
    FListedOutputs.clear();
    FOutputsListed = true;
    if (FApi == NoApi)
        return {};
    TRtOutputPort lister;
    if (lister.Create(FApi, FClientName).isEmpty())
        FListedOutputs = PortNames(*lister.Out, lister.Errors);
    return FListedOutputs;
}

bool TRtMidiDriver::HasVirtualPorts() const {
    return FApi == RtMidi::LINUX_ALSA || FApi == RtMidi::UNIX_JACK || FApi == RtMidi::MACOSX_CORE;
}

TMidiOpened<TMidiInputPort> TRtMidiDriver::OpenInput(int port, TMidiInputCallback callback) {
    if (FApi == NoApi)
        return OpenFailed<TMidiInputPort>(NoBackEnd());
    if (!FInputsListed)
        InputNames();
    if (port < 0 || port >= FListedInputs.size())
        return OpenFailed<TMidiInputPort>(NoSuchPort(true, port));
    const QString name = FListedInputs[port];

    auto opened = std::make_unique<TRtInputPort>(std::move(callback));
    QString failure = opened->Create(FApi, FClientName);
    if (!failure.isEmpty())
        return OpenFailed<TMidiInputPort>(failure);
    // The list may have changed since it was shown: open the port by its name.
    const qsizetype now = PortNames(*opened->In, opened->Errors).indexOf(name);
    if (now < 0)
        return OpenFailed<TMidiInputPort>(Gone(true, name));
    failure = opened->Prepare();
    if (failure.isEmpty())
        failure = opened->Errors.Attempt([&] { opened->In->openPort(unsigned(now), "in"); });
    if (!failure.isEmpty())
        return OpenFailed<TMidiInputPort>(failure);
    return {std::move(opened), {}};
}

TMidiOpened<TMidiOutputPort> TRtMidiDriver::OpenOutput(int port) {
    if (FApi == NoApi)
        return OpenFailed<TMidiOutputPort>(NoBackEnd());
    if (!FOutputsListed)
        OutputNames();
    if (port < 0 || port >= FListedOutputs.size())
        return OpenFailed<TMidiOutputPort>(NoSuchPort(false, port));
    const QString name = FListedOutputs[port];

    auto opened = std::make_unique<TRtOutputPort>();
    QString failure = opened->Create(FApi, FClientName);
    if (!failure.isEmpty())
        return OpenFailed<TMidiOutputPort>(failure);
    const qsizetype now = PortNames(*opened->Out, opened->Errors).indexOf(name);
    if (now < 0)
        return OpenFailed<TMidiOutputPort>(Gone(false, name));
    failure = opened->Errors.Attempt([&] { opened->Out->openPort(unsigned(now), "out"); });
    if (!failure.isEmpty())
        return OpenFailed<TMidiOutputPort>(failure);
    opened->Peer = name;
    return {std::move(opened), {}};
}

TMidiOpened<TMidiInputPort> TRtMidiDriver::OpenVirtualInput(const QString& name,
                                                            TMidiInputCallback callback) {
    if (FApi == NoApi)
        return OpenFailed<TMidiInputPort>(NoBackEnd());
    auto opened = std::make_unique<TRtInputPort>(std::move(callback));
    QString failure = opened->Create(FApi, FClientName);
    if (!failure.isEmpty())
        return OpenFailed<TMidiInputPort>(failure);
    failure = opened->Prepare();
    if (failure.isEmpty())
        failure = opened->Errors.Attempt([&] { opened->In->openVirtualPort(name.toStdString()); });
    if (!failure.isEmpty())
        return OpenFailed<TMidiInputPort>(failure);
    return {std::move(opened), {}};
}

TMidiOpened<TMidiOutputPort> TRtMidiDriver::OpenVirtualOutput(const QString& name) {
    if (FApi == NoApi)
        return OpenFailed<TMidiOutputPort>(NoBackEnd());
    auto opened = std::make_unique<TRtOutputPort>();
    QString failure = opened->Create(FApi, FClientName);
    if (!failure.isEmpty())
        return OpenFailed<TMidiOutputPort>(failure);
    failure = opened->Errors.Attempt([&] { opened->Out->openVirtualPort(name.toStdString()); });
    if (!failure.isEmpty())
        return OpenFailed<TMidiOutputPort>(failure);
    return {std::move(opened), {}};
}
