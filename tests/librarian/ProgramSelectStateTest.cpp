// The librarian's state on its own: which dump the VS side takes, what the copies, an upload, a
// download, a file and a rename change of the bank, its filled slots and its changed flag.

#include "librarian/ProgramSelectState.h"
#include "librarian/SysexFile.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TVSProgram Program(int seed, const std::string& name) {
    TVSProgram program;
    unsigned state = unsigned(seed) + 1;
    program.Randomize([&state] {
        state = state * 1103515245u + 12345u;
        return int(state >> 1);
    });
    program.SetName(name);
    return program;
}

std::array<uint8_t, TVSProgram::DumpSize> Dump(const TVSProgram& program) {
    std::array<uint8_t, TVSProgram::DumpSize> dump{};
    program.Pack(dump.data());
    return dump;
}

// Requests and dumps in one order: each request is the instrument's next, made by a VS button or
// by anyone else; a dump arrives with the count as it then stands.
struct TStep {
    enum { Button, Other, Dump, Forget } Kind;
    int Program = 0;
};

TEST(ProgramSelectState, TheVSSideTakesTheDumpOfTheLatestRequestOnly) {
    struct Case {
        const char* name;
        std::vector<TStep> steps;
        int takenAt; // the step whose dump the VS side holds at the end, -1 for none
    };
    const std::vector<Case> cases = {
        {"the answer", {{TStep::Button, 42}, {TStep::Dump, 42}}, 1},
        {"a late answer to an earlier click",
         {{TStep::Button, 20}, {TStep::Button, 30}, {TStep::Dump, 20}},
         -1},
        {"both answers late",
         {{TStep::Button, 20}, {TStep::Button, 30}, {TStep::Dump, 20}, {TStep::Dump, 30}},
         3},
        {"a dump nobody asked for", {{TStep::Button, 42}, {TStep::Dump, 5}}, -1},
        {"a later request of someone else",
         {{TStep::Button, 77}, {TStep::Other, 0}, {TStep::Other, 77}, {TStep::Dump, 77}},
         -1},
        {"a transfer began", {{TStep::Button, 42}, {TStep::Forget}, {TStep::Dump, 42}}, -1},
        {"taken once", {{TStep::Button, 42}, {TStep::Dump, 42}, {TStep::Dump, 42}}, 1},
        {"no request at all", {{TStep::Dump, 0}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProgramSelectState state;
        uint32_t requests = 0;
        // Each dump differs, so that the one taken tells which it was.
        const auto dump = [](std::size_t step, int program) {
            return Program(1000 * int(step) + program, "DUMP");
        };
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const TStep& step = c.steps[i];
            switch (step.Kind) {
            case TStep::Button:
                state.Requested(uint8_t(step.Program), ++requests);
                break;
            case TStep::Other:
                ++requests;
                break;
            case TStep::Dump:
                EXPECT_EQ(state.Received(uint8_t(step.Program), requests, dump(i, step.Program)),
                          int(i) == c.takenAt)
                    << i;
                break;
            case TStep::Forget:
                state.ForgetRequest();
                break;
            }
        }
        if (c.takenAt >= 0) {
            const int program = c.steps[std::size_t(c.takenAt)].Program;
            EXPECT_EQ(state.FVSIndex, program);
            EXPECT_EQ(Dump(state.FVSProgram), Dump(dump(std::size_t(c.takenAt), program)));
        } else {
            EXPECT_EQ(state.FVSIndex, TProgramSelectState::None);
            EXPECT_TRUE(state.FVSProgram.IsInit());
        }
    }
}

// The lower Copy needs both selections; it fills its slot and changes the bank, and only then.
TEST(ProgramSelectState, TheLowerCopyNeedsBothSelections) {
    struct Case {
        int pc, vs;
        bool copies;
    };
    for (const Case& c :
         std::vector<Case>{{-1, -1, false}, {3, -1, false}, {-1, 42, false}, {3, 42, true}}) {
        SCOPED_TRACE(testing::Message() << "PC " << c.pc << ", VS " << c.vs);
        TProgramSelectState state;
        if (c.vs >= 0) {
            state.Requested(uint8_t(c.vs), 1);
            ASSERT_TRUE(state.Received(uint8_t(c.vs), 1, Program(c.vs, "VS")));
        }
        if (c.pc >= 0)
            state.SelectPC(c.pc);
        EXPECT_EQ(state.CopyToPC(), c.copies);
        EXPECT_EQ(state.FBankChanged, c.copies);
        EXPECT_EQ(state.FFilled[3], c.copies);
        EXPECT_EQ(state.FPCBank.Programs[3].GetName(), c.copies ? "VS" : "BASIC");
        EXPECT_EQ(state.PCFilled(), c.copies);
    }
}

// A rename changes the bank only when the stored name changes; what is not in the name alphabet
// becomes a space.
TEST(ProgramSelectState, ARenameChangesTheBankOnlyWhenTheNameChanges) {
    TProgramSelectState state;
    EXPECT_EQ(state.Rename("LOST"), "");
    EXPECT_FALSE(state.FBankChanged) << "no PC selection";
    state.SelectPC(8);
    state.FPCBank.Programs[8] = Program(8, "PIANO");
    EXPECT_EQ(state.Rename("PIANO"), "PIANO");
    EXPECT_FALSE(state.FBankChanged);
    EXPECT_EQ(state.Rename("PIANO8"), "PIANO ");
    EXPECT_TRUE(state.FBankChanged);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        EXPECT_EQ(state.FPCBank.Programs[p].GetName(), p == 8 ? "PIANO " : "BASIC") << p;
}

// The bank as a file, an upload and a save leave it: the filled slots and the changed flag.
TEST(ProgramSelectState, AFileAnUploadAndASaveSetTheFilledSlotsAndTheChangedFlag) {
    TProgramSelectState state;
    state.FBankChanged = true;
    TSysexBank file;
    file.Bank.Programs[10] = Program(10, "TEN");
    file.Carried[10] = true;
    state.TakeBank(file);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        EXPECT_EQ(state.FFilled[p], p == 10) << p;
        EXPECT_EQ(state.FPCBank.Programs[p].GetName(), p == 10 ? "TEN" : "BASIC") << p;
    }
    EXPECT_FALSE(state.FBankChanged);

    TVSProgramBank uploaded;
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
        uploaded.Programs[p] = Program(100 + p, "UP");
    state.TakeUpload(uploaded);
    for (int p = 0; p < TVSProgramBank::ProgramCount; ++p) {
        EXPECT_TRUE(state.FFilled[p]) << p;
        EXPECT_EQ(Dump(state.FPCBank.Programs[p]), Dump(uploaded.Programs[p])) << p;
    }
    EXPECT_TRUE(state.FBankChanged);
    state.Saved();
    EXPECT_FALSE(state.FBankChanged);
}

