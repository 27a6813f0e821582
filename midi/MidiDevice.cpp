#include "MidiDevice.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

const QString TMidiDevice::VirtualOutputName = QStringLiteral("Tamrix Out");

namespace {

constexpr auto OutputCloseWait = std::chrono::milliseconds(10);

// One complete message on its way to the user-interface thread.
class TMessageEvent : public QEvent {
public:
    static QEvent::Type Kind() {
        static const auto kind = QEvent::Type(QEvent::registerEventType());
        return kind;
    }

    TMessageEvent(const uint8_t* data, int length) : QEvent(Kind()), Bytes(data, data + length) {}

    std::vector<uint8_t> Bytes;
};

} // namespace

class TMidiDevice::TQueue : public QObject {
public:
    explicit TQueue(TMidiDevice& device) : FDevice(device) {}

    bool event(QEvent* event) override {
        if (event->type() != TMessageEvent::Kind())
            return QObject::event(event);
        const std::vector<uint8_t>& bytes = static_cast<TMessageEvent*>(event)->Bytes;
        FDevice.Receive(static_cast<int>(bytes.size()), bytes.data());
        return true;
    }

private:
    TMidiDevice& FDevice;
};

TMidiDevice::TMidiDevice() : FQueue(std::make_unique<TQueue>(*this)) {
    TMessageEvent::Kind(); // registered here rather than on the driver's thread
}

TMidiDevice::~TMidiDevice() {
    Close();
}

bool TMidiDevice::Open(int inputPort, int outputPort) {
    if (OpenOutput(outputPort) && OpenInput(inputPort))
        return true;
    Close();
    return false;
}

bool TMidiDevice::OpenOutput(int port) {
    CloseOutput();
    TMidiDriver& driver = MidiDriver();
    for (;;) {
        TMidiOpened<TMidiOutputPort> opened;
        if (port == -1 && driver.HasVirtualPorts())
            opened = driver.OpenVirtualOutput(VirtualOutputName);
        else
            opened = driver.OpenOutput(port == -1 ? 0 : port);
        if (opened.Port) {
            FOutput = std::move(opened.Port);
            FOutputOpen = true;
            return true;
        }
        if (Dialogs().MessageBox(opened.Status.Text, "MIDI output port", TMsgButtons::RetryCancel,
                                 TMsgIcon::Question) != TMsgResult::Retry)
            return false;
    }
}

bool TMidiDevice::OpenInput(int port) {
    CloseInput();
    FSysexLength = 0;
    for (;;) {
        // Set before the port opens: the driver may deliver as soon as it is open.
        FInputOpen = true;
        TMidiOpened<TMidiInputPort> opened = MidiDriver().OpenInput(
            port, [this](TMidiInputKind kind, const uint8_t* data, int length) {
                MidiInCallback(kind, data, length);
            });
        if (opened.Port) {
            FInput = std::move(opened.Port);
            return true;
        }
        FInputOpen = false;
        if (opened.Status.Kind == TMidiStatus::StartFailed) {
            Dialogs().MessageBox(opened.Status.Text, "MIDI input port", TMsgButtons::OK,
                                 TMsgIcon::Stop);
            return false;
        }
        if (Dialogs().MessageBox(opened.Status.Text, "MIDI input port", TMsgButtons::RetryCancel,
                                 TMsgIcon::Question) != TMsgResult::Retry)
            return false;
    }
}

void TMidiDevice::Close() {
    CloseInput();
    CloseOutput();
}

void TMidiDevice::CloseInput() {
    if (!FInput)
        return;
    FInputOpen = false; // the callback ignores whatever still arrives
    FInput.reset();     // when this returns, the driver calls the callback no more
    QCoreApplication::removePostedEvents(FQueue.get(), TMessageEvent::Kind());
}

void TMidiDevice::CloseOutput() {
    if (!FOutputOpen)
        return;
    std::this_thread::sleep_for(OutputCloseWait);
    FOutputOpen = false;
    FOutput.reset();
}

bool TMidiDevice::IsOpen() const {
    return FInputOpen && FOutputOpen;
}

bool TMidiDevice::SendShort(uint8_t status, uint8_t data1, uint8_t data2) {
    if (!FOutputOpen)
        return false;
    return FOutput->SendShort(status, data1, data2).IsOk();
}

bool TMidiDevice::Send(int length, const uint8_t* data) {
    if (length <= 0 || !FOutputOpen)
        return false;
    if (length <= 3)
        return SendShort(data[0], length > 1 ? data[1] : 0, length > 2 ? data[2] : 0);
    return FOutput->SendSysex(data, length).IsOk();
}

void TMidiDevice::Receive(int, const uint8_t*) {}

void TMidiDevice::MidiInCallback(TMidiInputKind kind, const uint8_t* data, int length) {
    if (!FInputOpen)
        return;
    length = std::max(length, 0);
    if (kind == TMidiInputKind::Short) {
        FSysexLength = 0; // a system-exclusive message in progress is abandoned
        uint8_t message[3] = {};
        std::memcpy(message, data, std::min(length, 3));
        HandOver(3, message);
        return;
    }
    // F0 can only begin a message: a message left unfinished before it (a cut cable, a lost
    // piece) is dropped rather than glued to the front of this one.
    if (length >= 1 && data[0] == 0xF0)
        FSysexLength = 0;
    const bool complete = length >= 1 && data[length - 1] == 0xF7;
    const int copied = std::min(length, SysexBufferSize - FSysexLength);
    if (copied > 0)
        std::memcpy(FSysexBuffer.data() + FSysexLength, data, copied);
    FSysexLength += copied;
    if (complete) {
        HandOver(FSysexLength, FSysexBuffer.data());
        FSysexLength = 0;
    }
}

void TMidiDevice::HandOver(int length, const uint8_t* data) {
    QCoreApplication::postEvent(FQueue.get(), new TMessageEvent(data, length));
}
