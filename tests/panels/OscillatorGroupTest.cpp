// The oscillator group panel beyond the contract: the wave names over the whole dial and outside
// it, the frequency captions and which handler built them, the captions' places and the tab order;
// through real key events and the real dispatch, with what reached the driver.

#include "tests/support/PanelFixture.h"

#include "controls/AbDial.h"
#include "forms/CaptionLabel.h"
#include "forms/Centring.h"
#include "panels/OscillatorGroup.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <limits>

namespace {

// The names of the wave table; every number not listed has none.
QString ExpectedName(int wave) {
    // The comparison is signed, so the negative numbers count as user defined along with 0 to 31,
    // and the switch only ever sees 32 and up.
    if (wave < 32)
        return "user defined";
    switch (wave) {
    case 32:
        return "sine";
    case 33:
        return "sawtooth";
    case 34:
        return "square";
    case 45:
    case 46:
        return "pulse";
    case 60:
        return "bassbell";
    case 75:
    case 76:
        return "vocal";
    // Two numbers that are not neighbours share this name; 114 and 124, which lie between them,
    // are unlisted and fall through to the empty default.
    case 113:
    case 125:
        return "bell partials";
    case 115:
        return "sawtooth 3rd and 5th";
    case 116:
        return "sine 5th";
    case 117:
        return "sine 2-octave";
    case 118:
        return "sine 4-octave";
    case 119:
        return "sawtooth 5th";
    case 120:
        return "sawtooth 2-octave";
    case 121:
        return "square 5th";
    case 122:
        return "square octave+5th";
    case 123:
        return "square 2-octave";
    case 126:
        return "off";
    case 127:
        return "noise";
    default:
        return "";
    }
}

// Adds the two steps these cases share: opening the panel from its row, and delivering a program
// that differs from the edit buffer in one column's frequency at most.
class OscillatorGroupTest : public TPanelTest {
protected:
    // A failed opening is recorded here but still returns null, since a fatal assertion cannot be
    // used in a function that returns a value. Each caller therefore asserts the pointer before
    // using it.
    TOscillatorGroupPanel* OpenPanel() {
        auto* panel = Open<TOscillatorGroupPanel>(TMainForm::OscillatorGroupRow);
        EXPECT_TRUE(panel);
        return panel;
    }
    // The instrument sends a program with these frequencies in one column.
    void ReceiveFrequency(int column, int32_t coarse, int32_t fine) {
        // Starting from a copy of the edit buffer keeps every other field as it is, so a case can
        // change coarse or fine alone and see which handler that runs.
        TVSProgram program = VS->FEditBuffer;
        program.OscillatorGroup.Coarse[std::size_t(column)] = coarse;
        program.OscillatorGroup.Fine[std::size_t(column)] = fine;
        ReceiveProgram(program);
    }
};

TEST_F(OscillatorGroupTest, OpensOnTheInitialProgram) {
    TOscillatorGroupPanel* panel = OpenPanel();
    ASSERT_TRUE(panel);
    // The columns open on waves 32 to 35, and 35 has no entry in the table, hence the empty fourth
    // name.
    const char* names[] = {"sine", "sawtooth", "square", ""};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(panel->WaveDisplay[i]->Caption(), QString("Waveform: %1").arg(32 + i));
        EXPECT_EQ(panel->WaveName[i]->text(), names[i]);
        EXPECT_EQ(panel->FrequencyDisplay[i]->Caption(), "Frequency: 0.00");
    }
}

TEST_F(OscillatorGroupTest, AColumnAtTheDesignValuesKeepsItsDesignTexts) {
    // Written straight into the edit buffer before the panel exists, so the panel has to pick the
    // values up as it opens, not from a received program.
    VS->FEditBuffer.OscillatorGroup.Wave[3] = 127;
    VS->FEditBuffer.OscillatorGroup.Coarse[3] = 24;
    VS->FEditBuffer.OscillatorGroup.Fine[3] = 99;
    TOscillatorGroupPanel* panel = OpenPanel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->WaveDisplay[3]->Caption(), "Waveform: 127");
    EXPECT_EQ(panel->WaveName[3]->text(), "noise");
    EXPECT_EQ(panel->FrequencyDisplay[3]->Caption(), "Frequency: 24.99");
}

