#include "RealPortWindowFixture.h"

TRealPortWindowTest::TRealPortWindowTest(int patienceMs) : Session("tamrix-", patienceMs) {}

void TRealPortWindowTest::SetUp() {
    TMainWindowTest::SetUp();
    Session.Open();
}

void TRealPortWindowTest::Start(const QStringList& simOptions, QSize size) {
    ASSERT_NO_FATAL_FAILURE(Session.StartSim(simOptions));
    Build(size);
    ASSERT_NO_FATAL_FAILURE(Session.Connect(VS->FDevice, Dialogs));
}
