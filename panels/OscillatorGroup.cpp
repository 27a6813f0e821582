#include "OscillatorGroup.h"

#include "controls/AbDial.h"
#include "forms/CaptionLabel.h"
#include "forms/Centring.h"
#include "forms/ComponentRows.h"
#include "forms/Pictures.h"
#include "forms/TextPictures.h"

#include <QLabel>

#include <algorithm>

namespace {

constexpr int16_t WaveParameter = 0;
constexpr int16_t CoarseParameter = 4;
constexpr int16_t FineParameter = 8;

// The components of one column, named after its oscillator, at the wave dial's left edge.
struct TColumn {
    int Left;
    const char* Letter;
    const char* LetterImage;
    const char* Wave;
    const char* Coarse;
    const char* Fine;
    const char* WaveDisplay;
    const char* FrequencyDisplay;
    const char* WaveName;
};

const std::array<TColumn, 4> Columns = {{
    {32, "A", "Image3", "WaveA", "CoarseA", "FineA", "WaveADisplay", "FrequencyADisplay",
     "WaveAName"},
    {142, "B", "Image4", "WaveB", "CoarseB", "FineB", "WaveBDisplay", "FrequencyBDisplay",
     "WaveBName"},
    {252, "C", "Image5", "WaveC", "CoarseC", "FineC", "WaveCDisplay", "FrequencyCDisplay",
     "WaveCName"},
    {362, "D", "Image6", "WaveD", "CoarseD", "FineD", "WaveDDisplay", "FrequencyDDisplay",
     "WaveDName"},
}};

constexpr TDialScale WaveScale{8, 2, 127};
constexpr TDialScale CoarseScale{8, 3, 24};

// The design texts are the handlers' captions for the dials' design values: wave 127, coarse 24,
// fine 99.
constexpr const char* WaveDesign = "Waveform: 127";
constexpr const char* FrequencyDesign = "Frequency: 24.99";
constexpr const char* NameDesign = "noise";

// The wave name, centred under the wave dial: as wide as the column's pitch rather than the dial,
// so that the longest names ("sawtooth 3rd and 5th") show whole in this font.
constexpr QRect NamePlace{-5, 131, 110, 13};

// The side tags beside the wave dials and beside the frequency dials.
constexpr QRect WaveTagPlace{8, 35, 18, 119};
constexpr QSize WaveTagPicture{18, 109};
constexpr QRect FrequencyTagPlace{8, 153, 18, 176};

struct TWaveName {
    int32_t Wave;
    const char* Name;
};

// The factory waves with a name; 32 and above. Every other number has none.
constexpr TWaveName WaveNames[] = {
    {32, "sine"},
    {33, "sawtooth"},
    {34, "square"},
    {45, "pulse"},
    {46, "pulse"},
    {60, "bassbell"},
    {75, "vocal"},
    {76, "vocal"},
    {113, "bell partials"},
    {115, "sawtooth 3rd and 5th"},
    {116, "sine 5th"},
    {117, "sine 2-octave"},
    {118, "sine 4-octave"},
    {119, "sawtooth 5th"},
    {120, "sawtooth 2-octave"},
    {121, "square 5th"},
    {122, "square octave+5th"},
    {123, "square 2-octave"},
    {125, "bell partials"},
    {126, "off"},
    {127, "noise"},
};

constexpr int32_t UserWaves = 32; // 0-31 are the user's own waves

} // namespace

QString OscillatorWaveName(int32_t wave) {
    if (wave < UserWaves)
        return QStringLiteral("user defined");
    const auto* found = std::find_if(std::begin(WaveNames), std::end(WaveNames),
                                     [wave](const TWaveName& row) { return row.Wave == wave; });
    return found == std::end(WaveNames) ? QString() : QString::fromUtf8(found->Name);
}

QString OscillatorFrequencyCaption(int32_t coarse, int32_t fine) {
    return QStringLiteral("Frequency: ") + QString::number(coarse) + QLatin1Char('.') +
           (fine < 10 ? QStringLiteral("0") : QString()) + QString::number(fine);
}