TEST_F(OscillatorGroupTest, EveryWaveOfTheDialHasItsName) {
    TOscillatorGroupPanel* panel = OpenPanel();
    ASSERT_TRUE(panel);
    TAbDial& wave = *panel->Wave[1];
    Key(wave, Qt::Key_Home);
    ASSERT_EQ(wave.Digit(), 0);
    // Drops whatever the jump to 0 sent, so that the first Up is checked against its own parameter
    // alone.
    Forget();
    for (int number = 0; number <= 127; ++number) {
        if (number > 0)
            Key(wave, Qt::Key_Up);
        // Fatal, because after one missed step every later number would be compared with the wrong
        // name.
        ASSERT_EQ(wave.Digit(), number);
        EXPECT_EQ(panel->WaveDisplay[1]->Caption(), QString("Waveform: %1").arg(number));
        EXPECT_EQ(panel->WaveName[1]->text(), ExpectedName(number)) << "wave " << number;
        EXPECT_EQ(VS->FEditBuffer.OscillatorGroup.Wave[1], number);
        if (number > 0) {
            // Parameter 1 is the wave of column 1. Taking the list on each round shows that one
            // key step sends one parameter and nothing else.
            EXPECT_EQ(TakeParameters(), TSentParameters({{1, SentValue(1, number)}}))
                << "wave " << number;
        }
    }
}

TEST_F(OscillatorGroupTest, WavesOutsideTheDialByASignedTest) {
    struct Case {
        int32_t wave;
        const char* name;
    };
    const Case cases[] = {
        {-1, "user defined"},
        {std::numeric_limits<int32_t>::min(), "user defined"},
        {128, ""},
        {200, ""},
        {std::numeric_limits<int32_t>::max(), ""},
    };
    // Calls the naming function directly, since the dial stops at 0 and 127. An unsigned
    // comparison would make -1 a huge number and give it no name.
    for (const Case& c : cases)
        EXPECT_EQ(OscillatorWaveName(c.wave), c.name) << c.wave;
}

TEST_F(OscillatorGroupTest, TheFrequencyCaptionIsBuiltByTheHandlerThatRanLast) {
    enum TAction { ReceivedProgram, ReceivedCoarse, CoarseUp, FineDown };
    struct Case {
        const char* what;
        int column;
        int32_t coarse, fine; // the frequency shown before
        TAction action;
        int32_t newCoarse, newFine; // received, or the fields after the key
        const char* caption;
        // What the dials show, which differs from the fields once a value is out of range: a fine
        // of 120 stands at 99.
        int coarseDial, fineDial;
        int sent; // the parameter a key sends, or -1
    };
    // A handler takes its own half of the caption from its dial, which stops at 24 or 99, and the
    // other half from the edit buffer. When 30.50 replaces 10.20 the fine handler runs last and
    // shows the buffer's 30. When 30.20 replaces it only coarse has changed, so the coarse handler
    // shows its dial's 24.
    const Case cases[] = {
        {"in range", 0, 0, 0, ReceivedProgram, 12, 5, "Frequency: 12.05", 12, 5, -1},
        {"fine 10 has no 0", 1, 0, 0, ReceivedProgram, 3, 10, "Frequency: 3.10", 3, 10, -1},
        {"both out of range, the fine handler last", 2, 10, 20, ReceivedProgram, 30, 50,
         "Frequency: 30.50", 24, 50, -1},
        {"coarse out of range alone, the coarse handler last", 3, 10, 20, ReceivedProgram, 30, 20,
         "Frequency: 24.20", 24, 20, -1},
        {"fine out of range", 0, 10, 20, ReceivedProgram, 5, 120, "Frequency: 5.99", 5, 99, -1},
        {"fine out of range alone", 1, 10, 20, ReceivedProgram, 10, 120, "Frequency: 10.99", 10, 99,
         -1},
        {"another coarse beyond the dial still runs its handler", 2, 30, 50, ReceivedProgram, 31,
         50, "Frequency: 24.50", 24, 50, -1},
        {"a received coarse parameter", 1, 4, 7, ReceivedCoarse, 9, 7, "Frequency: 9.07", 9, 7, -1},
        {"the coarse dial turned, fine beyond its dial", 3, 10, 120, CoarseUp, 11, 120,
         "Frequency: 11.120", 11, 99, 7},
        {"the fine dial turned below 10", 2, 12, 8, FineDown, 12, 7, "Frequency: 12.07", 12, 7, 10},
        {"the fine dial turned, coarse beyond its dial", 0, 30, 1, FineDown, 30, 0,
         "Frequency: 30.00", 24, 0, 8},
    };
    for (const Case& c : cases) {
        TOscillatorGroupPanel* panel = OpenPanel();
        ASSERT_TRUE(panel);
        const auto i = std::size_t(c.column);
        // Sets the starting frequency of the case, whatever the case before left in the edit
        // buffer; what this sent is then forgotten.
        ReceiveFrequency(c.column, c.coarse, c.fine);
        Forget();
        switch (c.action) {
        case ReceivedProgram:
            ReceiveFrequency(c.column, c.newCoarse, c.newFine);
            break;
        case ReceivedCoarse: {
            TVSProgram program = VS->FEditBuffer;
            program.OscillatorGroup.Coarse[i] = c.newCoarse;
            // Parameters 4 to 7 are the coarse values of the four columns, and 8 to 11 the fine
            // ones.
            ReceiveField(program, 4 + c.column);
            break;
        }
        case CoarseUp:
            Key(*panel->Coarse[i], Qt::Key_Up);
            break;
        case FineDown:
            Key(*panel->Fine[i], Qt::Key_Down);
            break;
        }
        EXPECT_EQ(panel->FrequencyDisplay[i]->Caption(), c.caption) << c.what;
        EXPECT_EQ(panel->Coarse[i]->Digit(), c.coarseDial) << c.what;
        EXPECT_EQ(panel->Fine[i]->Digit(), c.fineDial) << c.what;
        // The fields keep a received value even beyond the dial: coarse 30 stays 30 while its dial
        // shows 24.
        EXPECT_EQ(VS->FEditBuffer.OscillatorGroup.Coarse[i], c.newCoarse) << c.what;
        EXPECT_EQ(VS->FEditBuffer.OscillatorGroup.Fine[i], c.newFine) << c.what;
        // A received value must send nothing back. For a key, a number below 8 means coarse: 7
        // carries column 3's new coarse 11, while 10 carries column 2's new fine 7.
        EXPECT_EQ(TakeParameters(),
                  c.sent < 0
                      ? TSentParameters()
                      : TSentParameters(
                            {{c.sent, SentValue(c.sent, c.sent < 8 ? c.newCoarse : c.newFine)}}))
            << c.what;
        // The panel has to be closed and its events handled before the next round, so that each
        // case opens a new one.
        panel->parentWidget()->close();
        Pump();
    }
}