// After a download the VS program is the bank's program of its number once that one went out.
TEST(ProgramSelectState, ADownloadReachesTheVSProgramOnlyOnceItsNumberWentOut) {
    struct Case {
        int vs, sent;
        bool follows;
    };
    for (const Case& c : std::vector<Case>{{-1, 100, false},
                                           {42, 42, false},
                                           {42, 43, true},
                                           {0, 0, false},
                                           {0, 1, true},
                                           {99, 100, true}}) {
        SCOPED_TRACE(testing::Message() << "VS " << c.vs << ", sent " << c.sent);
        TProgramSelectState state;
        for (int p = 0; p < TVSProgramBank::ProgramCount; ++p)
            state.FPCBank.Programs[p] = Program(p, "PC");
        if (c.vs >= 0) {
            state.Requested(uint8_t(c.vs), 1);
            ASSERT_TRUE(state.Received(uint8_t(c.vs), 1, Program(500, "VS")));
        }
        EXPECT_EQ(state.Downloaded(c.sent), c.follows);
        EXPECT_EQ(state.FVSProgram.GetName(), c.follows ? "PC" : c.vs >= 0 ? "VS" : "BASIC");
        EXPECT_FALSE(state.FBankChanged) << "the bank itself stays";
    }
}

} // namespace
