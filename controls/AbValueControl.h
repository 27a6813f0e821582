#pragma once

// TAbValueControl: what the knob (TAbDial) and the slider (TAbHSlider) share: an integer Digit
// in the range SignalSettings.DigitalFrom..DigitalTo, the change event and the keyboard and
// wheel operation.
//
//   Digit()/SetDigit(v)      A write of a value that differs from the current Digit (compared
//                            before clamping) stores it clamped to the range, repaints if Digit
//                            moved and raises OnValueChange inside the write; writing the current
//                            value does nothing. So a value outside the range raises the event on
//                            every write while the control stays at its end. (QAbstractSlider
//                            clamps before it compares, which is why this is our own.)
//   SignalSettings()         DigitalFrom, DigitalTo: the range (default 0..100); ValueFrom,
//   SetSignalSettings(s)     ValueTo: the numbers the dial's scale is labelled with (default
//                            0..100). Set the range before Digit: a new range clamps Digit
//                            without an event.
//   ChangeLarge()            the step of Page Up and Page Down (default 10)
//   OnValueChange(Sender)    raised synchronously; handlers that write other controls nest
//   Tag                      free for the form's use
//
// User input clamps before it compares, so a key at the end of the range raises nothing: the
// arrow keys step by 1 (Up and Right up), Page Up/Down by ChangeLarge, Home and End go to
// DigitalFrom and DigitalTo, the wheel steps by 1 a notch. A disabled control takes no mouse,
// key, wheel or focus, while the program's writes of Digit still work and raise the event.

#include <QWidget>

#include <functional>

struct TSignalSettings {
    int DigitalFrom = 0;
    int DigitalTo = 100;
    double ValueFrom = 0;
    double ValueTo = 100;
};

class TAbValueControl : public QWidget {
    Q_OBJECT

public:
    int Digit() const { return FDigit; }
    void SetDigit(int digit);
    const TSignalSettings& SignalSettings() const { return FSignalSettings; }
    void SetSignalSettings(const TSignalSettings& settings);
    int ChangeLarge() const { return FChangeLarge; }
    void SetChangeLarge(int step) { FChangeLarge = step; }

    std::function<void(QWidget* Sender)> OnValueChange;
    int Tag = 0;

protected:
    explicit TAbValueControl(QWidget* parent);

    // A change by the user: clamped first, so that nothing is raised at the ends.
    void UserSetDigit(long long digit);
    // Where Digit lies in its range, 0 at DigitalFrom to 1 at DigitalTo.
    double Fraction() const;

    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int Clamped(long long digit) const;

    int FDigit = 0;
    TSignalSettings FSignalSettings;
    int FChangeLarge = 10;
    int FWheelRest = 0;
};
