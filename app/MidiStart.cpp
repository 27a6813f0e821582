#include "MidiStart.h"

#include "midi/IO.h"
#include "platform/MidiDriver.h"

TMidiStart::TMidiStart(TMidiMaker maker, TIO& io) {
    FThread = std::thread([this, maker = std::move(maker), &io] {
        FDriver = maker();
        FLists = std::make_unique<TIO>(*FDriver);
        // The thread has written both before the hand-over can run: the posted event orders it.
        QMetaObject::invokeMethod(
            &FContext,
            [this, &io] {
                InstallMidiDriver(FDriver.get());
                FInstalled = true;
                io.Take(*FLists);
            },
            Qt::QueuedConnection);
    });
}

TMidiStart::~TMidiStart() {
    FThread.join();
    if (FInstalled)
        InstallMidiDriver(nullptr);
}
