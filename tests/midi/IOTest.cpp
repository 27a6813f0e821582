// TIO: the port lists as the port dialog and the start-up routine see them.

#include "midi/IO.h"
#include "LinkTestSupport.h"

namespace {

// OutputEntries is the list expected from Outputs: one entry longer, or empty when there is no
// output port.
struct TListCase {
    const char* Name;
    QStringList Inputs;
    QStringList Outputs;
    QStringList OutputEntries;
};

TEST(IO, ListsThePortsWithTheMapperFirstNamingTheFirstOutput) {
    const std::vector<TListCase> cases = {
        {"two inputs, one output",
         {"USB In", "Synth In"},
         {"USB Out"},
         {"MIDI Mapper (first output: USB Out)", "USB Out"}},
        {"two outputs",
         {"USB In"},
         {"USB Out", "Other"},
         {"MIDI Mapper (first output: USB Out)", "USB Out", "Other"}},
        {"no output port: no first entry either", {"USB In"}, {}, {}},
        {"no port at all", {}, {}, {}},
    };
    for (const TListCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row has its own driver, so ports do not add up from row to row.
        TTestMidiDriver driver;
        for (const QString& name : c.Inputs)
            driver.AddInput(name);
        for (const QString& name : c.Outputs)
            driver.AddOutput(name);
        // The ports must be added before this, as the lists are those the driver has when TIO is
        // constructed.
        const TIO io;
        EXPECT_EQ(io.FInputNames, c.Inputs);
        EXPECT_EQ(io.FInputCount, c.Inputs.size());
        EXPECT_EQ(io.FOutputNames, c.OutputEntries);
        EXPECT_EQ(io.FOutputCount, c.OutputEntries.size());
    }
}

class IOTest : public TLinkTest {};

// Entry i of the output list is port i - 1; entry 0 is port -1, the first output port.
TEST_F(IOTest, ListPositionsAreThePortNumbersThatOpen) {
    // The fixture's VS Out is output port 0, so this becomes port 1 and stands at entry 2.
    Driver.AddOutput("Second Out");
    const TIO io;
    ASSERT_EQ(io.FOutputNames, QStringList({TIO::MapperName("VS Out"), "VS Out", "Second Out"}));
    struct TCase {
        int Entry;
        QString Opened;
    };
    // The entries 0, 1 and 2 connect to ports -1, 0 and 1; the first two reach the same port.
    for (const TCase& c : {TCase{0, "VS Out"}, TCase{1, "VS Out"}, TCase{2, "Second Out"}}) {
        Driver.Events.clear();
        ASSERT_TRUE(VS->FDevice.Connect(0, c.Entry - 1));
        // If no output was opened, value(0) gives an empty string, and the comparison fails
        // instead of indexing out of range.
        EXPECT_EQ(Driver.Events.filter("open output").value(0), "open output " + c.Opened);
    }
}

} // namespace
