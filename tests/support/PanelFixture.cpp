#include "PanelFixture.h"

#include "run/PanelTable.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

void PrintTo(const TSentParameter& sent, std::ostream* out) {
    *out << "(" << sent.Parameter << ", " << sent.Value << ")";
}

int32_t FieldValue(const TVSProgram& program, int parameter) {
    if (const int32_t* field = program.Field(parameter))
        return *field;
    const int index = TVSProgram::SwitchIndex(parameter);
    if (index < 0) {
        ADD_FAILURE() << "parameter " << parameter << " names no field";
        // ADD_FAILURE does not end the test, so a value is still needed; -1 cannot be mistaken for
        // a switch, which gives 0 or 1.
        return -1;
    }
    return program.Modulation.Switch[std::size_t(index)] ? 1 : 0;
}

bool NamesAField(int parameter) {
    return TVSProgram().Field(parameter) || TVSProgram::SwitchIndex(parameter) >= 0;
}

bool IsEditorRow(int row) {
    // The panels that show nothing of the edit buffer.
    return row != TMainForm::MidiRow && row != TMainForm::WaveformRow &&
           row != TMainForm::ProgramSelectRow && row != TMainForm::DebugRow;
}

std::vector<int> PanelTableRows(TPanelKinds kinds) {
    std::vector<int> rows;
    for (int row = 0; row < TMainForm::PanelCount; ++row)
        if (row != TMainForm::DebugRow && PanelTable()[row].Create &&
            (kinds == TPanelKinds::All || IsEditorRow(row)))
            rows.push_back(row);
    return rows;
}

std::string PanelRowName(const ::testing::TestParamInfo<int>& info) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores in a test name, so the spaces and
    // punctuation of a caption are dropped.
    for (const QChar c : PanelTable()[info.param].Caption)
        if (c.isLetterOrNumber())
            name += char(c.unicode());
    return name;
}

int SentValue(int parameter, int32_t field) {
    TVSProgram program;
    *program.Field(parameter) = field;
    return program.GetParameter(uint16_t(parameter));
}

void TPanelTest::SetUp() {
    TMainWindowTest::SetUp();
    // The program shows its main window maximised: room for the largest panel, where the mouse
    // reaches all of it.
    Build({1024, 768});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form));
    ASSERT_TRUE(VS->FDevice.Connect(0, 0));
    Forget();
}

void TPanelTest::Choose(QMenu* menu, QAction* item) {
    QMenuBar* bar = Form->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!menu->isVisible()) {
        ADD_FAILURE() << "the menu " << menu->title().toStdString() << " did not open";
        return;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    if (menu->isVisible())
        menu->close();
    Pump();
}

TVSForm* TPanelTest::Open(int row) {
    Choose(Form->EditMenu, Form->PanelMenus[row]);
    return Form->FPanels[row];
}

namespace {

bool IsController(const TTestMidiDriver::TSent& sent) {
    return !sent.Sysex && sent.Bytes.size() == 3 && (sent.Bytes[0] & 0xF0) == 0xB0;
}

} // namespace

// Controllers 99 and 98 carry the high and low seven bits of the number, 6 and 38 those of the
// value. The pair is complete at 6, so 38 has to come before it: 99=1, 98=2, 38=5, 6=1 gives (130,
// 133). Other messages are taken and dropped, so a later TakeOthers does not see them.
TSentParameters TPanelTest::TakeParameters() {
    TSentParameters parameters;
    int number = 0, value = 0;
    for (const auto& sent : Take()) {
        if (!IsController(sent))
            continue;
        const int data = sent.Bytes[2];
        switch (sent.Bytes[1]) {
        case 98:
            number = (number & ~0x7F) | data;
            break;
        case 99:
            number = (number & 0x7F) | data << 7;
            break;
        case 38:
            value = (value & ~0x7F) | data;
            break;
        case 6:
            value = (value & 0x7F) | data << 7;
            parameters.push_back({number, value});
            break;
        default:
            break;
        }
    }
    return parameters;
}

QStringList TPanelTest::TakeOthers() {
    QStringList others;
    for (const auto& sent : Take())
        if (!IsController(sent))
            others << Hex(sent.Bytes);
    return others;
}

void TPanelTest::ReceiveParameter(int parameter, int value) {
    // The link's own channel is used, and the order ends with controller 6, as in TakeParameters.
    // A value of 300 goes as 44 in controller 38 and 2 in controller 6.
    const uint8_t status = 0xB0 | VS->FDevice.FRightChannel;
    ASSERT_TRUE(Driver.DeliverShort(In, status, 99, uint8_t(parameter >> 7 & 0x7F)));
    ASSERT_TRUE(Driver.DeliverShort(In, status, 98, uint8_t(parameter & 0x7F)));
    ASSERT_TRUE(Driver.DeliverShort(In, status, 38, uint8_t(value & 0x7F)));
    ASSERT_TRUE(Driver.DeliverShort(In, status, 6, uint8_t(value >> 7 & 0x7F)));
    Pump();
}

void TPanelTest::ReceiveField(const TVSProgram& program, int parameter) {
    ReceiveParameter(parameter, program.GetParameter(uint16_t(parameter)));
}

void TPanelTest::ReceiveProgram(const TVSProgram& program, uint8_t number) {
    ASSERT_TRUE(Driver.DeliverSysex(In, SingleDump(number, program), 256));
    Pump();
}

void TPanelTest::ReceiveShort(uint8_t status, uint8_t data1, uint8_t data2) {
    ASSERT_TRUE(Driver.DeliverShort(In, status, data1, data2));
    Pump();
}

void TPanelTest::Key(QWidget& control, Qt::Key key) {
    control.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&control, key);
}
