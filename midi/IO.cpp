#include "IO.h"

#include "midi/MidiDevice.h"
#include "platform/MidiDriver.h"

TIO* MidiIO = nullptr;

TIO::TIO() {
    TMidiDriver& driver = MidiDriver();
    FInputNames = driver.InputNames();
    FInputCount = static_cast<int>(FInputNames.size());

    const QStringList outputs = driver.OutputNames();
    if (outputs.isEmpty())
        return;
    FOutputNames << (driver.HasVirtualPorts() ? TMidiDevice::VirtualOutputName : outputs.front());
    FOutputNames << outputs;
    FOutputCount = static_cast<int>(FOutputNames.size());
}
