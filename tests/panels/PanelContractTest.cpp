// The contract of every panel of the program's panel table, row by row: a panel joins these tests
// by its row. Opening sends nothing and gives the client area its fixed size; an editor panel shows
// every field of a received program, moves its control for a received parameter and sends nothing
// back, and sends exactly its parameter for a key step on a focused control; a panel that closes
// while a broadcast is under way is skipped. The editor panels together show each field on
// exactly one of them.

#include "tests/support/PanelFixture.h"

#include "controls/AbValueControl.h"
#include "forms/CaptionLabel.h"
#include "forms/EditorPanel.h"
#include "run/PanelTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <map>
#include <set>

namespace {

// The client area of each panel.
// The client area of each panel as it opens on the initial program.
const std::map<int, QSize> ClientSizes = {
    {TMainForm::AmplifierEnvelopeRow, {481, 225}},
    {TMainForm::ArpeggiatorRow, {401, 193}},
    {TMainForm::ChorusRow, {300, 112}},
    {TMainForm::FilterRow, {334, 114}},
    {TMainForm::FilterEnvelopeRow, {481, 225}},
    {TMainForm::KeyboardModeRow, {131, 114}}, // single mode
    {TMainForm::LFOGroupRow, {254, 224}},
    {TMainForm::MidiRow, {181, 95}},
    {TMainForm::MixEnvelopeRow, {473, 225}},
    {TMainForm::ModulationRow, {572, 259}},
    {TMainForm::OscillatorGroupRow, {470, 337}},
    {TMainForm::ProgramSelectRow, {603, 373}},
    {TMainForm::VoiceControlRow, {517, 321}},
    {TMainForm::WaveformRow, {271, 134}},
};

// The envelope editors: their values are dragged, and the mix envelope's rates are scroll bars;
// their own tests step those.
const std::set<int> DraggedRows = {TMainForm::AmplifierEnvelopeRow, TMainForm::FilterEnvelopeRow,
                                   TMainForm::MixEnvelopeRow};

class PanelContract : public TPanelTest, public ::testing::WithParamInterface<int> {
protected:
    int Row() const { return GetParam(); }
    TEditorPanel* OpenEditor() {
        TVSForm* panel = Open(Row());
        EXPECT_TRUE(dynamic_cast<TEditorPanel*>(panel)) << "the Edit menu opens an editor panel";
        return dynamic_cast<TEditorPanel*>(panel);
    }
    // Every parameter that the panel shows holds the edit buffer's field.
    void ExpectShowsEditBuffer(const TEditorPanel& panel) {
        for (int16_t parameter : panel.Parameters()) {
            const std::optional<int32_t> shown = panel.Shown(parameter);
            ASSERT_TRUE(shown) << "parameter " << parameter << " has no control that shows it";
            EXPECT_EQ(*shown, FieldValue(VS->FEditBuffer, parameter)) << "parameter " << parameter;
        }
    }
};

TEST_P(PanelContract, OpensWithItsSizeAndSendsNothing) {
    TVSForm* panel = Open(Row());
    ASSERT_TRUE(panel);
    EXPECT_EQ(TakeSent(), QStringList());
    const QSize size = ClientSizes.at(Row());
    EXPECT_EQ(panel->size(), size);
    auto* frame = qobject_cast<QMdiSubWindow*>(panel->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->contentsRect().contains(panel->geometry()))
        << "the frame shows the whole client area";
    auto* editor = dynamic_cast<TEditorPanel*>(panel);
    EXPECT_EQ(editor != nullptr, IsEditorRow(Row()));
    if (editor) {
        EXPECT_TRUE(editor->FSendChanges);
        ExpectShowsEditBuffer(*editor);
    }
    panel->parentWidget()->close();
    Pump();

    // On an edit buffer that differs from the initial program as well.
    VS->FEditBuffer = RandomPanelProgram(11);
    panel = Open(Row());
    ASSERT_TRUE(panel);
    EXPECT_EQ(TakeSent(), QStringList());
    if ((editor = dynamic_cast<TEditorPanel*>(panel)))
        ExpectShowsEditBuffer(*editor);
}

using EditorPanelContract = PanelContract;

TEST_P(EditorPanelContract, ShowsAReceivedProgramAndSendsNoParameter) {
    TEditorPanel* panel = OpenEditor();
    ASSERT_TRUE(panel);
    for (unsigned seed : {1u, 2u, 3u}) {
        ReceiveProgram(RandomPanelProgram(seed));
        EXPECT_EQ(TakeParameters(), TSentParameters()) << "seed " << seed;
        ExpectShowsEditBuffer(*panel);
        EXPECT_TRUE(panel->FSendChanges);
    }
}

TEST_P(EditorPanelContract, AReceivedParameterMovesItsControlAndSendsNothing) {
    TEditorPanel* panel = OpenEditor();
    ASSERT_TRUE(panel);
    const TVSProgram received = RandomPanelProgram(7);
    for (int16_t parameter : panel->Parameters()) {
        ReceiveField(received, parameter);
        EXPECT_EQ(FieldValue(VS->FEditBuffer, parameter), FieldValue(received, parameter));
        EXPECT_EQ(panel->Shown(parameter), FieldValue(received, parameter))
            << "parameter " << parameter;
        EXPECT_EQ(TakeSent(), QStringList()) << "parameter " << parameter;
    }
    // A parameter of another panel moves nothing here.
    std::map<int16_t, std::optional<int32_t>> shown;
    for (int16_t parameter : panel->Parameters())
        shown[parameter] = panel->Shown(parameter);
    for (int other = 0; other <= 226; ++other) {
        const auto& own = panel->Parameters();
        if (std::find(own.begin(), own.end(), other) != own.end() || !NamesAField(other))
            continue;
        panel->ParameterChanged(int16_t(other), int16_t(0xFFFF));
    }
    for (int16_t parameter : panel->Parameters())
        EXPECT_EQ(panel->Shown(parameter), shown[parameter]) << "parameter " << parameter;
    EXPECT_TRUE(panel->FSendChanges);
}

// The bindings of a panel whose caption shows the field rather than the control, which stops at
// the end of its range.
std::vector<const TParameterBinding*> FieldCaptions(const TEditorPanel& panel) {
    std::vector<const TParameterBinding*> bindings;
    for (int16_t parameter : panel.Parameters())
        if (const TParameterBinding* binding = panel.Binding(parameter);
            binding && binding->Control && binding->Caption && binding->Text &&
            binding->Source == TCaptionSource::Field)
            bindings.push_back(binding);
    return bindings;
}

using TCaptions = std::map<int16_t, QString>;

TCaptions CaptionsOf(const std::vector<const TParameterBinding*>& bindings) {
    TCaptions captions;
    for (const TParameterBinding* binding : bindings)
        captions[binding->Parameter] = binding->Caption->Caption();
    return captions;
}

// Each caption shows what its handler builds for the edit buffer's field, or, for a value that has
// no caption (an LFO shape beyond 4), what it showed before. The design texts lack the blank
// that the handlers put after a shape's name.
void ExpectCaptionsShowTheFields(const std::vector<const TParameterBinding*>& bindings,
                                 const TVSProgram& editBuffer, const TCaptions& before,
                                 const std::string& what) {
    for (const TParameterBinding* binding : bindings) {
        const int32_t field = FieldValue(editBuffer, binding->Parameter);
        const std::optional<QString> text = binding->Text(field);
        EXPECT_EQ(binding->Caption->Caption().trimmed(),
                  (text ? *text : before.at(binding->Parameter)).trimmed())
            << what << ": parameter " << binding->Parameter << ", field " << field;
    }
}

// The largest value above the control's end that a program dump carries for the parameter, or
// the end itself when the dump carries nothing above it.
int32_t BeyondTheEnd(const TParameterBinding& binding) {
    const int32_t end = binding.Control->SignalSettings().DigitalTo;
    int32_t beyond = end;
    for (int32_t value = end + 1; value <= end + 40; ++value) {
        TVSProgram program;
        *program.Field(binding.Parameter) = value;
        std::array<uint8_t, TVSProgram::DumpSize> dump{};
        program.Pack(dump.data());
        TVSProgram back;
        back.Unpack(dump.data());
        if (*back.Field(binding.Parameter) == value)
            beyond = value;
    }
    return beyond;
}

// A field-sourced caption shows the field after every refresh, also when its control did not move:
// the field lay beyond the control's end, and now is exactly that end. Each refresh in turn: a
// received program, a received parameter, and an opened patch (a refresh of the whole panel).
TEST_P(EditorPanelContract, AFieldCaptionShowsTheFieldAfterEveryRefresh) {
    TEditorPanel* panel = OpenEditor();
    ASSERT_TRUE(panel);
    const std::vector<const TParameterBinding*> bindings = FieldCaptions(*panel);
    if (bindings.empty())
        GTEST_SKIP() << "no caption of this panel shows its field";
    TVSProgram beyond = RandomPanelProgram(21), end = beyond;
    beyond.VoiceControl.KeyboardMode = end.VoiceControl.KeyboardMode = 2; // every dial shown
    int carried = 0;
    for (const TParameterBinding* binding : bindings) {
        *beyond.Field(binding->Parameter) = BeyondTheEnd(*binding);
        *end.Field(binding->Parameter) = binding->Control->SignalSettings().DigitalTo;
        carried += *beyond.Field(binding->Parameter) != *end.Field(binding->Parameter);
    }
    EXPECT_GT(carried, 0) << "a dump carries a value beyond some control's end";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString patch = folder.filePath("end.tzp");
    {
        QFile file(patch);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const TBytes bytes = Packed(end);
        file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }

    enum TRefresh { Program, Parameters, Patch };
    for (const auto& [refresh, what] :
         std::vector<std::pair<TRefresh, std::string>>{{Program, "a received program"},
                                                       {Parameters, "received parameters"},
                                                       {Patch, "an opened patch"}}) {
        TCaptions before = CaptionsOf(bindings);
        ReceiveProgram(beyond);
        ExpectCaptionsShowTheFields(bindings, VS->FEditBuffer, before, what + ", beyond the end");
        for (const TParameterBinding* binding : bindings)
            EXPECT_EQ(binding->Control->Digit(), binding->Control->SignalSettings().DigitalTo);
        before = CaptionsOf(bindings);
        switch (refresh) {
        case Program:
            ReceiveProgram(end);
            break;
        case Parameters:
            for (const TParameterBinding* binding : bindings)
                ReceiveField(end, binding->Parameter);
            break;
        case Patch:
            Dialogs.Answer(TMsgResult::OK); // discard the received program
            Dialogs.AnswerFile(patch);
            Choose(Form->File1, Form->LoadMenu);
            break;
        }
        for (const TParameterBinding* binding : bindings)
            ASSERT_EQ(FieldValue(VS->FEditBuffer, binding->Parameter),
                      FieldValue(end, binding->Parameter))
                << what;
        ExpectCaptionsShowTheFields(bindings, VS->FEditBuffer, before, what + ", the end");
    }
    EXPECT_EQ(TakeParameters(), TSentParameters());
}

// The real banks hold fields beyond the dials' ends (a chorus depth of 112, a filter envelope
// amount of 111, an LFO shape of 5), as the instrument sends them when the user calls them up:
// each bank in its order, and each such program followed by the first real program that holds
// exactly the end, and by a received parameter of the end.
TEST_P(EditorPanelContract, FieldCaptionsFollowTheRealBanks) {
    TEditorPanel* panel = OpenEditor();
    ASSERT_TRUE(panel);
    const std::vector<const TParameterBinding*> bindings = FieldCaptions(*panel);
    if (bindings.empty())
        GTEST_SKIP() << "no caption of this panel shows its field";
    struct TRealProgram {
        std::string Name;
        uint8_t Number;
        TVSProgram Program;
    };
    std::vector<TRealProgram> programs;
    for (const char* file : {"factory-bank-set1.syx", "rom-cart-bank.syx"}) {
        const std::optional<TBytes> bytes = RealDump(file);
        if (!bytes)
            GTEST_SKIP() << "the real instrument dumps are not here (TAMRIX_REAL_DATA)";
        ASSERT_EQ(bytes->size(), std::size_t(TProphetVS::BankMessageSize)) << file;
        TVSProgramBank bank;
        bank.Unpack(bytes->data() + 4);
        for (int n = 0; n < TVSProgramBank::ProgramCount; ++n)
            programs.push_back({std::string(file) + " program " + std::to_string(n), uint8_t(n),
                                bank.Programs[std::size_t(n)]});
    }
    const auto receive = [&](const TRealProgram& real, const std::string& what) {
        const TCaptions before = CaptionsOf(bindings);
        ReceiveProgram(real.Program, real.Number);
        ExpectCaptionsShowTheFields(bindings, VS->FEditBuffer, before, what);
    };
    for (const TRealProgram& real : programs)
        receive(real, real.Name);

    for (const TRealProgram& real : programs)
        for (const TParameterBinding* binding : bindings) {
            const int32_t end = binding->Control->SignalSettings().DigitalTo;
            if (FieldValue(real.Program, binding->Parameter) <= end)
                continue;
            const auto atTheEnd =
                std::find_if(programs.begin(), programs.end(), [&](const auto& p) {
                    return FieldValue(p.Program, binding->Parameter) == end;
                });
            if (atTheEnd != programs.end()) {
                receive(real, real.Name);
                receive(*atTheEnd, atTheEnd->Name + " after " + real.Name);
            }
            receive(real, real.Name);
            const TCaptions before = CaptionsOf(bindings);
            TVSProgram received = VS->FEditBuffer;
            *received.Field(binding->Parameter) = end;
            ReceiveField(received, binding->Parameter);
            ExpectCaptionsShowTheFields(bindings, VS->FEditBuffer, before,
                                        "a received " + std::to_string(end) + " after " +
                                            real.Name);
        }
    EXPECT_EQ(TakeParameters(), TSentParameters());
}

// The editor panels with a dial or slider that the keyboard turns: all but the envelope editors.
std::vector<int> KeyedRows() {
    std::vector<int> rows;
    for (int row : PanelTableRows(TPanelKinds::Editors))
        if (!DraggedRows.count(row))
            rows.push_back(row);
    return rows;
}

using KeyedPanelContract = PanelContract;

TEST_P(KeyedPanelContract, AKeyStepSendsExactlyItsParameter) {
    TEditorPanel* panel = OpenEditor();
    ASSERT_TRUE(panel);
    // The arpeggiator runs: its rate dial takes input only then (the other panels ignore a Start).
    ReceiveShort(0xFA);
    TVSProgram program = RandomPanelProgram(5);
    // Double mode shows every dial of the keyboard mode panel.
    program.VoiceControl.KeyboardMode = 2;
    ReceiveProgram(program);
    Forget();
    int stepped = 0;
    for (int16_t parameter : panel->Parameters()) {
        const TParameterBinding* binding = panel->Binding(parameter);
        TAbValueControl* control = binding ? binding->Control : nullptr;
        if (!control || !control->isEnabled() || !control->isVisible())
            continue;
        const TSignalSettings& range = control->SignalSettings();
        const bool up = control->Digit() < range.DigitalTo;
        const int expected = control->Digit() + (up ? 1 : -1);
        Key(*control, up ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(control->Digit(), expected);
        EXPECT_EQ(*VS->FEditBuffer.Field(parameter), expected) << "parameter " << parameter;
        EXPECT_EQ(TakeParameters(),
                  TSentParameters({{parameter, VS->FEditBuffer.GetParameter(uint16_t(parameter))}}))
            << "parameter " << parameter;
        ++stepped;
    }
    EXPECT_GT(stepped, 0) << "an editor panel has a control that the keyboard turns";
}

// A panel of the test's own, which closes the panel under test when a program arrives: being
// lower in the stacking order, it hears of the program first.
class TClosingPanel : public TVSForm {
public:
    static inline TVSForm* Target = nullptr;
    void ProgramReceived() override {
        if (Target)
            Target->parentWidget()->close();
    }
};

class PanelClosedDuringABroadcast : public TPanelTest, public ::testing::WithParamInterface<int> {
protected:
    PanelClosedDuringABroadcast() {
        Rows[TMainForm::DebugRow] = {QStringLiteral("&Closer"), CreatePanel<TClosingPanel>};
    }
};

TEST_P(PanelClosedDuringABroadcast, IsSkipped) {
    ASSERT_TRUE(Open(TMainForm::DebugRow));
    QPointer<TVSForm> panel = Open(GetParam());
    ASSERT_TRUE(panel);
    auto* editor = dynamic_cast<TEditorPanel*>(panel.data());
    std::map<int16_t, std::optional<int32_t>> shown;
    if (editor)
        for (int16_t parameter : editor->Parameters())
            shown[parameter] = editor->Shown(parameter);
    TClosingPanel::Target = panel;
    ASSERT_TRUE(Driver.DeliverSysex(In, SingleDump(5, RandomPanelProgram(9)), 0));
    QCoreApplication::sendPostedEvents();
    TClosingPanel::Target = nullptr;
    EXPECT_EQ(Form->FPanels[GetParam()], nullptr);
    if (editor && panel) {
        for (int16_t parameter : editor->Parameters())
            EXPECT_EQ(editor->Shown(parameter), shown[parameter])
                << "the closed panel heard nothing of the program";
    }
    EXPECT_EQ(TakeParameters(), TSentParameters());
    Pump();
    EXPECT_TRUE(panel.isNull()) << "the closed panel is gone";
}

// The editor panels together, all open at once, checked without trusting their own lists: every
// parameter that names a field is in exactly one panel's list, and that panel alone reads a value
// back for it from its controls or pictures; after each received program, every field is read
// back from its panel as the edit buffer holds it.
using EditorPanelsTogether = TPanelTest;

TEST_F(EditorPanelsTogether, EachFieldIsShownByExactlyOnePanelAndFollowsAReceivedProgram) {
    std::map<int, TEditorPanel*> panels;
    for (int row : PanelTableRows(TPanelKinds::Editors)) {
        auto* panel = dynamic_cast<TEditorPanel*>(Open(row));
        ASSERT_TRUE(panel) << "row " << row;
        panels[row] = panel;
    }
    // The panel of each field, found by asking every panel.
    std::map<int16_t, TEditorPanel*> owner;
    for (int parameter = 0; parameter <= 226; ++parameter) {
        std::vector<int> listing, showing;
        for (const auto& [row, panel] : panels) {
            const std::vector<int16_t>& listed = panel->Parameters();
            if (std::find(listed.begin(), listed.end(), parameter) != listed.end())
                listing.push_back(row);
            if (panel->Shown(int16_t(parameter)))
                showing.push_back(row);
        }
        if (!NamesAField(parameter)) {
            EXPECT_TRUE(listing.empty() && showing.empty())
                << "parameter " << parameter << " names no field, yet a panel has it";
            continue;
        }
        EXPECT_EQ(listing.size(), 1u) << "parameter " << parameter << " is in the lists of "
                                      << ::testing::PrintToString(listing);
        EXPECT_EQ(showing, listing) << "parameter " << parameter << ": the panels that show it";
        if (showing.size() == 1)
            owner[int16_t(parameter)] = panels.at(showing.front());
    }
    for (unsigned seed : {4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        ReceiveProgram(RandomPanelProgram(seed));
        for (const auto& [parameter, panel] : owner)
            EXPECT_EQ(panel->Shown(parameter), FieldValue(VS->FEditBuffer, parameter))
                << "parameter " << parameter << " on " << panel->windowTitle().toStdString();
    }
    EXPECT_EQ(TakeParameters(), TSentParameters());
}

INSTANTIATE_TEST_SUITE_P(EveryPanel, PanelClosedDuringABroadcast,
                         ::testing::ValuesIn(PanelTableRows(TPanelKinds::All)), PanelRowName);
INSTANTIATE_TEST_SUITE_P(EveryPanel, PanelContract,
                         ::testing::ValuesIn(PanelTableRows(TPanelKinds::All)), PanelRowName);
INSTANTIATE_TEST_SUITE_P(EveryEditorPanel, EditorPanelContract,
                         ::testing::ValuesIn(PanelTableRows(TPanelKinds::Editors)), PanelRowName);
INSTANTIATE_TEST_SUITE_P(EveryKeyedPanel, KeyedPanelContract, ::testing::ValuesIn(KeyedRows()),
                         PanelRowName);

} // namespace
