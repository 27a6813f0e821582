// The modulation panel beyond the contract: every box's routing, the four filter-envelope boxes
// that are one switch, the amount dials at their ends and beyond, and the painted matrix: its
// lines and headers where the boxes put them.

#include "tests/support/PanelFixture.h"
#include "tests/support/WidgetTestSupport.h"

#include "controls/AbDial.h"
#include "controls/Palette.h"
#include "controls/PanelCheckBox.h"
#include "controls/PanelFont.h"
#include "panels/Modulation.h"

#include <QLabel>
#include <QTest>
#include <QTransform>

namespace {

using ModulationPanel = TPanelTest;

// Used in both directions, as the value expected from a click and as the value fed in as received;
// off is 0 either way.
constexpr int On = 0x3FC0; // a routing switch that is on, as it travels

// Every box by its name, with the parameter it switches.
struct TBoxRow {
    // The box's object name, by which findChild looks it up, so it has to match the panel's
    // spelling exactly.
    const char* Name;
    int Parameter;
};
// There are 52 boxes but only 49 parameters, because the four FilterFreq boxes share 208. Each
// modulation source starts its numbers at a multiple of 16, which leaves gaps between the groups.
const std::vector<TBoxRow> Boxes = {
    {"LFO1FreqA", 128},           {"LFO1FreqB", 129},
    {"LFO1FreqC", 130},           {"LFO1FreqD", 131},
    {"LFO1Filter", 132},          {"LFO1MixAC", 133},
    {"LFO1MixBD", 134},           {"LFO1LFO2Rate", 135},
    {"LFO1LFO2Amt", 136},         {"LFO1Pan", 137},
    {"LFO2FreqA", 144},           {"LFO2FreqB", 145},
    {"LFO2FreqC", 146},           {"LFO2FreqD", 147},
    {"LFO2Filter", 148},          {"LFO2MixAC", 149},
    {"LFO2MixBD", 150},           {"LFO2LFO1Rate", 151},
    {"LFO2LFO1Amt", 152},         {"LFO2Pan", 153},
    {"PressureFreqA", 160},       {"PressureFreqB", 161},
    {"PressureFreqC", 162},       {"PressureFreqD", 163},
    {"PressureFilter", 164},      {"PressureMixAC", 165},
    {"PressureMixBD", 166},       {"PressureLFO1Rate", 167},
    {"PressureLFO1Amt", 168},     {"PressureLFO2Rate", 169},
    {"PressureLFO2Amt", 170},     {"PressureAmp", 171},
    {"PressurePan", 172},         {"PressureChorusRate", 173},
    {"PressureChorusDepth", 174}, {"VelocityFilter", 176},
    {"VelocityMixAC", 177},       {"VelocityMixBD", 178},
    {"VelocityAmp", 179},         {"VelocityPan", 180},
    {"KeyboardFilter", 192},      {"KeyboardMixAC", 193},
    {"KeyboardMixBD", 194},       {"KeyboardPan", 195},
    {"FilterFreqA", 208},         {"FilterFreqB", 208},
    {"FilterFreqC", 208},         {"FilterFreqD", 208},
    {"FilterPan", 209},           {"ModWheelLFO1Amt", 224},
    {"ModWheelLFO2Amt", 225},     {"ModWheelChorusDepth", 226},
};
const std::vector<const char*> FilterFreqBoxes = {"FilterFreqA", "FilterFreqB", "FilterFreqC",
                                                  "FilterFreqD"};

// Gives a reference into the program itself, so a read after a click sees the new state. The
// pointer is used without a test, so pass only a number that has a switch.
bool& Switch(TVSProgram& program, int parameter) {
    return *program.SwitchField(parameter);
}

class ModulationPanelTest : public TPanelTest {
protected:
    TModulationPanel* Panel = nullptr;
    // The base class goes first, as Open needs what it sets up. A fatal failure here keeps the
    // test body from running, so the tests can use Panel without checking it again.
    void SetUp() override {
        TPanelTest::SetUp();
        Panel = Open<TModulationPanel>(TMainForm::ModulationRow);
        ASSERT_TRUE(Panel);
    }
    TPanelCheckBox& BoxNamed(const char* name) const {
        auto* box = Panel->findChild<TPanelCheckBox*>(name);
        EXPECT_TRUE(box) << name;
        return *box;
    }
    void Click(const char* name) const {
        // (6, 6) is the middle of a 12 x 12 box.
        QTest::mouseClick(&BoxNamed(name), Qt::LeftButton, {}, QPoint(6, 6));
    }
    // The state of every box.
    std::map<QString, bool> States() const {
        // Taken before and after a click, the two maps show a box that changed along with the one
        // clicked.
        std::map<QString, bool> states;
        for (const TBoxRow& row : Boxes)
            states[row.Name] = BoxNamed(row.Name).isChecked();
        return states;
    }
};

TEST_F(ModulationPanelTest, EveryBoxSwitchesItsRoutingAndFollowsIt) {
    // The loop below goes by the table, so this count is what catches a box on the panel that has
    // no row in it.
    EXPECT_EQ(Panel->findChildren<TPanelCheckBox*>().size(), Boxes.size());
    for (const TBoxRow& row : Boxes) {
        // A click on one of these changes four boxes, which would break the check that a click
        // changes its own box only.
        if (row.Parameter == 208)
            continue; // the four filter-envelope boxes: below
        SCOPED_TRACE(row.Name);
        TPanelCheckBox& box = BoxNamed(row.Name);
        // The boxes whose names end in "Filter" are one pixel wider than the others.
        EXPECT_EQ(box.size(), QSize(QString(row.Name).endsWith("Filter") ? 13 : 12, 12));
        EXPECT_EQ(Panel->Box(int16_t(row.Parameter)), &box);
        // Two turns cover switching on and switching off, whatever state the box starts in, and
        // end where they began.
        for (int turn = 0; turn < 2; ++turn) {
            const bool was = Switch(VS->FEditBuffer, row.Parameter);
            // The snapshot is taken before the click and one entry is flipped, so every other box
            // is held to its earlier state.
            std::map<QString, bool> expected = States();
            expected[row.Name] = !was;
            Click(row.Name);
            EXPECT_EQ(Switch(VS->FEditBuffer, row.Parameter), !was);
            EXPECT_EQ(TakeParameters(), TSentParameters({{row.Parameter, was ? 0 : On}}));
            EXPECT_EQ(States(), expected) << "the click changes its own box only";
        }
        // The instrument turns it the other way: the box follows and nothing goes back.
        const bool was = box.isChecked();
        // This leaves the switch flipped for the rows that follow, which is harmless to them
        // because each takes its own snapshot.
        ReceiveParameter(row.Parameter, was ? 0 : On);
        EXPECT_EQ(box.isChecked(), !was);
        EXPECT_EQ(Switch(VS->FEditBuffer, row.Parameter), !was);
        EXPECT_EQ(TakeSent(), QStringList());
        EXPECT_TRUE(Panel->FSendChanges);
    }
}

TEST_F(ModulationPanelTest, TheFourFilterEnvelopeBoxesAreOneSwitchSentOnce) {
    auto expectAll = [&](bool checked) {
        for (const char* name : FilterFreqBoxes)
            EXPECT_EQ(BoxNamed(name).isChecked(), checked) << name;
    };
    // Starts from off whatever the edit buffer held, so that the first click in the loop is sure
    // to switch on.
    ReceiveParameter(208, 0);
    expectAll(false);
    // Each box in turn, with the next one clearing what it set.
    for (std::size_t i = 0; i < FilterFreqBoxes.size(); ++i) {
        SCOPED_TRACE(FilterFreqBoxes[i]);
        for (const bool on : {true, false}) {
            const std::map<QString, bool> before = States();
            // Box i switches on and its neighbour switches off: A sets and B clears, and for the
            // last, D sets and A clears, as (3 + 1) % 4 is 0. The neighbour was ticked by the
            // panel and not by a click, so clearing through it shows that it really follows the
            // shared switch.
            Click(FilterFreqBoxes[on ? i : (i + 1) % FilterFreqBoxes.size()]);
            expectAll(on);
            // Index 44 belongs to parameter 208: the table has 10 + 10 + 15 + 5 + 4 = 44 switches
            // before it.
            EXPECT_EQ(VS->FEditBuffer.Modulation.Switch[44], on);
            // Three boxes are changed by the panel itself, and none of them may send a message of
            // its own: one click, one message.
            EXPECT_EQ(TakeParameters(), TSentParameters({{208, on ? On : 0}}));
            std::map<QString, bool> expected = before;
            for (const char* name : FilterFreqBoxes)
                expected[name] = on;
            EXPECT_EQ(States(), expected);
            EXPECT_TRUE(Panel->FSendChanges) << "the guard is given back";
        }
    }
    // Received, and refreshed from a new program: all four follow, nothing is sent.
    ReceiveParameter(208, On);
    expectAll(true);
    ReceiveParameter(208, 0);
    expectAll(false);
    TVSProgram program = RandomPanelProgram(3);
    // Set explicitly, since the random program could have it either way; the boxes were all
    // cleared just before, so the tick must come from this program.
    program.Modulation.Switch[44] = true;
    ReceiveProgram(program);
    expectAll(true);
    EXPECT_EQ(TakeParameters(), TSentParameters());
}

TEST_F(ModulationPanelTest, AmountDialsClampTheFieldAndCaptionTheirNumber) {
    struct Case {
        int Tag;
        int32_t Field; // in the received program
        int Dial;      // and the caption
    };
    // Tags 0 and 1 run from 0 to 99, the others from -99 to 99. Fields beyond that are included
    // because a dump can carry them, such as 120 or -128.
    const std::vector<Case> cases = {
        {0, 0, 0},    {0, 99, 99},    {0, 120, 99},   {0, 127, 99}, {1, 45, 45},
        {1, 100, 99}, {2, -99, -99},  {2, -128, -99}, {2, 127, 99}, {3, -12, -12},
        {4, 99, 99},  {4, -100, -99}, {5, -45, -45},  {5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.Tag << " field " << c.Field);
        // A copy of the current buffer, so each case changes one amount and leaves the rest of the
        // program as it was.
        TVSProgram program = VS->FEditBuffer;
        program.Modulation.Amount[std::size_t(c.Tag)] = c.Field;
        ReceiveProgram(program);
        // The field must arrive unclamped; otherwise the dial's 99 for a field of 120 would say
        // nothing about the dial.
        ASSERT_EQ(VS->FEditBuffer.Modulation.Amount[std::size_t(c.Tag)], c.Field)
            << "the dump carries the field";
        EXPECT_EQ(Panel->Amount(c.Tag)->Digit(), c.Dial);
        // The caption repeats the dial's number and not the field's: a stored 120 reads "99".
        EXPECT_EQ(Panel->AmountDisplay(c.Tag)->text(), QString::number(c.Dial));
    }
    EXPECT_EQ(TakeParameters(), TSentParameters());
}

TEST_F(ModulationPanelTest, AmountKeysAtTheEndsOfTheirRange) {
    struct Case {
        int Tag;
        int32_t Field;
        Qt::Key Key;
        int32_t Stored; // the field and the caption afterwards; unchanged: nothing is sent
    };
    // A key steps from where the dial stands, not from the field. With 120 stored the dial is at
    // 99, so Down stores 98, while Up cannot move it and the 120 stays. In the same way -128 with
    // Up gives -99 + 1 = -98. Page Up adds 10, and Home and End go to the ends of the range.
    const std::vector<Case> cases = {
        {0, 99, Qt::Key_Up, 99},     {0, 0, Qt::Key_Down, 0},     {0, 120, Qt::Key_Down, 98},
        {0, 120, Qt::Key_Up, 120},   {2, -99, Qt::Key_Down, -99}, {2, -99, Qt::Key_Up, -98},
        {3, 99, Qt::Key_Up, 99},     {5, -128, Qt::Key_Up, -98},  {5, 0, Qt::Key_Down, -1},
        {1, 10, Qt::Key_PageUp, 20}, {4, 5, Qt::Key_Home, -99},   {4, 5, Qt::Key_End, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tag " << c.Tag << " field " << c.Field);
        // The amounts are parameters 96 to 101, in the order of their tags.
        const int16_t parameter = int16_t(96 + c.Tag);
        VS->FEditBuffer.Modulation.Amount[std::size_t(c.Tag)] = c.Field;
        Panel->ParameterChanged(parameter, int16_t(0xFFFF));
        // Drops what has been recorded so far, so that the comparison below sees only what the key
        // sends.
        Forget();
        const int before = Panel->Amount(c.Tag)->Digit();
        Key(*Panel->Amount(c.Tag), c.Key);
        EXPECT_EQ(VS->FEditBuffer.Modulation.Amount[std::size_t(c.Tag)], c.Stored);
        if (c.Stored == c.Field) {
            EXPECT_EQ(TakeParameters(), TSentParameters());
            EXPECT_EQ(Panel->Amount(c.Tag)->Digit(), before);
        } else {
            // The expected value is read back from the edit buffer in its travelling form; the
            // stored number itself has been checked just above.
            EXPECT_EQ(TakeParameters(),
                      TSentParameters({{parameter, VS->FEditBuffer.GetParameter(parameter)}}));
            EXPECT_EQ(Panel->AmountDisplay(c.Tag)->text(), QString::number(c.Stored));
        }
    }
}

TEST_F(ModulationPanelTest, TheMatrixStandsWhereTheBoxesPutIt) {
    const TMatrixPicture picture = Panel->Matrix();
    std::vector<TMatrixLine> lines;
    for (int y : {80, 107, 134, 161, 188, 215, 242})
        lines.push_back({{89, y}, {517, y}});
    // Columns run upwards, from the last row at 242 to 64 above the first one. The direction
    // matters, because painting leaves out the second point. The step is 27 except before the
    // Filter column, where 221 to 247 is 26.
    for (int x : {111, 140, 167, 194, 221, 247, 274, 301, 328, 355, 382, 409, 436, 463, 490, 517})
        lines.push_back({{x, 242}, {x, 64}});
    EXPECT_EQ(picture.Lines, lines);
    // A box column's header starts 6 left of its line, as 134 is to 140, and all headers stand at
    // 52, which is 12 above the columns' tops.
    const std::vector<TMatrixHeader> headers = {
        {{106, 52}, "Amount"},       {{134, 52}, "Freq A"},    {{161, 52}, "Freq B"},
        {{188, 52}, "Freq C"},       {{215, 52}, "Freq D"},    {{241, 52}, "Filter"},
        {{268, 52}, "Mix A-C"},      {{295, 52}, "Mix B-D"},   {{322, 52}, "LFO1 rate"},
        {{349, 52}, "LFO1 amount"},  {{376, 52}, "LFO2 rate"}, {{403, 52}, "LFO2 amount"},
        {{430, 52}, "Amp"},          {{457, 52}, "Pan"},       {{484, 52}, "Chorus rate"},
        {{511, 52}, "Chorus depth"},
    };
    EXPECT_EQ(picture.Headers, headers);
}

TEST(ModulationMatrix, FollowsTheBoxesItIsDerivedFrom) {
    TMatrixReferences references;
    references.Amount = {99, 68, 25, 25};
    for (int s = 0; s < 7; ++s)
        references.Rows[std::size_t(s)] = {134, 74 + 27 * s, 12, 12};
    // Lines and headers have references of their own; they start out equal here so that a case can
    // move one without the other.
    for (int c = 0; c < 15; ++c)
        references.LineColumns[std::size_t(c)] =
            references.HeaderColumns[std::size_t(c)] = {134 + 27 * c, 74, 12, 12};
    // Expectations are changes to this picture, so the test checks what depends on which box and
    // not the absolute numbers.
    const TMatrixPicture before = ModulationMatrix(references);

    struct Case {
        const char* Name;
        std::function<void(TMatrixReferences&)> Move;
        // Whatever this leaves alone must stay as it was, since the whole picture is compared.
        std::function<void(TMatrixPicture&)> Expect; // applied to the picture before the move
    };
    const std::vector<Case> cases = {
        {"the third row's box 3 lower", [](auto& r) { r.Rows[2].translate(0, 3); },
         [](auto& p) { p.Lines[2].From.ry() += 3, p.Lines[2].To.ry() += 3; }},
        {"the last row's box 4 lower: every column reaches down to it",
         [](auto& r) { r.Rows[6].translate(0, 4); },
         [](auto& p) {
             p.Lines[6].From.ry() += 4, p.Lines[6].To.ry() += 4;
             // Index 7 is the first column. Only the lower ends move, as the tops hang on the
             // first row.
             for (std::size_t i = 7; i < p.Lines.size(); ++i)
                 p.Lines[i].From.ry() += 4;
         }},
        {"the last column's box 5 right: every row reaches on to it",
         [](auto& r) { r.LineColumns[14].translate(5, 0); },
         [](auto& p) {
             for (std::size_t i = 0; i < 7; ++i)
                 p.Lines[i].To.rx() += 5;
             // The last column's own line moves as a whole; its header stays, because only the
             // line's reference was moved.
             p.Lines.back().From.rx() += 5, p.Lines.back().To.rx() += 5;
         }},
        {"the Pan header's box 2 right, its line stays",
         [](auto& r) { r.HeaderColumns[12].translate(2, 0); },
         [](auto& p) { p.Headers[13].Origin.rx() += 2; }},
        {"the amount dial 6 left", [](auto& r) { r.Amount.translate(-6, 0); },
         [](auto& p) {
             // The rows begin at the amount dial, so their left ends follow it; the line and
             // header of the amount column move too.
             for (std::size_t i = 0; i < 7; ++i)
                 p.Lines[i].From.rx() -= 6;
             p.Lines[7].From.rx() -= 6, p.Lines[7].To.rx() -= 6;
             p.Headers[0].Origin.rx() -= 6;
         }},
        {"the first box 2 higher: the columns' tops and the headers rise with it",
         [](auto& r) { r.Rows[0].translate(0, -2); },
         [](auto& p) {
             // The first row's own line moves as a whole, while the columns change only at their
             // upper ends.
             p.Lines[0].From.ry() -= 2, p.Lines[0].To.ry() -= 2;
             for (std::size_t i = 7; i < p.Lines.size(); ++i)
                 p.Lines[i].To.ry() -= 2;
             for (auto& header : p.Headers)
                 header.Origin.ry() -= 2;
         }},
        {"boxes 14 wide: the lines keep the first box's middle",
         [](auto& r) { r.Rows[0].setWidth(14); },
         [](auto& p) {
             // Half the width goes from 6 to 7, so the middle moves by 1. The rows' right ends
             // shift because they lie on the last column's middle.
             for (std::size_t i = 0; i < 7; ++i)
                 p.Lines[i].To.rx() += 1;
             // Starts at 8, not 7: the amount column takes its middle from the dial and does not
             // follow the box width.
             for (std::size_t i = 8; i < p.Lines.size(); ++i)
                 p.Lines[i].From.rx() += 1, p.Lines[i].To.rx() += 1;
         }},
    };
    for (const Case& c : cases) {
        // Each case starts from the untouched references, so the moves do not add up.
        TMatrixReferences moved = references;
        c.Move(moved);
        TMatrixPicture expected = before;
        c.Expect(expected);
        const TMatrixPicture picture = ModulationMatrix(moved);
        EXPECT_EQ(picture.Lines, expected.Lines) << c.Name;
        EXPECT_EQ(picture.Headers, expected.Headers) << c.Name;
    }
}

TEST_F(ModulationPanelTest, ThePaintedLinesLeaveTheirEndPointsAndTheHeadersRiseFromTheirCells) {
    const QImage image = Snapshot(*Panel);
    // A column's line from the last row up to 64, which stays black; a row's line from 89.
    struct Case {
        QPoint At;
        bool Line;
    };
    // Both sides of an end are probed: 65 is lit and 64 is not, 242 is lit and 243 is not. (517,
    // 80) is lit although the row leaves out its own end point there, because the last column's
    // line passes through it. The last two points lie on rows between two columns.
    for (const Case& c : std::vector<Case>{{{140, 65}, true},
                                           {{140, 64}, false},
                                           {{111, 65}, true},
                                           {{111, 64}, false},
                                           {{140, 242}, true},
                                           {{140, 243}, false},
                                           {{89, 80}, true},
                                           {{88, 80}, false},
                                           {{517, 80}, true},
                                           {{518, 80}, false},
                                           {{125, 134}, true},
                                           {{320, 161}, true}}) {
        const TColor pixel = PixelAt(image, c.At.x(), c.At.y());
        EXPECT_EQ(pixel == clFace, c.Line)
            << "(" << c.At.x() << ", " << c.At.y() << "): " << std::hex << pixel;
    }
    // Each header's first character stands in its cell turned about the cell's upper left
    // corner, and nothing just above the cell: text set on its baseline at the reference point
    // would stand there instead.
    const QFontMetrics metrics(PanelFont());
    for (const TMatrixHeader& header : Panel->Matrix().Headers) {
        QTransform turn;
        turn.translate(header.Origin.x(), header.Origin.y());
        // Turning by -45 degrees makes the text rise to the right: a point 10 along the cell from
        // (134, 52) lands near (141, 45).
        turn.rotate(-45);
        const QRect cell(0, 0, metrics.horizontalAdvance(header.Text.left(1)), metrics.height());
        int lit = 0, outside = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Maps the centre of the pixel back into the unturned cell, where plain rectangles
                // can decide whether it is inside.
                const QPointF inCell = turn.inverted().map(QPointF(x + 0.5, y + 0.5));
                if (qGray(image.pixel(x, y)) < 128)
                    continue;
                // The strip searched above the cell reaches from 5 to 1 above its upper edge; the
                // last unit is left free, so a soft edge of the character does not count as
                // outside.
                if (QRectF(cell).contains(inCell))
                    ++lit;
                else if (QRectF(0, -5, cell.width(), 4).contains(inCell))
                    ++outside;
            }
        EXPECT_GT(lit, 3) << qPrintable(header.Text);
        EXPECT_EQ(outside, 0) << qPrintable(header.Text) << ": nothing above its cell";
    }
}

TEST_F(ModulationPanelTest, ABoxShowsItsWholeIndicator) {
    // The box is drawn within its 12 x 12 pixels: its rim on the outermost pixels all round.
    TPanelCheckBox& box = BoxNamed("LFO2Pan");
    // Switched on first, as the tick checked below shows only then.
    ReceiveParameter(153, On);
    const QImage image = Snapshot(box);
    // The size has to be right before the loop reads column and row 11.
    ASSERT_EQ(image.size(), QSize(12, 12));
    for (int i = 0; i < 12; ++i)
        for (const QPoint at : {QPoint(i, 0), QPoint(i, 11), QPoint(0, i), QPoint(11, i)})
            EXPECT_EQ(PixelAt(image, at.x(), at.y()), clGray) << at.x() << ", " << at.y();
    EXPECT_LT(qGray(image.pixel(5, 8)), 128) << "the tick shows";
    // The same pixel is looked at again without the tick, which shows that the dark one belonged
    // to the tick and not to the box.
    ReceiveParameter(153, 0);
    EXPECT_EQ(PixelAt(Snapshot(box), 5, 8), clWhite) << "no tick";
}

} // namespace
