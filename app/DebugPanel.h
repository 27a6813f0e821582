#pragma once

// TDebugPanel: the MIDI monitor, the program's only trace. While it is open it shows one line per
// event: what the instrument link received (through the panel notifications) and what it sent
// (through LogTransmit and LogTransmitParameter), at most 34 lines, the oldest dropped first.
// It keeps nothing else: closing it forgets the lines.

#include "forms/VSForm.h"

class QPlainTextEdit;

class TDebugPanel : public TVSForm {
    Q_OBJECT

public:
    // As many lines as the memo shows: its height over the font's, 380 / 11.
    static constexpr int LineLimit = 34;

    explicit TDebugPanel(QWidget* owner = nullptr);

    QPlainTextEdit* Debug;

    void MidiMessageReceived(int length, const uint8_t* data) override;
    void ProgramReceived() override;
    void BankReceived() override;
    void ProgramSelected() override;
    void ParameterChanged(int16_t parameter, int16_t value) override;

    // A message sent successfully, and a parameter change about to be sent.
    void LogTransmit(int length, const uint8_t* data);
    void LogTransmitParameter(int16_t parameter, int16_t value);

    void AddLine(const QString& text);
    // The memo's lines, oldest first.
    QStringList Lines() const;
};
