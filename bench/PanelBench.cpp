// The panels' own costs, on the offscreen platform, with the program's panel table on the test
// MIDI driver (so the transport costs next to nothing):
// - a received parameter: the four controller messages of an NRPN parameter handed over to the
//   user-interface thread, dispatched, applied and broadcast to the open panels, up to the moved
//   control and its caption, with the first five panels open;
// - a key step: a key press on a focused dial, up to the parameter's four controller messages
//   handed to the driver.
// - a linked pan drag step: one mouse move of a pan slider with "Move sliders together" checked,
//   which moves all eight sliders, up to the last of their eight parameters' controller messages
//   handed to the driver.
// - a received program: a single-program dump handed over to the user-interface thread,
//   dispatched and unpacked into the edit buffer, and shown by the modulation and arpeggiator
//   panels, up to the last of their 65 controls refreshed (the arpeggiator's Rests lamps).
// - an envelope drag step: one mouse move of the filter envelope's point 1 that changes its level
//   and its rate, up to the redrawn envelope on the screen and the two parameters' controller
//   messages handed to the driver.
// - a received program refreshed and painted: a single-program dump handed over, dispatched and
//   unpacked, every open panel refreshed from it and every paint that this asked for done, with
//   the 13 editor panels open side by side, and with each of them alone.
// On a MIDI cable the four controller messages of one parameter take about 4 ms, eight parameters
// about 31 ms, a program dump about 54 ms.

#include "PanelStage.h"

#include "controls/AbDial.h"
#include "controls/AbHSlider.h"
#include "forms/EditorPanel.h"
#include "midi/ProphetVS.h"
#include "panels/Arpeggiator.h"
#include "panels/EnvelopeImage.h"
#include "panels/Filter.h"
#include "panels/FilterEnvelope.h"
#include "panels/Modulation.h"
#include "panels/VoiceControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

const std::initializer_list<int> FirstFivePanels = {TMainForm::FilterRow, TMainForm::ChorusRow,
                                                    TMainForm::LFOGroupRow, TMainForm::MidiRow,
                                                    TMainForm::WaveformRow};

void ReceivedParameterToTheMovedControl(benchmark::State& state) {
    TPanelStage stage(FirstFivePanels);
    auto& filter = stage.Panel<TFilterPanel>(TMainForm::FilterRow);
    int value = 0;
    for (auto _ : state) {
        value = value == 0 ? 0x2000 : 0; // the cutoff between 0 and 50
        stage.Driver().DeliverShort(In, 0xB0, 99, 0);
        stage.Driver().DeliverShort(In, 0xB0, 98, 12);
        stage.Driver().DeliverShort(In, 0xB0, 38, uint8_t(value & 0x7F));
        stage.Driver().DeliverShort(In, 0xB0, 6, uint8_t(value >> 7));
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(filter.Cutoff->Digit());
    }
    if (filter.Cutoff->Digit() != (value == 0 ? 0 : 50))
        state.SkipWithError("the cutoff dial did not follow");
}
BENCHMARK(ReceivedParameterToTheMovedControl)->Unit(benchmark::kMicrosecond);

void KeyStepToTheDriver(benchmark::State& state) {
    TPanelStage stage(FirstFivePanels);
    auto& filter = stage.Panel<TFilterPanel>(TMainForm::FilterRow);
    filter.Cutoff->setFocus();
    bool up = false;
    for (auto _ : state) {
        up = !up;
        QTest::keyClick(filter.Cutoff, up ? Qt::Key_Up : Qt::Key_Down);
    }
    if (ProphetVS->FEditBuffer.Filter.Cutoff != filter.Cutoff->Digit())
        state.SkipWithError("the key step was not stored");
}
BENCHMARK(KeyStepToTheDriver)->Unit(benchmark::kMicrosecond);

void LinkedPanDragStepToTheDriver(benchmark::State& state) {
    TPanelStage stage({TMainForm::VoiceControlRow});
    auto& panel = stage.Panel<TVoiceControlPanel>(TMainForm::VoiceControlRow);
    panel.LinkSliders->setChecked(true);
    TAbHSlider& slider = *panel.Pan[2];
    const QPoint grip = slider.ButtonRect().center();
    // Two places far enough apart that every step moves all eight sliders.
    const QPoint places[] = {grip - QPoint(60, 0), grip - QPoint(100, 0)};
    QTest::mousePress(&slider, Qt::LeftButton, {}, grip);
    std::size_t step = 0;
    for (auto _ : state)
        QTest::mouseMove(&slider, places[++step % 2]);

    // One more step with the driver's log on: eight parameters, the moved slider's last.
    stage.Driver().LogSends = true;
    QTest::mouseMove(&slider, places[++step % 2]);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, places[step % 2]);
    const auto& sent = stage.Driver().Sent;
    const bool allSent = sent.size() == 32 && sent[28].Bytes == std::vector<uint8_t>{0xB0, 98, 72};
    bool allStored = true;
    for (int32_t pan : ProphetVS->FEditBuffer.VoiceControl.Pan)
        allStored = allStored && pan == slider.Digit();
    if (!allSent || !allStored)
        state.SkipWithError("a drag step did not send the eight linked pans");
}
BENCHMARK(LinkedPanDragStepToTheDriver)->Unit(benchmark::kMicrosecond);