TOscillatorGroupPanel::TOscillatorGroupPanel(QWidget* owner) : TEditorPanel(owner) {
    setWindowTitle(QStringLiteral("Oscillator Group"));
    SetClientSize(470, 337);
    PictureLabel(this, TextTag(WaveTagPicture, QStringLiteral("WAVEFORM"), TTextRun::Upward),
                 WaveTagPlace)
        ->setObjectName(QStringLiteral("Image2"));
    PictureLabel(this,
                 TextTag(FrequencyTagPlace.size(), QStringLiteral("FREQUENCY"), TTextRun::Upward),
                 FrequencyTagPlace)
        ->setObjectName(QStringLiteral("Image1"));

    for (std::size_t i = 0; i < Columns.size(); ++i) {
        const TColumn& column = Columns[i];
        const int left = column.Left;
        const QRect letterPlace(left, 8, 100, 18);
        PictureLabel(
            this, TextTag(letterPlace.size(), QString::fromUtf8(column.Letter), TTextRun::Across),
            letterPlace)
            ->setObjectName(QString::fromUtf8(column.LetterImage));
        // Built down the column, which is the tab order: wave, coarse, fine.
        Wave[i] = BuildDial(this, {column.Wave, {left, 35, 100, 83}, 0, 127, 127, WaveScale});
        Coarse[i] =
            BuildDial(this, {column.Coarse, {left + 6, 153, 88, 76}, 0, 24, 24, CoarseScale});
        Fine[i] = BuildDial(this, {column.Fine, {left, 246, 100, 83}, 0, 99, 99});
        WaveDisplay[i] = BuildText(this, {column.WaveDisplay, {left, 119}, WaveDesign});
        FrequencyDisplay[i] =
            BuildText(this, {column.FrequencyDisplay, {left, 230}, FrequencyDesign});
        auto* name = new QLabel(QString::fromUtf8(NameDesign), this);
        name->setObjectName(QString::fromUtf8(column.WaveName));
        name->setTextFormat(Qt::PlainText);
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        name->setGeometry(NamePlace.translated(left, 0));
        WaveName[i] = name;
    }

    // Each column's captions and its coarse and fine dials stand centred on its wave dial; the
    // name labels are as wide as the wave dial and stay.
    const auto centreOnWaves = [this](const auto& controls) {
        for (std::size_t i = 0; i < controls.size(); ++i)
            CentreOn(*controls[i], *Wave[i]);
    };
    centreOnWaves(WaveDisplay);
    centreOnWaves(Coarse);
    centreOnWaves(Fine);
    centreOnWaves(FrequencyDisplay);

    // Refreshed in parameter order: the waves, the coarse and then the fine frequencies.
    for (int i = 0; i < 4; ++i)
        Bind({int16_t(WaveParameter + i), Wave[std::size_t(i)], WaveDisplay[std::size_t(i)],
              TCaptionSource::Control, NumberCaption(QStringLiteral("Waveform: "))});
    for (int i = 0; i < 4; ++i)
        Bind({int16_t(CoarseParameter + i), Coarse[std::size_t(i)],
              FrequencyDisplay[std::size_t(i)], TCaptionSource::Control, [i](int32_t coarse) {
                  return OscillatorFrequencyCaption(coarse, Field(int16_t(FineParameter + i)));
              }});
    for (int i = 0; i < 4; ++i)
        Bind({int16_t(FineParameter + i), Fine[std::size_t(i)], FrequencyDisplay[std::size_t(i)],
              TCaptionSource::Control, [i](int32_t fine) {
                  return OscillatorFrequencyCaption(Field(int16_t(CoarseParameter + i)), fine);
              }});

    for (int i = 0; i < 4; ++i) {
        Wave[std::size_t(i)]->OnValueChange = [this, i](QWidget*) { WaveValueChange(i); };
        Coarse[std::size_t(i)]->OnValueChange = [this, i](QWidget*) { CoarseValueChange(i); };
        Fine[std::size_t(i)]->OnValueChange = [this, i](QWidget*) { FineValueChange(i); };
    }
    FinishConstruction();
}

void TOscillatorGroupPanel::WaveValueChange(int column) {
    StoreSendShow(int16_t(WaveParameter + column));
    ShowWaveName(*WaveName[std::size_t(column)], Wave[std::size_t(column)]->Digit());
}

void TOscillatorGroupPanel::CoarseValueChange(int column) {
    StoreSendShow(int16_t(CoarseParameter + column));
}

void TOscillatorGroupPanel::FineValueChange(int column) {
    StoreSendShow(int16_t(FineParameter + column));
}

void TOscillatorGroupPanel::ShowWaveName(QLabel& label, int32_t wave) {
    label.setText(OscillatorWaveName(wave));
}
