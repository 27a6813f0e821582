#include "RealPortSession.h"

#include "midi/ProphetVSDevice.h"
#include "platform/ScriptedDialogs.h"
#include "platform/SystemMidiDriver.h"
#include "tests/support/RealPorts.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString Greeting = "F0 01 7E F7";

void RequireMidiSystem(const TMidiDriver& driver) {
    TAMRIX_REQUIRE_MIDI_SYSTEM(driver);
}

} // namespace

TRealPortSession::TRealPortSession(const QString& clientPrefix, int patienceMs)
    : Tag(QString::number(QCoreApplication::applicationPid())), SimName("Prophet VS " + Tag),
      FClientName(clientPrefix + Tag), FPatience(patienceMs) {}

TRealPortSession::~TRealPortSession() {
    FSim.reset();
    if (FInstalled)
        InstallMidiDriver(nullptr);
}

bool TRealPortSession::Open() {
    FDriver = MakeSystemMidiDriver(FClientName);
    RequireMidiSystem(*FDriver);
    if (::testing::Test::HasFatalFailure() || ::testing::Test::IsSkipped())
        return false;
    InstallMidiDriver(FDriver.get());
    FInstalled = true;
    return true;
}

void TRealPortSession::WriteBank(const QByteArray& image) {
    QFile file(FFolder.filePath("sim.tzb"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(file.errorString());
    ASSERT_EQ(file.write(image), image.size());
}

void TRealPortSession::WriteBank(const TVSProgramBank& bank) {
    QByteArray image(TVSProgramBank::ImageSize, '\0');
    bank.Pack(reinterpret_cast<uint8_t*>(image.data()));
    WriteBank(image);
}

void TRealPortSession::StartSim(const QStringList& options, QString bankFile) {
    if (bankFile.isEmpty())
        bankFile = FFolder.filePath("sim.tzb");
    FSim.reset();
    FSim = std::make_unique<TSimProcess>(QStringList{"--name", SimName} + options +
                                         QStringList{bankFile});
    ASSERT_TRUE(FSim->Started()) << qPrintable(FSim->Error());
    ASSERT_TRUE(QTest::qWaitFor([&] { return SimInput() >= 0 && SimOutput() >= 0; }, FPatience))
        << "the simulator's ports did not appear: " << qPrintable(FSim->Error());
}

int TRealPortSession::SimOutput() const {
    return PortIndex(FDriver->InputNames(), SimName + " out");
}

int TRealPortSession::SimInput() const {
    return PortIndex(FDriver->OutputNames(), SimName + " in");
}

void TRealPortSession::Connect(TProphetVSDevice& device, const TScriptedDialogs& dialogs) {
    const int input = SimOutput();
    const int output = SimInput();
    ASSERT_TRUE(device.Connect(input, output))
        << "the ports did not open: " << qPrintable(dialogs.Asked().join("; "));
    ASSERT_GE(FSim->WaitForReceived(Greeting, 0, FPatience), 0)
        << "the greeting did not reach the simulator";
}