void ReceivedProgramToTheLastControl(benchmark::State& state) {
    TPanelStage stage({TMainForm::ModulationRow, TMainForm::ArpeggiatorRow});
    auto& modulation = stage.Panel<TModulationPanel>(TMainForm::ModulationRow);
    auto& arpeggiator = stage.Panel<TArpeggiatorPanel>(TMainForm::ArpeggiatorRow);
    const TRandomDumps random = RandomDumps(2);
    std::size_t shown = 0;
    for (auto _ : state) {
        shown = 1 - shown;
        stage.Driver().DeliverSysex(In, random.Dumps[shown]);
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(arpeggiator.Row(95).Lit());
    }
    const TVSProgram& last = random.Programs[shown];
    bool follows = arpeggiator.Row(95).Lit() == last.Arpeggiator.Rests &&
                   arpeggiator.Rate->Digit() == last.Arpeggiator.Rate;
    for (int parameter : {96, 101, 128, 208, 226})
        follows =
            follows && modulation.Shown(int16_t(parameter)) ==
                           (parameter < 128 ? *last.Field(parameter)
                                            : int32_t(*TVSProgram(last).SwitchField(parameter)));
    if (!follows)
        state.SkipWithError("the panels did not show the received program");
}
BENCHMARK(ReceivedProgramToTheLastControl)->Unit(benchmark::kMicrosecond);

void EnvelopeDragStepToTheScreenAndTheDriver(benchmark::State& state) {
    TPanelStage stage({TMainForm::FilterEnvelopeRow});
    auto& panel = stage.Panel<TFilterEnvelopePanel>(TMainForm::FilterEnvelopeRow);
    TVSFilterEnvelope& envelope = ProphetVS->FEditBuffer.FilterEnvelope;
    envelope.Rate = {30, 20, 30, 40, 45};
    envelope.Level = {10, 50, 50, 60, 20};
    stage.Form().BroadcastUpdateAll();
    TEnvelopeImage& image = *panel.EnvelopeImage;
    // Point 1's cell at (30, 49); two places a step apart in both directions.
    const QPoint grab = panel.PointRect(1).topLeft() + QPoint(8, 8);
    const QPoint places[] = {grab + QPoint(5, -5), grab};
    QTest::mousePress(&image, Qt::LeftButton, {}, grab);
    std::size_t step = 0;
    for (auto _ : state) {
        QTest::mouseMove(&image, places[++step % 2]);
        // The moved point drawn on the screen, and the pointer put back onto it.
        image.repaint();
        QCoreApplication::sendPostedEvents();
    }

    // One more step with the driver's log on: the level, then the rate.
    stage.Driver().LogSends = true;
    const qint64 drawn = image.Picture().cacheKey();
    QTest::mouseMove(&image, places[++step % 2]);
    QTest::mouseRelease(&image, Qt::LeftButton, {}, places[step % 2]);
    const auto& sent = stage.Driver().Sent;
    const bool bothSent = sent.size() == 8 && sent[0].Bytes == std::vector<uint8_t>{0xB0, 98, 36} &&
                          sent[4].Bytes == std::vector<uint8_t>{0xB0, 98, 30};
    const bool followed = envelope.Rate[0] == (step % 2 == 0 ? 35 : 30) &&
                          envelope.Level[1] == (step % 2 == 0 ? 55 : 50) &&
                          image.Picture().cacheKey() != drawn;
    if (!bothSent || !followed)
        state.SkipWithError("a drag step did not send and draw point 1's level and rate");
}
BENCHMARK(EnvelopeDragStepToTheScreenAndTheDriver)->Unit(benchmark::kMicrosecond);

// A received program shown and painted: the dump handed over, dispatched, unpacked, every open
// panel refreshed, and the paints that this asked for done, on panels spread out so that none
// hides another.
void ReceivedProgramRefreshedAndPainted(benchmark::State& state, const std::vector<int>& rows) {
    TPanelStage stage(rows);
    stage.Spread();
    const TRandomDumps random = RandomDumps(2);
    std::size_t shown = 0;
    for (auto _ : state) {
        shown = 1 - shown;
        stage.Driver().DeliverSysex(In, random.Dumps[shown]);
        Settle();
    }
    // One more, counting its paints.
    const TPaintCounter counter;
    shown = 1 - shown;
    stage.Driver().DeliverSysex(In, random.Dumps[shown]);
    Settle();
    // The MIDI and waveform panels show nothing of a program, and paint nothing for one.
    const bool shows = std::any_of(rows.begin(), rows.end(), [&](int row) {
        return dynamic_cast<TEditorPanel*>(stage.Form().FPanels[row]) != nullptr;
    });
    if ((shows && counter.Paints == 0) || !ShowsEditBuffer(stage.Form()))
        state.SkipWithError("the panels did not show and paint the received program");
    state.counters["paints"] = counter.Paints;
}

void ReceivedProgramOnTheEditorPanels(benchmark::State& state) {
    ReceivedProgramRefreshedAndPainted(state, EditorPanelRows());
}
BENCHMARK(ReceivedProgramOnTheEditorPanels)->Unit(benchmark::kMicrosecond);

// The same with one editor panel at a time, named after its Edit-menu entry.
const bool OnePanelRegistered = [] {
    for (int row : EditorPanelRows())
        benchmark::RegisterBenchmark(
            ("ReceivedProgramOnOnePanel/" + RowName(row).remove(QLatin1Char(' ')))
                .toStdString()
                .c_str(),
            [row](benchmark::State& state) { ReceivedProgramRefreshedAndPainted(state, {row}); })
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace
