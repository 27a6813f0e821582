#include "WindowSheets.h"

#include "Stage.h"

#include "app/AboutBox.h"
#include "app/BusyForm.h"
#include "app/DebugPanel.h"
#include "app/OptionsForm.h"
#include "controls/Color.h"
#include "midi/IO.h"
#include "midi/IOSelect.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

// A menu of the main window's bar, dropped down as the user opens it.
QWidget* MenuShot(QWidget* sheetWindow, TMainForm& form, QMenu* menu) {
    // The bar must be shown and laid out before actionGeometry gives a usable place for the menu.
    form.show();
    Settle();
    const QRect item = form.menuBar()->actionGeometry(menu->menuAction());
    // popup() returns at once, where exec() would wait for a choice that nobody makes here.
    menu->popup(form.menuBar()->mapToGlobal(item.bottomLeft()));
    Settle();
    const QPixmap picture = menu->grab();
    // The picture is already a copy, so the menu can close before its stage goes.
    menu->hide();
    auto* label = new QLabel(sheetWindow);
    label->setPixmap(picture);
    label->setGeometry(ShotInset, ShotInset, picture.width(), picture.height());
    return label;
}

// Traffic of a session, so that the monitor has lines of each kind: the instrument selects
// program 5 and sends it, turns a knob and starts its sequencer; the program sends a parameter.
void PlaySession(TStage& stage) {
    TProphetVS& vs = stage.Instrument();
    vs.FDevice.Connect(0, 0);
    // The monitor is opened ahead of the first message, so that it is there for the whole session.
    stage.Form().PanelMenuClick(stage.Form().PanelMenus[TMainForm::DebugRow]);
    TTestMidiDriver& driver = stage.Driver();
    driver.DeliverShort(In1, 0xC0, 5);
    Settle();
    TVSProgram program;
    program.SetName("GLASS");
    // The header names program 5, the one selected by the program change before it. The vector
    // grows to header plus program, is packed in place, and gets its closing F7 last.
    std::vector<uint8_t> dump = {0xF0, 0x01, 0x0A, 5};
    dump.resize(4 + TVSProgram::DumpSize);
    program.Pack(dump.data() + 4);
    dump.push_back(0xF7);
    driver.DeliverSysex(In1, dump, 256);
    Settle();
    // Controllers 99 and 98 give the high and low 7 bits of the parameter number, 0 * 128 + 12 =
    // 12. Controllers 38 and 6 give the low and high 7 bits of the value, 64 * 128 + 0 = 8192,
    // which is 0x2000.
    const uint8_t knob[][2] = {{99, 0}, {98, 12}, {38, 0}, {6, 64}}; // parameter 12 to 0x2000
    for (const auto& [controller, value] : knob)
        driver.DeliverShort(In1, 0xB0, controller, value);
    driver.DeliverShort(In1, 0xFA);
    Settle();
    // The one message sent from the program's side. No Settle follows, because Shot does that
    // before it grabs.
    vs.SendParameter(12);
}

TGallerySheet MainWindowSheet() {
    auto withMonitor = [](QWidget* window) -> QWidget* {
        TStage stage;
        stage.Form().showMaximized();
        PlaySession(stage);
        return Shot(window, stage.Form());
    };
    // More lines than the monitor keeps: the newest line must show at the bottom.
    auto fullMonitor = [](QWidget* window) -> QWidget* {
        TStage stage;
        stage.Form().PanelMenuClick(stage.Form().PanelMenus[TMainForm::DebugRow]);
        TDebugPanel* monitor = stage.Form().DebugPanel();
        for (int line = 1; line <= 40; ++line)
            monitor->AddLine(QString::asprintf("RX: Parameter %04X = %04X", line, 0x3FC0));
        stage.Form().show();
        Settle();
        // Takes the widget around the monitor rather than the monitor itself, so the picture has
        // that widget's caption and size.
        return Shot(window, *monitor->parentWidget());
    };
    // Takes a pointer to member because the menu itself does not exist yet: every picture has a
    // main form of its own, and the member is looked up on that one.
    auto menu = [](QMenu* TMainForm::*which) {
        return [which](QWidget* window) -> QWidget* {
            TStage stage;
            stage.Form().PanelMenuClick(stage.Form().PanelMenus[TMainForm::DebugRow]);
            return MenuShot(window, stage.Form(), stage.Form().*which);
        };
    };
    return {"window-main",
            {{"main window, MIDI monitor open", withMonitor},
             {"monitor after 40 lines: 7 to 40", fullMonitor},
             {"File", menu(&TMainForm::File1)},
             {"Edit, the monitor open", menu(&TMainForm::EditMenu)},
             {"Settings", menu(&TMainForm::MIDI1)},
             {"Help", menu(&TMainForm::Help1)}}};
}

