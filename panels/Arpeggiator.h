#pragma once

// TArpeggiatorPanel: the arpeggiator of the edit buffer: the rate dial (parameter 86, 0 the
// external clock) and nine rows of radio lamps, one per setting (87-95), and the run lamp, which
// follows the MIDI Start and Stop that the instrument sends. The rate dial takes input only
// while the last event left it enabled: a received rate, a Start, or a received program while
// the arpeggiator runs; any other parameter, a lamp click and a Stop disable it.

#include "forms/EditorPanel.h"
#include "forms/LampRow.h"

#include <array>

class TAbDial;
class TAbRockerSwitch;
class TCaptionLabel;

// The rate caption of a stored rate: "Rate: ext" for the external clock (0).
std::optional<QString> ArpeggiatorRateCaption(int32_t rate);

class TArpeggiatorPanel : public TEditorPanel {
    Q_OBJECT

public:
    explicit TArpeggiatorPanel(QWidget* owner = nullptr);

    static constexpr int16_t RateParameter = 86;
    static constexpr int16_t FirstRowParameter = 87;
    static constexpr int RowCount = 9;

    TAbDial* Rate;
    TCaptionLabel* RateDisplay;
    TAbRockerSwitch* OnOff;
    // The lamps of a parameter 87-95.
    const TLampRow& Row(int16_t parameter) const;

    void MidiMessageReceived(int length, const uint8_t* data) override;
    void ProgramReceived() override;
    void ParameterChanged(int16_t parameter, int16_t value) override;

    void RateValueChange(QWidget* Sender);
    void ModeClick(QWidget* Sender);
    void ScanClick(QWidget* Sender);
    void OctavesClick(QWidget* Sender);
    void RepeatsClick(QWidget* Sender);
    void SplitClick(QWidget* Sender);
    void VoicingClick(QWidget* Sender);
    void VelocityClick(QWidget* Sender);
    void LayerClick(QWidget* Sender);
    void RestsClick(QWidget* Sender);

private:
    void LampClick(int16_t parameter);

    std::array<TLampRow, RowCount> FRows;
};
