#include "MidiDevice.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr auto OutputCloseWait = std::chrono::milliseconds(10);

// Asks the queue to be served on its thread.
class TWakeEvent : public QEvent {
public:
    static QEvent::Type Kind() {
        static const auto kind = QEvent::Type(QEvent::registerEventType());
        return kind;
    }
    TWakeEvent() : QEvent(Kind()) {}
};

bool IsRealTime(uint8_t status) {
    return status >= 0xF8;
}

} // namespace

// Filled by the driver's thread, emptied on the user-interface thread.
class TMidiDevice::TQueue : public QObject {
public:
    explicit TQueue(TMidiDevice& device) : FDevice(device) {}

    // A copy of the message, or a count more of the dropped ones when the queue is full.
    void Push(const uint8_t* data, int length) {
        std::lock_guard lock(FLock);
        if (FBytes + length > QueueBound) {
            ++FDropped;
            return;
        }
        FMessages.emplace_back(data, data + length);
        FBytes += length;
        WakeLocked();
    }

    void Clear() {
        std::lock_guard lock(FLock);
        FMessages.clear();
        FBytes = 0;
    }

    // Input that the driver lost before it reached the queue: counted as the queue's own.
    void CountLost(int count) {
        std::lock_guard lock(FLock);
        FDropped += count;
        WakeLocked();
    }

    int Dropped() const { return FDropped; }

    bool event(QEvent* event) override {
        if (event->type() != TWakeEvent::Kind())
            return QObject::event(event);
        {
            std::lock_guard lock(FLock);
            FWakePending = false;
        }
        // Receive may run a nested event loop that serves the queue too; the order holds, since
        // each message is taken off before it is given.
        for (;;) {
            std::vector<uint8_t> message;
            {
                std::lock_guard lock(FLock);
                if (FMessages.empty())
                    break;
                message = std::move(FMessages.front());
                FMessages.pop_front();
                FBytes -= static_cast<int>(message.size());
            }
            FDevice.Receive(static_cast<int>(message.size()), message.data());
        }
        if (const int dropped = FDropped; dropped != FDroppedShown) {
            FDroppedShown = dropped;
            FDevice.Notice(QStringLiteral("RX: %1 messages dropped in all: the program could "
                                          "not keep up with the input")
                               .arg(dropped));
        }
        return true;
    }

private:
    TMidiDevice& FDevice;
    std::mutex FLock;
    std::deque<std::vector<uint8_t>> FMessages;
    int FBytes = 0;
    bool FWakePending = false;
    std::atomic<int> FDropped{0};
    int FDroppedShown = 0;

    void WakeLocked() {
        if (FWakePending)
            return;
        FWakePending = true;
        QCoreApplication::postEvent(this, new TWakeEvent);
    }
};

TMidiDevice::TMidiDevice() : FQueue(std::make_unique<TQueue>(*this)) {
    TWakeEvent::Kind(); // registered here rather than on the driver's thread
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

// Starts an opening (a Begin... of the driver) and serves the event loop until its result is
// known, so that the window keeps painting and answering meanwhile. Nothing when the wait was
// cancelled (CancelOpen) or the program is ending; the result that comes later is then dropped
// (a port that opened closes again).
template <class TResult, class TBegin>
std::optional<TResult> TMidiDevice::Await(TBegin begin) {
    struct TWait {
        std::optional<TResult> Result;
        QEventLoop* Loop = nullptr;
    };
    auto wait = std::make_shared<TWait>();
    FOpenCancelled = false;
    begin([wait](TResult result) {
        wait->Result = std::move(result);
        if (wait->Loop)
            wait->Loop->quit();
    });
    if (!wait->Result) {
        QEventLoop loop;
        wait->Loop = &loop;
        FWaiting = &loop;
        if (!FOpenCancelled)
            loop.exec();
        FWaiting = nullptr;
        wait->Loop = nullptr;
    }
    if (FOpenCancelled)
        return std::nullopt;
    return std::move(wait->Result);
}

void TMidiDevice::CancelOpen() {
    FOpenCancelled = true;
    if (FWaiting)
        FWaiting->quit();
}

bool TMidiDevice::OpenOutput(int port) {
    CloseOutput();
    TMidiDriver& driver = MidiDriver();
    for (;;) {
        if (port == -1) { // the first output port of the machine's list as it is now
            if (!Await<QStringList>([&](auto done) { driver.BeginOutputNames(std::move(done)); }))
                return false;
        }
        auto awaited = Await<TMidiOpened<TMidiOutputPort>>([&](auto done) {
            driver.BeginOpenOutput(port == -1 ? 0 : port, std::move(done));
        });
        if (!awaited)
            return false;
        TMidiOpened<TMidiOutputPort> opened = std::move(*awaited);
        if (opened.Port) {
            FOutput = std::move(opened.Port);
            FOutputOpen = true;
            FLossNoticed = false;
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
        auto awaited = Await<TMidiOpened<TMidiInputPort>>([&](auto done) {
            MidiDriver().BeginOpenInput(
                port,
                [this](TMidiInputKind kind, const uint8_t* data, int length) {
                    MidiInCallback(kind, data, length);
                },
                std::move(done));
        });
        if (!awaited) {
            FInputOpen = false;
            return false;
        }
        TMidiOpened<TMidiInputPort> opened = std::move(*awaited);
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
    FQueue->Clear();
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
    return Sent(FOutput->SendShort(status, data1, data2));
}

bool TMidiDevice::Send(int length, const uint8_t* data) {
    if (length <= 0 || !FOutputOpen)
        return false;
    if (length <= 3)
        return SendShort(data[0], length > 1 ? data[1] : 0, length > 2 ? data[2] : 0);
    return Sent(FOutput->SendSysex(data, length));
}

bool TMidiDevice::Sent(const TMidiStatus& status) {
    if (status.IsOk()) {
        FLossNoticed = false;
        return true;
    }
    if (status.Kind == TMidiStatus::Lost && !FLossNoticed) {
        FLossNoticed = true;
        Notice("TX: " + status.Text);
    }
    return false;
}

void TMidiDevice::Receive(int, const uint8_t*) {}

void TMidiDevice::Notice(const QString&) {}

int TMidiDevice::DroppedMessages() const {
    return FQueue->Dropped();
}

void TMidiDevice::MidiInCallback(TMidiInputKind kind, const uint8_t* data, int length) {
    if (!FInputOpen)
        return;
    length = std::max(length, 0);
    if (kind == TMidiInputKind::Lost) {
        FSysexLength = 0; // a message that lost a piece is not handed over
        FQueue->CountLost(length);
        return;
    }
    if (kind == TMidiInputKind::Short) {
        if (length < 1 || !IsRealTime(data[0]))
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
    FQueue->Push(data, length);
}