TGallerySheet PortDialogSheet() {
    auto dialog = [](int input, int output) {
        return [=](QWidget* window) -> QWidget* {
            TStage stage;
            stage.Options().MidiInDevice = input;
            stage.Options().MidiOutDevice = output;
            TIOSelectForm form(&stage.Form());
            return Shot(window, form);
        };
    };
    // Ports named longer than the boxes are wide, the output list opened from the keyboard: the
    // list is shot where it drops down over the dialog.
    const auto longNames = [](QWidget* window) -> QWidget* {
        TStage stage;
        stage.Driver().AddInput(QStringLiteral("vs-sim in:Prophet VS simulator, MIDI input 128:0"));
        stage.Driver().AddOutput(
            QStringLiteral("vs-sim out:Prophet VS simulator, MIDI output 129:0"));
        stage.Options().MidiOutDevice = 2;
        TIO lists; // read again, with the long names
        TIO* const built = std::exchange(MidiIO, &lists);
        TIOSelectForm form(&stage.Form());
        MidiIO = built;
        form.show();
        Settle();
        QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier);
        QApplication::sendEvent(form.MidiOutputDevices, &altDown);
        Settle();
        QWidget* list = form.MidiOutputDevices->view()->window();
        const QPixmap dropped = list->grab();
        const QPoint offset = list->geometry().topLeft() - form.geometry().topLeft();
        QWidget* shot = Shot(window, form);
        auto* picture = new QLabel(window);
        picture->setPixmap(dropped);
        // Below the shot's title bar, where the list lies over the dialog.
        picture->setGeometry(QRect(shot->pos() + offset + QPoint(0, shot->height() - form.height()),
                                   dropped.size()));
        return shot;
    };
    return {"window-ioselect",
            {{"stored 0 and -1 (first entries)", dialog(0, -1)},
             {"stored 1 and 1", dialog(1, 1)},
             {"stored input 5: gone", dialog(5, 0)},
             {"long port names, the output list opened", longNames}}};
}

TGallerySheet OptionsSheet() {
    auto dialog = [](bool enabled) {
        return [=](QWidget* window) -> QWidget* {
            TStage stage;
            // Set in both cases, so the "defaults" picture shows all three off whatever the
            // options started with.
            stage.Options().SynchronizeEnabled = enabled;
            stage.Options().PatchWriteEnabled = enabled;
            stage.Options().BankWriteEnabled = enabled;
            TOptionsForm form(&stage.Form());
            return Shot(window, form);
        };
    };
    return {"window-options", {{"defaults", dialog(false)}, {"all enabled", dialog(true)}}};
}

TGallerySheet BusySheet() {
    // The chaser after a few programs: a pulse on the steps marked true, the latest last.
    auto busy = [](bool upload, int done) {
        return [=](QWidget* window) -> QWidget* {
            TStage stage;
            TBusyForm form(&stage.Form(), upload,
                           upload ? QStringLiteral("Uploading VS bank...")
                                  : QStringLiteral("Downloading VS bank..."));
            // The ticks are made by hand below; a running timer would add a varying number of its
            // own and change the picture from run to run.
            form.Timer1->stop();
            // Nine ticks, with a pulse ahead of the first, fourth and eighth. The last pulse is
            // therefore followed by one further tick. The count passed is the same each time, so
            // the progress stays at the labelled number.
            for (bool pulse : {true, false, false, true, false, false, false, true, false}) {
                if (pulse)
                    form.ShowProgress(done);
                form.Timer1Timer();
            }
            return Shot(window, form);
        };
    };
    return {"window-busy",
            {{"upload, 37 programs done", busy(true, 37)},
             {"download, 62 programs done", busy(false, 62)}}};
}

TGallerySheet AboutSheet() {
    return {"window-about", {{"about box", [](QWidget* window) -> QWidget* {
                                  TStage stage;
                                  TAboutBox box(&stage.Form());
                                  return Shot(window, box);
                              }}}};
}

} // namespace

std::vector<TGallerySheet> WindowSheets() {
    return {MainWindowSheet(), PortDialogSheet(), OptionsSheet(), BusySheet(), AboutSheet()};
}
