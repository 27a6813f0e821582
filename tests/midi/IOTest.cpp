// TIO: the port lists as the port dialog and the start-up routine see them.

#include "midi/IO.h"
#include "LinkTestSupport.h"
#include "midi/MidiDevice.h"

namespace {

struct TListCase {
    const char* Name;
    QStringList Inputs;
    QStringList Outputs;
    bool VirtualPorts;
    QStringList OutputEntries;
};

TEST(IO, ListsThePortsWithTheVirtualOutputFirst) {
    const std::vector<TListCase> cases = {
        {"two inputs, one output",
         {"USB In", "Synth In"},
         {"USB Out"},
         true,
         {"Tamrix Out", "USB Out"}},
        {"no virtual ports: entry 0 stands for the first output",
         {"USB In"},
         {"USB Out", "Other"},
         false,
         {"USB Out", "USB Out", "Other"}},
        {"no output port: no first entry either", {"USB In"}, {}, true, {}},
        {"no port at all", {}, {}, true, {}},
    };
    for (const TListCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TTestMidiDriver driver;
        driver.VirtualPorts = c.VirtualPorts;
        for (const QString& name : c.Inputs)
            driver.AddInput(name);
        for (const QString& name : c.Outputs)
            driver.AddOutput(name);
        const TIO io;
        EXPECT_EQ(io.FInputNames, c.Inputs);
        EXPECT_EQ(io.FInputCount, c.Inputs.size());
        EXPECT_EQ(io.FOutputNames, c.OutputEntries);
        EXPECT_EQ(io.FOutputCount, c.OutputEntries.size());
    }
}

class IOTest : public TLinkTest {};

// Entry i of the output list is port i - 1; entry 0 is port -1.
TEST_F(IOTest, ListPositionsAreThePortNumbersThatOpen) {
    Driver.AddOutput("Second Out");
    const TIO io;
    ASSERT_EQ(io.FOutputNames, QStringList({"Tamrix Out", "VS Out", "Second Out"}));
    struct TCase {
        int Entry;
        QString Opened;
    };
    for (const TCase& c : {TCase{0, "Tamrix Out"}, TCase{1, "VS Out"}, TCase{2, "Second Out"}}) {
        Driver.Events.clear();
        ASSERT_TRUE(VS->FDevice.Connect(0, c.Entry - 1));
        EXPECT_EQ(Driver.Events.filter("open output").value(0), "open output " + c.Opened);
    }
}

} // namespace
