#include "SystemMidiDriver.h"

#include "RtMidiDriver.h"
#ifdef TAMRIX_JACK
#include "JackMidiDriver.h"
#endif

#include <QFile>

#include <array>

namespace {

bool HasAlsaSequencer() {
    return QFile::exists(QStringLiteral("/dev/snd/seq"));
}

std::unique_ptr<TMidiDriver> MakeRtMidi(const QString& clientName) {
    return std::make_unique<TRtMidiDriver>(clientName);
}

#ifdef TAMRIX_JACK
std::unique_ptr<TMidiDriver> MakeJack(const QString& clientName) {
    auto jack = std::make_unique<TJackMidiDriver>(clientName);
    if (!jack->Running())
        return nullptr;
    return jack;
}
#endif

// RtMidi's own API of the system; on Linux that is the ALSA sequencer, the first row.
bool HasSystemApi() {
#ifdef __linux__
    return false;
#else
    return true;
#endif
}

constexpr std::array Rows = {
    TMidiDriverRow{"ALSA", HasAlsaSequencer, MakeRtMidi},
#ifdef TAMRIX_JACK
    TMidiDriverRow{"JACK", [] { return true; }, MakeJack},
#endif
    TMidiDriverRow{"RtMidi", HasSystemApi, MakeRtMidi},
};

} // namespace

std::span<const TMidiDriverRow> MidiDriverRows() {
    return Rows;
}

std::unique_ptr<TMidiDriver> MakeSystemMidiDriver(const QString& clientName) {
    for (const TMidiDriverRow& row : Rows)
        if (row.AvailableHere())
            if (auto driver = row.Make(clientName))
                return driver;
    return MakeRtMidi(clientName);
}
