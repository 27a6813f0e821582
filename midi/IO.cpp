/*
 * Fills the port name lists and their counts from the driver, once, at construction.
 */
#include "IO.h"

#include "platform/MidiDriver.h"

TIO* MidiIO = nullptr;

QString TIO::MapperName(const QString& firstOutput) {
    return QStringLiteral("MIDI Mapper (first output: %1)").arg(firstOutput);
}

TIO::TIO() {
    TMidiDriver& driver = MidiDriver();
    FInputNames = driver.InputNames();
    FInputCount = static_cast<int>(FInputNames.size());

    const QStringList outputs = driver.OutputNames();
    // Leaves FOutputCount at 0 and keeps front() from being called on an empty list.
    if (outputs.isEmpty())
        return;
    FOutputNames << MapperName(outputs.front());
    FOutputNames << outputs;
    FOutputCount = static_cast<int>(FOutputNames.size());
}
