#include "PanelSheets.h"

#include "Stage.h"

#include "controls/AbRockerSwitch.h"
#include "controls/KelvoButton.h"
#include "forms/VSForm.h"
#include "librarian/ProgramSelect.h"
#include "librarian/SysexFile.h"
#include "panels/KeyboardMode.h"

#include <QMdiSubWindow>

#include <functional>

namespace {

// A further state of a panel: what is done to the stage before the panel opens, and to the open
// panel before the shot.
struct TPose {
    QString Label;
    // Either function may be left empty; PanelShot tests both before calling. Before suits changes
    // to the instrument that the panel should find when it opens, After suits messages and clicks
    // that need the open panel.
    std::function<void(TStage& stage)> Before = {};
    std::function<void(TStage& stage, TVSForm& panel)> After = {};
};

// For the panels that show nothing of the edit buffer.
constexpr int NoFactory = -1;

// One entry yields the initial program, then the factory program if it can be read, then the poses
// in their order. Row indexes both PanelMenus and FPanels of the main form. Factory counts from 0,
// and the filter panel does use program 0, so the marker for none has to be negative.
struct TPanelSheet {
    const char* Name;
    int Row;
    int Factory; // the factory bank's program shown beside the initial program, or NoFactory
    std::vector<TPose> Poses = {};
};

// The librarian with the factory bank (or numbered programs without the real dumps) in its own
// bank, PC program 7 selected and the instrument's program 42 called up by its button.
void PoseLibrarian(TStage& stage, TVSForm& form) {
    // The cast is unchecked, so this pose may only be attached to the entry with ProgramSelectRow.
    auto& panel = static_cast<TProgramSelectPanel&>(form);
    TSysexBank bank;
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        std::optional<TVSProgram> factory = FactoryProgram(p);
        // Without the dumps the slot still gets a program with a recognizable name, for example
        // "PROG 7", so the bank is filled either way.
        if (!factory) {
            factory.emplace();
            factory->Randomize();
            factory->SetName(QString::asprintf("PROG %d", p).toStdString());
        }
        bank.Bank.Programs[p] = *factory;
        bank.Carried[p] = true;
    }
    panel.TakeBank(bank);
    panel.PCProgramClick(panel.FProgramButtons[7]);
    panel.VSProgramClick(panel.FVSButtons[42]);
    // A single-program dump is four header bytes, the packed program and the closing F7. The
    // fourth header byte is the program number, 42, the same as the button clicked above.
    QByteArray dump(4 + TVSProgram::DumpSize + 1, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(dump.data());
    bytes[0] = 0xF0;
    bytes[1] = 0x01;
    bytes[2] = 0x0A;
    bytes[3] = 42;
    // Packed from the bank just given to the panel, so the answer carries the same program as slot
    // 42 there.
    bank.Bank.Programs[42].Pack(bytes + 4);
    bytes[dump.size() - 1] = 0xF7;
    // Comes after the click because it plays the reply to it; handed in earlier, it would arrive
    // before the panel had asked for anything.
    stage.Instrument().HandleMessage(int(dump.size()), bytes); // the instrument's answer
}

// A left press on the upper half of a mode switch of the open keyboard mode panel.
std::function<void(TStage&, TVSForm&)> PressMode(TAbRockerSwitch* TKeyboardModePanel::*rocker) {
    return [rocker](TStage&, TVSForm& form) {
        auto& panel = static_cast<TKeyboardModePanel&>(form);
        panel.ModeMouseDown(panel.*rocker, Qt::LeftButton, {}, 15, 10);
        Settle();
    };
}

// The instrument sends a parameter change that sets the field to `field`.
void ReceiveParameter(TStage& stage, int16_t parameter, int32_t field) {
    TVSProgram program;
    *program.Field(parameter) = field;
    const uint16_t value = program.GetParameter(uint16_t(parameter));
    const uint8_t status = 0xB0 | stage.Instrument().FDevice.FRightChannel;
    const uint8_t controllers[][2] = {{99, uint8_t(parameter >> 7 & 0x7F)},
                                      {98, uint8_t(parameter & 0x7F)},
                                      {38, uint8_t(value & 0x7F)},
                                      {6, uint8_t(value >> 7 & 0x7F)}};
    for (const auto& [controller, data] : controllers) {
        const uint8_t message[] = {status, controller, data};
        stage.Instrument().HandleMessage(3, message);
    }
    Settle();
}

// The panel on another program of the factory bank, when the real dumps are there.
TPose FactoryPose(int number) {
    // The label and the closure are made here, when the table is first built, not when the picture
    // is taken. Without the dumps the pose has no Before, so its picture shows the initial program
    // under a label that says why.
    const std::optional<TVSProgram> factory = FactoryProgram(number);
    if (!factory)
        return {QString::asprintf("factory program %d (no real dumps)", number)};
    // The program is copied into the closure, since the local optional is gone by the time the
    // pose runs.
    return {QString::asprintf("factory program %d ", number) +
                QString::fromStdString(factory->GetName()),
            [program = *factory](TStage& stage) { stage.Instrument().FEditBuffer = program; }};
}

// One line per panel.
const std::vector<TPanelSheet>& Sheets() {
    static const std::vector<TPanelSheet> sheets = {
        {"panel-amplifier-envelope",
         TMainForm::AmplifierEnvelopeRow,
         36,
         {FactoryPose(55), FactoryPose(93)}},
        {"panel-arpeggiator",
         TMainForm::ArpeggiatorRow,
         66,
         {{"running: MIDI Start received",
           {},
           [](TStage& stage, TVSForm&) {
               const uint8_t start[] = {0xFA, 0, 0};
               stage.Instrument().HandleMessage(3, start);
           }}}},
        {"panel-chorus", TMainForm::ChorusRow, 3},
        {"panel-filter",
         TMainForm::FilterRow,
         0,
         {{"cutoff 120 at opening, then a received cutoff of 99",
           [](TStage& stage) { stage.Instrument().FEditBuffer.Filter.Cutoff = 120; },
           [](TStage& stage, TVSForm&) { ReceiveParameter(stage, 12, 99); }}}},
        {"panel-filter-envelope",
         TMainForm::FilterEnvelopeRow,
         36,
         {FactoryPose(93), FactoryPose(42)}},
        {"panel-keyboard-mode",
         TMainForm::KeyboardModeRow,
         12,
         {{"split mode, split point 60",
           [](TStage& stage) {
               stage.Instrument().FEditBuffer.VoiceControl.KeyboardMode = 1;
               stage.Instrument().FEditBuffer.VoiceControl.SplitPoint = 60;
               stage.Instrument().FEditBuffer.VoiceControl.LinkProgram = 42;
           }},
          {"opened in single mode, then Split", {}, PressMode(&TKeyboardModePanel::SplitMode)},
          {"opened in single mode, then Double", {}, PressMode(&TKeyboardModePanel::DoubleMode)},
          {"double mode, detune 12, delay 127",
           [](TStage& stage) {
               TVSVoiceControl& voices = stage.Instrument().FEditBuffer.VoiceControl;
               voices.KeyboardMode = 2;
               voices.LinkProgram = 42;
               voices.DoubleDetune = 12;
               voices.DoubleDelay = 127;
           }}}},
        {"panel-lfo-group", TMainForm::LFOGroupRow, 7},
        {"panel-midi",
         TMainForm::MidiRow,
         NoFactory,
         {{"right channel 16, left 5",
           [](TStage& stage) {
               stage.Instrument().FDevice.FRightChannel = 15;
               stage.Instrument().FDevice.FLeftChannel = 4;
           }}}},
        {"panel-mix-envelope", TMainForm::MixEnvelopeRow, 25, {FactoryPose(38), FactoryPose(46)}},
        {"panel-modulation", TMainForm::ModulationRow, 93},
        {"panel-oscillator-group",
         TMainForm::OscillatorGroupRow,
         1,
         {{"a user wave, the longest names, noise",
           [](TStage& stage) {
               TVSOscillatorGroup& oscillators = stage.Instrument().FEditBuffer.OscillatorGroup;
               oscillators.Wave = {5, 115, 122, 127};
               oscillators.Coarse = {12, 24, 0, 7};
               oscillators.Fine = {5, 99, 50, 10};
           }}}},
        {"panel-program-select",
         TMainForm::ProgramSelectRow,
         NoFactory,
         {{"factory bank, PC program 7, VS program 42", {}, PoseLibrarian}}},
        {"panel-voice-control",
         TMainForm::VoiceControlRow,
         4,
         {{"unison on, detune 4, pans spread",
           [](TStage& stage) {
               TVSVoiceControl& voices = stage.Instrument().FEditBuffer.VoiceControl;
               voices.UnisonDetune = 4;
               voices.Glide = 30;
               voices.ProgramVolume = 99;
               voices.Pan = {-63, -45, -27, -9, 9, 27, 45, 63};
           }}}},
        {"panel-waveform", TMainForm::WaveformRow, NoFactory},
    };
    return sheets;
}

// The panel of the row opened on that edit buffer, posed, and shot.
QWidget* PanelShot(QWidget* window, int row, const TVSProgram& program, const TPose& pose) {
    TStage stage;
    stage.Instrument().FEditBuffer = program;
    // Maximised, as the program shows it: room for the largest panel.
    stage.Form().resize(1024, 768);
    stage.Form().show();
    if (pose.Before)
        pose.Before(stage);
    stage.Form().PanelMenuClick(stage.Form().PanelMenus[row]);
    TVSForm& panel = *stage.Form().FPanels[row];
    Settle();
    if (pose.After)
        pose.After(stage, panel);
    return Shot(window, panel);
}

TGallerySheet SheetOf(const TPanelSheet& sheet) {
    TGallerySheet result{QString::fromUtf8(sheet.Name), {}};
    const int row = sheet.Row;
    result.States.push_back({QStringLiteral("initial program"), [row](QWidget* window) {
                                 return PanelShot(window, row, TVSProgram(), TPose{});
                             }});
    const std::optional<TVSProgram> factory =
        sheet.Factory == NoFactory ? std::nullopt : FactoryProgram(sheet.Factory);
    if (factory) {
        const QString label = QString::asprintf("factory program %d ", sheet.Factory) +
                              QString::fromStdString(factory->GetName());
        // The closures outlive this call, so row, program and pose are captured by value.
        result.States.push_back({label, [row, program = *factory](QWidget* window) {
                                     return PanelShot(window, row, program, TPose{});
                                 }});
    }
    for (const TPose& pose : sheet.Poses)
        result.States.push_back({pose.Label, [row, pose](QWidget* window) {
                                     return PanelShot(window, row, TVSProgram(), pose);
                                 }});
    return result;
}

} // namespace

std::vector<TGallerySheet> PanelSheets() {
    std::vector<TGallerySheet> sheets;
    for (const TPanelSheet& sheet : Sheets())
        sheets.push_back(SheetOf(sheet));
    return sheets;
}
