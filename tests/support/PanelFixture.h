#pragma once

// The fixture of the panel tests: the main window's fixture, with the window at a size that holds
// the largest panel and the ports open in the instrument link. A test opens a panel by its row
// from the Edit menu, operates it with real input events, reads what reached the driver as
// (parameter, value) pairs, and feeds what the instrument sends through the real dispatch.

#include "tests/support/DumpBytes.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RandomPanelProgram.h"

#include <memory>
#include <ostream>
#include <random>
#include <vector>

// An NRPN parameter change as the driver sent it: four controller messages on one channel.
struct TSentParameter {
    int Parameter = 0;
    int Value = 0;
    bool operator==(const TSentParameter&) const = default;
};
void PrintTo(const TSentParameter& sent, std::ostream* out);
using TSentParameters = std::vector<TSentParameter>;

// The 14-bit value that the instrument link sends for a value parameter whose field holds that.
int SentValue(int parameter, int32_t field);

// A program's value of a parameter that a panel shows: its value field, or its routing switch as
// 0 or 1 (a failure for a number that names neither); and whether the number names one of them.
int32_t FieldValue(const TVSProgram& program, int parameter);
bool NamesAField(int parameter);

// The rows of the program's panel table that have their panel, the monitor's aside: all, or only
// those of editor panels (which show the edit buffer); and a row's name for a test's name.
enum class TPanelKinds { All, Editors };
std::vector<int> PanelTableRows(TPanelKinds kinds);
bool IsEditorRow(int row);
std::string PanelRowName(const ::testing::TestParamInfo<int>& info);

class TPanelTest : public TMainWindowTest {
protected:
    void SetUp() override;

    // A menu item chosen with the mouse, as the user does: the menu in the bar, then the item.
    void Choose(QMenu* menu, QAction* item);
    // The row's panel, opened (or brought to the front) from the Edit menu as the user does.
    TVSForm* Open(int row);
    template <class TPanel>
    TPanel* Open(int row) {
        return dynamic_cast<TPanel*>(Open(row));
    }

    // What reached the driver since the last Take...: the parameter changes in order, and every
    // other message as a hex line (program changes answering received dumps, dumps, requests).
    // TakeSent takes every message as a hex line, the parameters along.
    TSentParameters TakeParameters();
    QStringList TakeOthers();

    // The instrument sends, and the user-interface thread takes it.
    void ReceiveParameter(int parameter, int value);
    // A program as the instrument sends it: a parameter of the edit buffer set to the field.
    void ReceiveField(const TVSProgram& program, int parameter);
    void ReceiveProgram(const TVSProgram& program, uint8_t number = 5);
    void ReceiveShort(uint8_t status, uint8_t data1 = 0, uint8_t data2 = 0);

    // A key pressed on a control that has the keyboard focus.
    static void Key(QWidget& control, Qt::Key key);
};