TEST_F(OscillatorGroupTest, CaptionsCentredOnTheirWaveDialAndTabOrderDownTheColumns) {
    TOscillatorGroupPanel* panel = OpenPanel();
    ASSERT_TRUE(panel);
    // Text width depends on the font, so a temporary label measures it instead of a fixed number.
    const auto designWidth = [panel](const char* text) {
        return TCaptionLabel(panel, "Design", {}, text).width();
    };
    const int lefts[] = {32, 142, 252, 362};
    for (std::size_t i = 0; i < 4; ++i) {
        const int left = lefts[i];
        EXPECT_EQ(panel->Wave[i]->geometry(), QRect(left, 35, 100, 83));
        EXPECT_EQ(panel->Coarse[i]->geometry(), QRect(left + 6, 153, 88, 76));
        EXPECT_EQ(panel->Fine[i]->geometry(), QRect(left, 246, 100, 83));
        // Centred by the width of the design text, not of the text shown: the first column reads
        // "Waveform: 32" but is placed as if it read "Waveform: 127".
        EXPECT_EQ(panel->WaveDisplay[i]->pos(),
                  QPoint(CentredLeft(left, 100, designWidth("Waveform: 127")), 119));
        EXPECT_EQ(panel->FrequencyDisplay[i]->pos(),
                  QPoint(CentredLeft(left, 100, designWidth("Frequency: 24.99")), 230));
        // Centred under the wave dial, as wide as the columns' pitch: never moved.
        EXPECT_EQ(panel->WaveName[i]->geometry(), QRect(left - 5, 131, 110, 13));
    }

    panel->Wave[0]->setFocus(Qt::OtherFocusReason);
    QStringList order;
    // The name is noted before each Tab, so twelve steps list three dials in each of four columns,
    // and the twelfth Tab leaves the last dial.
    for (int step = 0; step < 12; ++step) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, QStringList({"WaveA", "CoarseA", "FineA", "WaveB", "CoarseB", "FineB", "WaveC",
                                  "CoarseC", "FineC", "WaveD", "CoarseD", "FineD"}));
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "WaveA") << "and round again";
}

} // namespace
