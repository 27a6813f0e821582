#pragma once

// TIOSelectForm: the modal MIDI port dialog ("Select MIDI Input/Output Device"). It lists the
// ports of MidiIO with the pair stored in the settings preselected (a stored number that is no
// longer in a list selects nothing). OK connects the chosen pair through
// ProphetVS->FDevice.Connect; only when that succeeds is the pair stored (ProphetVS->Settings())
// and the dialog closed with mrOk, otherwise it stays open with both ports closed. OK with no
// output entry chosen (a stored output port that has gone) asks for one (ChooseOutputText) and
// leaves the ports as they are. Cancel, Escape
// or the close button close it with mrCancel and change nothing. The window goes on while OK
// opens the ports (TMidiDevice waits for the driver in a nested event loop): another OK is
// ignored meanwhile, and Cancel gives the opening up and closes the dialog with the ports closed.
//
// Needs the globals ProphetVS and MidiIO. The caller creates it with its owner, runs it with
// exec() and deletes it.

#include <QDialog>

class QComboBox;
class QLabel;
class TAbColBitBtn;

class TIOSelectForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;
    static const QString ChooseOutputText;

    explicit TIOSelectForm(QWidget* owner);

    QLabel* Label2;
    QComboBox* MidiInputDevices;
    QLabel* Label3;
    QComboBox* MidiOutputDevices;
    TAbColBitBtn* OKButton;
    TAbColBitBtn* CancelButton;

    void OKButtonClick(QWidget* Sender);
    void CancelButtonClick(QWidget* Sender);

    void reject() override; // the close button and Escape: as Cancel

private:
    bool FConnecting = false; // OK's connection is under way
    bool FCancelled = false;  // ... and Cancel was chosen meanwhile
};
