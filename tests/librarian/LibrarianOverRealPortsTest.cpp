// The librarian over real MIDI ports against tools/vs-sim, on the machine's MIDI system
// (scripts/test starts a JACK server): "Upload All" gathers the instrument's 100 programs into
// the panel's bank, "Save Sysex" keeps them in a file, and "Load Sysex" in a new panel gives the
// same bank, program for program. Skipped where there is no MIDI system.

#include "app/BusyForm.h"
#include "app/MainForm.h"
#include "controls/AbColBitBtn.h"
#include "controls/KelvoButton.h"
#include "librarian/ProgramSelect.h"
#include "midi/ProphetVS.h"
#include "tests/support/DumpBytes.h"
#include "tests/support/RealPortWindowFixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Limits that only keep a broken connection from hanging the run.
constexpr int Patience = 60000;

class LibrarianOverRealPorts : public TRealPortWindowTest {
protected:
    LibrarianOverRealPorts() : TRealPortWindowTest(Patience) {}
};

TEST_F(LibrarianOverRealPorts, UploadAllSaveAndLoadGiveTheInstrumentsBank) {
    QTemporaryDir files;

    // The instrument's bank: the factory bank where the real dumps are at hand.
    TVSProgramBank bank;
    QByteArray image(TVSProgramBank::ImageSize, '\0');
    if (const auto factory = RealDump("factory-bank-set1.syx"))
        image = QByteArray(reinterpret_cast<const char*>(factory->data()) + 4, image.size());
    else {
        for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
            bank.Programs[p].Randomize();
            bank.Programs[p].SetName("SIM");
        }
        bank.Pack(reinterpret_cast<uint8_t*>(image.data()));
    }
    bank.Unpack(reinterpret_cast<const uint8_t*>(image.constData()));
    ASSERT_NO_FATAL_FAILURE(Session.WriteBank(image));

    ASSERT_NO_FATAL_FAILURE(Start({}, {1100, 800}));
    TMainForm& form = *Form;
    form.Timer->start(); // the upload runs on it
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    const auto open = [&] {
        form.PanelMenuClick(form.PanelMenus[TMainForm::ProgramSelectRow]);
        QCoreApplication::processEvents();
        return dynamic_cast<TProgramSelectPanel*>(form.FPanels[TMainForm::ProgramSelectRow]);
    };
    TProgramSelectPanel* panel = open();
    ASSERT_TRUE(panel);

    // The upload runs on the main window's timer and the instrument's answers; a stuck one
    // is cancelled, and fails below.
    QTimer patience;
    patience.setSingleShot(true);
    QObject::connect(&patience, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the upload did not finish; it had " << form.FTransfer.FUploadIndex
                      << " programs";
        if (form.FBusyForm)
            QTest::mouseClick(form.FBusyForm->CancelButton, Qt::LeftButton);
    });
    patience.start(Patience);
    QTest::mouseClick(panel->UploadAll, Qt::LeftButton);
    patience.stop();
    ASSERT_EQ(form.FTransfer.FUploadIndex, TVSProgramBank::ProgramCount);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        ASSERT_EQ(Packed(panel->FState.FPCBank.Programs[p]), Packed(bank.Programs[p])) << p;
    const TVSProgramBank uploaded = panel->FState.FPCBank;

    const QString path = files.filePath("bank.syx");
    Dialogs.AnswerFile(path);
    QTest::mouseClick(panel->SaveSysex, Qt::LeftButton);
    EXPECT_TRUE(Dialogs.Messages.empty()) << qPrintable(Dialogs.Asked().join("; "));
    panel->parentWidget()->close(); // saved: nothing to ask
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(form.FPanels[TMainForm::ProgramSelectRow], nullptr);

    panel = open();
    ASSERT_TRUE(panel);
    Dialogs.AnswerFile(path);
    QTest::mouseClick(panel->LoadSysex, Qt::LeftButton);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        EXPECT_EQ(Packed(panel->FState.FPCBank.Programs[p]), Packed(uploaded.Programs[p])) << p;
        EXPECT_EQ(panel->FState.FPCBank.Programs[p].GetName(), uploaded.Programs[p].GetName()) << p;
    }
    EXPECT_TRUE(Dialogs.Messages.empty()) << qPrintable(Dialogs.Asked().join("; "));
}

} // namespace
