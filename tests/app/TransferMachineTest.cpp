#include "app/TransferMachine.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "P" and the number (through QString: GCC 12 warns wrongly about "P" + std::to_string at -O3).
std::string Named(int program) {
    return QStringLiteral("P%1").arg(program).toStdString();
}

// An instrument that records what the transfer asks of it; the test plays its answers.
class TFakeInstrument : public TTransferInstrument {
public:
    std::vector<int> Requests;
    std::vector<int> Sent;
    std::vector<std::string> SentNames; // of the programs sent, in order
    int Attempts = 0;
    bool SendSucceeds = true;
    bool Gone = false; // a failed send failed for a lost connection
    uint8_t FProgramNumber = 99;
    TVSProgram FEditBuffer;
    TVSProgramBank FBank;

    bool RequestProgram(uint8_t program) override {
        Requests.push_back(program);
        FProgramNumber = program;
        return true;
    }
    bool SendProgram(uint8_t program, const TVSProgram& source) override {
        ++Attempts;
        if (!SendSucceeds)
            return false;
        Sent.push_back(program);
        SentNames.push_back(source.Name);
        return true;
    }
    bool Unreachable() const override { return !SendSucceeds && Gone; }
    uint8_t ProgramNumber() const override { return FProgramNumber; }
    const TVSProgram& EditBuffer() const override { return FEditBuffer; }
    TVSProgramBank& Bank() override { return FBank; }

    // A dump of `program` arrives and has been shown: the edit buffer holds it.
    void Dump(uint8_t program, TTransferMachine& machine) {
        FProgramNumber = program;
        FEditBuffer.Randomize();
        FEditBuffer.Name = Named(program);
        machine.UploadStep();
    }
};

class TFakeView : public TTransferView {
public:
    std::vector<int> Shown;
    int Completed = 0;
    bool Cancelled = false;
    int Failed = 0;
    void ShowProgress(int done) override { Shown.push_back(done); }
    void Complete() override { ++Completed; }
    void Fail() override {
        ++Failed;
        Cancelled = true;
    }
    bool Finished() const override { return Cancelled || Completed > 0; }
};

class TransferMachine : public ::testing::Test {
protected:
    TFakeInstrument Instrument;
    TFakeView View;
    TTransferMachine Machine{Instrument};

    void SetUp() override {
        Machine.SetView(&View);
        Machine.Tick(); // the start-up tick
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            Machine.Tick();
    }
};

TEST_F(TransferMachine, StartUpRunsOnceOnTheFirstTickEvenWhileItsDialogsTick) {
    TFakeInstrument instrument;
    TTransferMachine machine(instrument);
    int startUps = 0;
    machine.OnStartUp = [&] {
        ++startUps;
        EXPECT_EQ(machine.FState, TTransferMachine::Idle);
        for (int i = 0; i < 50; ++i) // ticks served while a modal dialog of the start-up is open
            machine.Tick();
    };
    EXPECT_EQ(machine.FState, TTransferMachine::StartUpPending);
    machine.Tick();
    machine.Tick();
    EXPECT_EQ(startUps, 1);
    EXPECT_TRUE(instrument.Requests.empty());
}

TEST_F(TransferMachine, IdleCountDownRunsToZeroAndStays) {
    Machine.FTimeoutTicks = 3;
    Ticks(2);
    EXPECT_EQ(Machine.FTimeoutTicks, 1);
    Ticks(5);
    EXPECT_EQ(Machine.FTimeoutTicks, 0);
    EXPECT_TRUE(Instrument.Requests.empty());
    EXPECT_TRUE(Instrument.Sent.empty());
}

TEST_F(TransferMachine, WholeUploadStoresEveryProgramInItsPlace) {
    Machine.BeginUpload();
    Machine.Tick();
    ASSERT_EQ(Instrument.Requests, std::vector<int>{0});
    for (int p = 0; p < 100; ++p) {
        ASSERT_EQ(Instrument.Requests.back(), p);
        Instrument.Dump(static_cast<uint8_t>(p), Machine); // the next request goes out at once
    }
    std::vector<int> expected;
    for (int p = 0; p < 100; ++p)
        expected.push_back(p);
    EXPECT_EQ(Instrument.Requests, expected) << "one request per program, without ticks";
    for (int p = 0; p < 100; ++p)
        EXPECT_EQ(Instrument.FBank.Programs[p].Name, Named(p));
    std::vector<int> shown;
    for (int p = 1; p <= 100; ++p)
        shown.push_back(p);
    EXPECT_EQ(View.Shown, shown);
    EXPECT_EQ(View.Completed, 1);
    Ticks(100); // until the window has closed the machine stays in the upload, asking nothing
    EXPECT_EQ(Instrument.Requests.size(), 100u);
}

TEST_F(TransferMachine, UnansweredRequestIsRepeatedEveryTwentyTicks) {
    Machine.BeginUpload();
    Machine.Tick();
    Instrument.Dump(0, Machine);
    ASSERT_EQ(Instrument.Requests, (std::vector<int>{0, 1}));
    // Program 1's answer is lost.
    Ticks(19);
    EXPECT_EQ(Instrument.Requests.size(), 2u);
    Machine.Tick();
    EXPECT_EQ(Instrument.Requests, (std::vector<int>{0, 1, 1}));
    Ticks(40);
    EXPECT_EQ(Instrument.Requests, (std::vector<int>{0, 1, 1, 1, 1}));
    Instrument.Dump(1, Machine);
    EXPECT_EQ(Instrument.Requests.back(), 2);
    EXPECT_EQ(View.Shown, (std::vector<int>{1, 2}));
}

TEST_F(TransferMachine, ForeignDumpDoesNotAdvanceTheUpload) {
    Machine.BeginUpload();
    Machine.Tick();
    Instrument.Dump(0, Machine);
    const std::string stored = Instrument.FBank.Programs[0].Name;
    for (uint8_t other : {0, 2, 57, 99}) { // program 1 is awaited
        Instrument.Dump(other, Machine);
        EXPECT_EQ(Machine.FUploadIndex, 1);
    }
    EXPECT_EQ(Instrument.FBank.Programs[0].Name, stored);
    EXPECT_EQ(Instrument.FBank.Programs[1].Name, "BASIC");
    EXPECT_EQ(View.Shown, std::vector<int>{1});
    EXPECT_EQ(Instrument.Requests, (std::vector<int>{0, 1}));
}

// The instrument sends its whole bank while an upload runs (the dispatch then replaces the bank):
// when the upload ends, the bank holds what the upload collected, whatever came between.
TEST_F(TransferMachine, ABankArrivingDuringAnUploadDoesNotMixIntoIt) {
    for (bool completed : {true, false}) {
        SCOPED_TRACE(completed ? "completed" : "cancelled after 60");
        Instrument.FBank = TVSProgramBank();
        View.Completed = 0;
        Machine.BeginUpload();
        Machine.Tick();
        const int last = completed ? 100 : 60;
        for (int p = 0; p < last; ++p) {
            if (p == 30)
                for (TVSProgram& program : Instrument.FBank.Programs)
                    program.Name = "FOREIGN";
            Instrument.Dump(static_cast<uint8_t>(p), Machine);
        }
        Machine.End();
        for (int p = 0; p < last; ++p)
            EXPECT_EQ(Instrument.FBank.Programs[p].Name, Named(p)) << p;
        for (int p = last; p < 100; ++p)
            EXPECT_EQ(Instrument.FBank.Programs[p].Name, "FOREIGN") << p;
    }
}

TEST_F(TransferMachine, DumpsOutsideAnUploadAreNotStored) {
    for (uint8_t state : {TTransferMachine::Idle, TTransferMachine::Downloading}) {
        Machine.FState = state;
        Instrument.Dump(0, Machine);
        EXPECT_EQ(Instrument.FBank.Programs[0].Name, "BASIC");
    }
    Machine.BeginUpload();
    Machine.Tick();
    Machine.End(); // cancelled
    Instrument.Dump(0, Machine);
    EXPECT_EQ(Instrument.FBank.Programs[0].Name, "BASIC");
    EXPECT_TRUE(View.Shown.empty());
}

// Cancel has been pressed, and the window closes after what is already due: a tick, a dump.
TEST_F(TransferMachine, NothingMovesOnceTheWindowHasItsResult) {
    Machine.BeginUpload();
    Machine.Tick();
    Instrument.Dump(0, Machine);
    View.Cancelled = true;
    Instrument.Dump(1, Machine);
    Ticks(40);
    EXPECT_EQ(Instrument.Requests, (std::vector<int>{0, 1}));
    EXPECT_EQ(Instrument.FBank.Programs[1].Name, "BASIC");
    EXPECT_EQ(View.Shown, std::vector<int>{1});

    View.Cancelled = false;
    Machine.BeginDownload();
    Ticks(3);
    View.Cancelled = true;
    Ticks(40);
    EXPECT_EQ(Instrument.Sent, (std::vector<int>{0, 1, 2}));
}

