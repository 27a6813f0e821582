#pragma once

// TOptionsForm: the modal options dialog of the Settings menu. It shows the three write switches
// of AppOptions; OK copies them back (in memory: the settings reach the store at exit), Cancel or
// closing the dialog changes nothing.

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class TAbColBitBtn;

class TOptionsForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TOptionsForm(QWidget* owner);

    QGroupBox* GroupBox1;
    QLabel* Label4;
    QCheckBox* Sync;
    QLabel* Label3;
    QLabel* Label1;
    QGroupBox* GroupBox2;
    QLabel* Label2;
    QCheckBox* PatchWrite;
    QCheckBox* BankWrite;
    TAbColBitBtn* OKButton;
    TAbColBitBtn* CancelButton;

    void OKButtonClick(QWidget* Sender);
    void CancelButtonClick(QWidget* Sender);
};
