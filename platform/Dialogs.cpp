/*
 * Keeps a non-owning pointer that InstallDialogs must set before Dialogs is called.
 */
#include "Dialogs.h"

#include <cassert>

namespace {
TDialogs* Installed = nullptr;
}

TDialogs& Dialogs() {
    assert(Installed && "no dialog implementation installed");
    return *Installed;
}

void InstallDialogs(TDialogs* dialogs) {
    Installed = dialogs;
}