TEST_F(TransferMachine, DownloadSendsOneProgramPerTick) {
    for (int p = 0; p < 100; ++p)
        Instrument.FBank.Programs[p].Name = Named(p);
    Machine.BeginDownload();
    for (int tick = 1; tick <= 100; ++tick) {
        Machine.Tick();
        ASSERT_EQ(Instrument.Sent.size(), static_cast<size_t>(tick));
        EXPECT_EQ(View.Completed, tick == 100 ? 1 : 0);
    }
    Ticks(30);
    EXPECT_EQ(Instrument.Sent.size(), 100u);
    for (int p = 0; p < 100; ++p)
        EXPECT_EQ(Instrument.SentNames[std::size_t(p)], Named(p)) << p;
    EXPECT_EQ(View.Shown.back(), 100);
    EXPECT_TRUE(Instrument.Requests.empty()) << "a download waits for no answer";
}

// The librarian's own bank in place of the instrument object's: the upload fills it, the
// download sends it, and the instrument object's bank is left alone by both.
TEST_F(TransferMachine, TransfersOfAnotherBankLeaveTheInstrumentsBankAlone) {
    for (TVSProgram& program : Instrument.FBank.Programs)
        program.Name = "OWN";
    for (bool completed : {true, false}) {
        SCOPED_TRACE(completed ? "completed" : "cancelled after 40");
        TVSProgramBank other;
        View.Completed = 0;
        Machine.BeginUpload(other);
        Machine.Tick();
        const int last = completed ? 100 : 40;
        for (int p = 0; p < last; ++p)
            Instrument.Dump(static_cast<uint8_t>(p), Machine);
        Machine.End();
        EXPECT_EQ(Machine.FUploadIndex, last);
        for (int p = 0; p < 100; ++p) {
            EXPECT_EQ(other.Programs[p].Name, p < last ? Named(p) : "BASIC") << p;
            EXPECT_EQ(Instrument.FBank.Programs[p].Name, "OWN") << p;
        }
    }

    TVSProgramBank source;
    for (int p = 0; p < 100; ++p)
        source.Programs[p].Name = Named(p);
    View.Completed = 0;
    Machine.BeginDownload(source);
    Ticks(100);
    Machine.End();
    ASSERT_EQ(Instrument.SentNames.size(), 100u);
    for (int p = 0; p < 100; ++p)
        EXPECT_EQ(Instrument.SentNames[std::size_t(p)], Named(p)) << p;
    EXPECT_EQ(View.Completed, 1);

    // The next transfer without a bank of its own is the instrument's again.
    View.Completed = 0;
    Machine.BeginDownload();
    Ticks(1);
    EXPECT_EQ(Instrument.SentNames.back(), "OWN");
}

TEST_F(TransferMachine, FailedSendIsTriedAgainTwentyTicksLater) {
    Instrument.SendSucceeds = false;
    Machine.BeginDownload();
    std::vector<int> attempts;
    for (int tick = 1; tick <= 61; ++tick) {
        const int before = Instrument.Attempts;
        Machine.Tick();
        if (Instrument.Attempts != before)
            attempts.push_back(tick);
    }
    EXPECT_EQ(attempts, (std::vector<int>{1, 21, 41, 61}));
    EXPECT_TRUE(View.Shown.empty()) << "the progress bar stays at 0";
    Instrument.SendSucceeds = true;
    Ticks(20);
    EXPECT_EQ(Instrument.Sent, std::vector<int>{0});
    Machine.Tick();
    EXPECT_EQ(Instrument.Sent, (std::vector<int>{0, 1}));
}

// The instrument's port or the MIDI system has gone: nothing that follows would arrive either,
// so the download ends at once, and says so, instead of trying for ever.
TEST_F(TransferMachine, ASendThatFindsTheInstrumentGoneEndsTheDownload) {
    Instrument.SendSucceeds = false;
    Instrument.Gone = true;
    Machine.BeginDownload();
    const int before = Instrument.Attempts;
    Ticks(45);
    EXPECT_EQ(Instrument.Attempts, before + 1) << "tried again";
    EXPECT_EQ(View.Failed, 1);
    EXPECT_TRUE(Machine.Unreachable());
    EXPECT_TRUE(View.Shown.empty());
    Machine.End();
    Instrument.SendSucceeds = true;
    View.Cancelled = false;  // a new transfer window
    Machine.BeginDownload(); // and a new download tries again
    EXPECT_FALSE(Machine.Unreachable());
    Ticks(1);
    EXPECT_EQ(Instrument.Sent, std::vector<int>{0});
}

} // namespace
