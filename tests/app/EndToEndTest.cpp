// The whole program over real MIDI ports: the run's objects as main builds them (RunTamrix), the
// RtMidi driver on the machine's MIDI system (scripts/test starts a JACK server), and
// tools/vs-sim as the instrument, in a process of its own. A "user" answers the port dialog with
// the simulator's ports, uploads the instrument's 100 programs into a bank file, downloads
// another bank into the instrument and leaves. Skipped where there is no MIDI system.

#include "ShellTestSupport.h"
#include "tests/support/RealPortSession.h"
#include "tests/support/SettingsSandbox.h"

#include "app/BusyForm.h"
#include "app/TamrixRun.h"
#include "controls/AbColBitBtn.h"
#include "midi/IO.h"
#include "midi/IOSelect.h"
#include "run/PanelTable.h"
#include "tests/model/ModelTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Limits that only keep a broken connection from hanging the run.
constexpr int Patience = 60000;

QByteArray Image(const TVSProgramBank& bank) {
    QByteArray image(TVSProgramBank::ImageSize, '\0');
    bank.Pack(reinterpret_cast<uint8_t*>(image.data()));
    return image;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class EndToEnd : public ::testing::Test {
protected:
    TSettingsFolder FSettings;
    QTemporaryDir FFiles;
    TRealPortSession FPorts{"tamrix-", Patience};
    TScriptedDialogs FDialogs;

    void SetUp() override {
        if (!FPorts.Open())
            return;
        // A later run with bank writing (for the download) and patch writing on, no
        // synchronisation.
        FSettings.Write("PatchWriteEnabled=1\nBankWriteEnabled=1\n");
    }

    // The simulator's bank file (none: the one the session wrote) and image: the instrument's
    // factory bank where the real dumps are at hand.
    std::pair<QString, QByteArray> SimBank() {
        if (const auto folder = RealDataFolder()) {
            const std::string path = *folder + "/factory-bank-set1.syx";
            const std::vector<uint8_t> dump = ReadFile(path);
            if (dump.size() == std::size_t(4 + TVSProgramBank::ImageSize + 1))
                return {QString::fromStdString(path),
                        QByteArray(reinterpret_cast<const char*>(dump.data()) + 4,
                                   TVSProgramBank::ImageSize)};
        }
        TVSProgramBank bank;
        for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
            bank.Programs[p] = NumberedProgram(300 + p);
        EXPECT_NO_FATAL_FAILURE(FPorts.WriteBank(bank));
        return {QString(), Image(bank)};
    }
};

TEST_F(EndToEnd, UploadTheInstrumentsBankAndDownloadAnotherOverRealPorts) {
    const auto [simBankFile, simImage] = SimBank();
    ASSERT_NO_FATAL_FAILURE(FPorts.StartSim({}, simBankFile));

    TVSProgramBank downloadBank;
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        downloadBank.Programs[p] = NumberedProgram(700 + p);
    const QString downloadFile = FFiles.filePath("download.tzb");
    ASSERT_TRUE(WriteFile(downloadFile, Image(downloadBank)));
    const QString uploadFile = FFiles.filePath("upload.tzb");
    TVSProgram simProgram99;
    simProgram99.Unpack(reinterpret_cast<const uint8_t*>(simImage.constData()) +
                        99 * TVSProgram::DumpSize);

    enum TStep { PortDialog, AwaitProgram99, Upload, Download, AwaitNew99, Leave, Done };
    TStep step = PortDialog;
    QTimer user;
    user.setInterval(1);
    QObject::connect(&user, &QTimer::timeout, [&] {
        TMainForm* form = MainWindow();
        if (!form || !form->isVisible())
            return;
        QWidget* modal = QApplication::activeModalWidget();
        switch (step) {
        case PortDialog:
            if (auto* dialog = qobject_cast<TIOSelectForm*>(modal)) {
                Pick(dialog->MidiInputDevices,
                     PortIndex(MidiIO->FInputNames, FPorts.SimName + " out"));
                // The simulator's own entry, not the mapper's that names it too.
                Pick(dialog->MidiOutputDevices,
                     1 + PortIndex(MidiIO->FOutputNames.mid(1), FPorts.SimName + " in"));
                QTest::mouseClick(dialog->OKButton, Qt::LeftButton);
                step = AwaitProgram99;
            }
            break;
        case AwaitProgram99: // the start-up's request of program 99 is answered
            if (!modal && Packed(ProphetVS->FEditBuffer) == Packed(simProgram99))
                step = Upload;
            break;
        case Upload:
            FDialogs.Answer(TMsgResult::OK); // discard the edit buffer
            FDialogs.AnswerFile(uploadFile);
            ChooseMenuItem(*form, form->File1, form->UploadBank); // returns when it is done
            step = Download;
            break;
        case Download:
            FDialogs.Answer(TMsgResult::OK); // replace all patches
            FDialogs.Answer(TMsgResult::OK); // discard the edit buffer
            FDialogs.AnswerFile(downloadFile);
            form->Timer->setInterval(10); // one program per tick: 1 s rather than 25
            ChooseMenuItem(*form, form->File1, form->DownloadBank);
            form->Timer->setInterval(250);
            step = AwaitNew99;
            break;
        case AwaitNew99: // the download's closing request of program 99 is answered
            if (Packed(ProphetVS->FEditBuffer) == Packed(downloadBank.Programs[99]))
                step = Leave;
            break;
        case Leave:
            step = Done;
            FDialogs.Answer(TMsgResult::OK); // discard the edit buffer
            ChooseMenuItem(*form, form->File1, form->ExitMenu);
            break;
        case Done:
            break;
        }
    });
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout, [&] {
        ADD_FAILURE() << "stuck at step " << step;
        QCoreApplication::exit(1);
    });
    user.start();
    patience.start(Patience);
    RunTamrix(PanelTable());
    ASSERT_EQ(step, Done) << qPrintable(FDialogs.Asked().join("; "));

    QFile uploaded(uploadFile);
    ASSERT_TRUE(uploaded.open(QIODevice::ReadOnly));
    EXPECT_TRUE(uploaded.readAll() == simImage) << "the bank file holds the instrument's bank";

    // The instrument received the 100 programs of the downloaded file, in order, one dump each.
    QStringList dumps;
    for (const QString& line : FPorts.Sim().Received())
        if (line.startsWith("F0 01 0A "))
            dumps << line;
    ASSERT_EQ(dumps.size(), TVSProgramBank::ProgramCount);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        const TBytes header{0xF0, 0x01, 0x0A, uint8_t(p)};
        EXPECT_EQ(dumps[p], Hex(header) + " " + Hex(Packed(downloadBank.Programs[p])) + " F7")
            << "program " << p;
    }
    EXPECT_EQ(FDialogs.Asked().size(), 4);

    QSettings stored(FSettings.FileName(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("MidiInDevice").toInt(), FPorts.SimOutput());
    EXPECT_EQ(stored.value("MidiOutDevice").toInt(), FPorts.SimInput());
}

} // namespace
