/*
 * Decides by the sequencer's device file; a JACK client that is not running is destroyed before
 * the RtMidi driver is made.
 */
#include "SystemMidiDriver.h"

#include "JackMidiDriver.h"
#include "RtMidiDriver.h"

#include <QFile>

std::unique_ptr<TMidiDriver> MakeSystemMidiDriver(const QString& clientName) {
    if (!QFile::exists(QStringLiteral("/dev/snd/seq"))) {
        auto jack = std::make_unique<TJackMidiDriver>(clientName);
        if (jack->Running())
            return jack;
    }
    return std::make_unique<TRtMidiDriver>(clientName);
}
