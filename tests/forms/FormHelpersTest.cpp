// The helpers the panels share: the centring rule, captions that grow to the right, the send
// guard that restores, lamp rows lit by value, the views that show a field and read it back, the
// rows that build a panel's controls by its members.

#include "forms/BoundRows.h"
#include "forms/CaptionLabel.h"
#include "forms/Centring.h"
#include "forms/FieldView.h"
#include "forms/LampRow.h"
#include "forms/SendGuard.h"

#include "controls/AbDial.h"
#include "controls/AbLED.h"
#include "controls/AbRockerSwitch.h"
#include "controls/PanelCheckBox.h"
#include "tests/support/WidgetTestSupport.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

TEST(Centring, EachWidthIsHalvedOnItsOwn) {
    struct Case {
        int Left, Width, ControlWidth, Expected;
    };
    // The expected left edge is Left plus half of Width minus half of ControlWidth, each half
    // rounded down by itself. For {8, 100, 47} that is 8 + 50 - 23 = 35, whereas half of the
    // difference 53 would be 26 and give 34. For {164, 60, 74} it is 164 + 30 - 37 = 157, left of
    // the reference.
    for (const Case& c : std::vector<Case>{
             {8, 100, 47, 35}, // an odd width: one more than halving the difference
             {118, 100, 74, 131},
             {228, 100, 76, 240},
             {164, 60, 74, 157}, // wider than its reference
             {48, 73, 55, 57},
             {8, 129, 100, 22},
         })
        EXPECT_EQ(CentredLeft(c.Left, c.Width, c.ControlWidth), c.Expected)
            << c.Left << " " << c.Width << " " << c.ControlWidth;
}

TEST(Centring, ControlsAreCentredOnceWithTheirWidthOfThatMoment) {
    QWidget form;
    auto* dial = new QWidget(&form);
    dial->setObjectName("Dial");
    dial->setGeometry(118, 8, 100, 83);
    auto* caption = new TCaptionLabel(&form, "Caption", {118, 92}, "Resonance: 99");
    const int width = caption->width();
    CentreOn(*caption, *dial);
    EXPECT_EQ(caption->x(), 118 + 50 - width / 2);
    EXPECT_EQ(caption->y(), 92);

    // A later caption keeps the left edge and grows or shrinks to the right.
    const int left = caption->x();
    caption->SetCaption("Resonance: 7");
    EXPECT_EQ(caption->x(), left);
    EXPECT_LT(caption->width(), width);
    caption->SetCaption("Resonance: 1234567");
    EXPECT_EQ(caption->x(), left);
    EXPECT_GT(caption->width(), width);
    EXPECT_EQ(caption->width(), caption->sizeHint().width());
}

// A caption shown again takes the size it had, and a caption measured in another font, alignment
// or indent takes its size in that one: after each step the caption has the size that a new label
// with its text and settings asks for.
TEST(CaptionLabel, TakesTheSizeOfItsTextInItsSettings) {
    QWidget form;
    auto* caption = new TCaptionLabel(&form, "Caption", {8, 8}, "Cutoff: 50");
    QFont large = caption->font();
    large.setPixelSize(24);
    struct Step {
        const char* name;
        std::function<void()> change;
        const char* text;
    };
    const std::vector<Step> steps = {
        {"another text", [] {}, "Cutoff: 127"},
        {"the first again", [] {}, "Cutoff: 50"},
        {"a larger font", [&] { caption->setFont(large); }, "Cutoff: 127"},
        {"the first in it", [] {}, "Cutoff: 50"},
        {"an indent", [&] { caption->setIndent(12); }, "Cutoff: 127"},
        {"a margin", [&] { caption->setMargin(3); }, "Cutoff: 50"},
        {"word wrap", [&] { caption->setWordWrap(true); }, "Cutoff:\n127"},
        {"centred", [&] { caption->setAlignment(Qt::AlignCenter); }, "Cutoff: 50"},
    };
    for (const auto& step : steps) {
        step.change();
        caption->SetCaption(QString::fromUtf8(step.text));
        QLabel fresh(QString::fromUtf8(step.text));
        fresh.setTextFormat(Qt::PlainText);
        fresh.setFont(caption->font());
        fresh.setIndent(caption->indent());
        fresh.setMargin(caption->margin());
        fresh.setWordWrap(caption->wordWrap());
        fresh.setAlignment(caption->alignment());
        EXPECT_EQ(caption->size(), fresh.sizeHint()) << step.name;
        EXPECT_EQ(caption->pos(), QPoint(8, 8)) << step.name;
    }
}

TEST(SendGuard, RestoresWhatItFound) {
    // Both start values are needed: a guard that simply set true at its end would pass with true
    // and fail with false.
    for (const bool found : {true, false}) {
        bool guard = found;
        {
            const TSendGuard outer(guard);
            EXPECT_FALSE(guard);
            {
                const TSendGuard inner(guard);
                EXPECT_FALSE(guard);
            }
            EXPECT_FALSE(guard) << "the inner guard restores the outer one's value";
        }
        EXPECT_EQ(guard, found);
    }
}

// The last number is the value a lamp stands for, not its position: "Six" is third in the row but
// is found as Lamp(6).
const TLampSpec Lamps[] = {
    {"Off", "Off", {8, 64, 57, 17}, 0},
    {"One", "0 --> 3", {8, 16, 57, 17}, 1},
    {"Six", "2 <--> 3", {72, 16, 0, 0}, 6},
};

TEST(LampRow, LitByComparingValues) {
    QWidget form;
    TLampRow row;
    row.Build(&form, 1, Lamps);
    ASSERT_EQ(row.Lamps().size(), 3u);
    EXPECT_EQ(row.Lamp(6)->objectName(), "Six");
    EXPECT_EQ(row.Lamp(6)->Caption(), "2 <--> 3");
    EXPECT_EQ(row.Lamp(1)->geometry(), QRect(8, 16, 57, 17));
    EXPECT_EQ(row.Lamp(6)->size(), row.Lamp(6)->sizeHint()) << "a place without a size";
    struct Case {
        int32_t Value;
        std::optional<int32_t> Lit;
    };
    // The values run on one row, so each unmatched one must also put out the lamp lit before it: 0
    // lights "Off", then 2 leaves none lit. 32 and 33 share their low five bits with 0 and 1, so a
    // lookup by bit shifts could take them for "Off" and "One".
    for (const Case& c : std::vector<Case>{{1, 1},
                                           {6, 6},
                                           {0, 0},
                                           {2, std::nullopt},
                                           {-1, std::nullopt},
                                           {32, std::nullopt},
                                           {33, std::nullopt},
                                           {INT32_MIN, std::nullopt},
                                           {INT32_MAX, std::nullopt}}) {
        row.Light(c.Value);
        EXPECT_EQ(row.Lit(), c.Lit) << c.Value;
        // Counts the lamps themselves, so Lit() cannot report one lamp while two are on or none
        // is.
        int lit = 0;
        for (const TAbLED* lamp : row.Lamps())
            lit += lamp->Checked();
        EXPECT_EQ(lit, c.Lit ? 1 : 0) << c.Value;
    }
}

TEST(LampRow, AClickLightsTheLampAndTellsTheForm) {
    QWidget form;
    form.resize(150, 90);
    TLampRow row;
    row.Build(&form, 1, Lamps);
    std::vector<int> clicked;
    row.SetOnClick(
        [&clicked](QWidget* sender) { clicked.push_back(static_cast<TAbLED*>(sender)->Tag); });
    // Starts with another lamp lit, so the click on "Six" has to move the light.
    row.Light(0);
    ShowForm(form);
    QTest::mouseClick(row.Lamp(6), Qt::LeftButton, {}, {5, 8});
    EXPECT_EQ(row.Lit(), 6);
    EXPECT_EQ(clicked, std::vector<int>{6});
    row.Light(1);
    EXPECT_EQ(clicked, std::vector<int>{6}) << "lighting raises no click";
    row.SetCaptionColor(clGray);
    for (const TAbLED* lamp : row.Lamps())
        EXPECT_EQ(lamp->FontColor(), clGray);
}

// Each view shows a value as its control can and reads back what the control shows: a value the
// control cannot show reads back as what it shows instead.
TEST(FieldView, ShowsAValueAndReadsBackWhatItShows) {
    QWidget form;
    auto* dial = new TAbDial(&form);
    dial->SetSignalSettings({0, 99, 0, 100});
    auto* bar = new QScrollBar(Qt::Horizontal, &form);
    bar->setRange(0, 99);
    auto* rocker = new TAbRockerSwitch(&form);
    auto* box = new TPanelCheckBox(&form);
    TLampRow dark, otherwise;
    dark.Build(&form, 1, Lamps);
    otherwise.Build(&form, 2, Lamps);

    struct Case {
        const char* Name;
        TFieldView View;
        int32_t Value;
        std::optional<int32_t> Read;
    };
    const std::vector<Case> cases = {
        {"dial", ValueView(*dial), 42, 42},
        {"dial beyond its end", ValueView(*dial), 120, 99},
        {"dial below its start", ValueView(*dial), -5, 0},
        {"scroll bar", SliderView(*bar), 7, 7},
        {"scroll bar beyond its end", SliderView(*bar), 127, 99},
        {"lamp", LampView(dark), 6, 6},
        {"no lamp: dark", LampView(dark), 2, std::nullopt},
        {"no lamp: the other lamp", LampView(otherwise, 0), 2, 0},
        {"negative: the other lamp", LampView(otherwise, 0), -1, 0},
        {"lamp with another at hand", LampView(otherwise, 0), 1, 1},
        {"bit set", BitView(*rocker, 2), 3, 2},
        {"bit clear", BitView(*rocker, 2), 1, 0},
        {"bit of a large value", BitView(*rocker, 1), 0x7FFFFFFF, 1},
        {"check box on", CheckView(*box), 1, 1},
        {"check box on for any value but 0", CheckView(*box), 5, 1},
        {"check box off", CheckView(*box), 0, 0},
    };
    for (const Case& c : cases) {
        c.View.Show(c.Value);
        EXPECT_EQ(c.View.Read(), c.Read) << c.Name;
    }
}

// A panel of the test's own, built from rows as the editor panels are.
class TRowPanel : public TEditorPanel {
public:
    TAbDial* Level = nullptr;
    TCaptionLabel* LevelDisplay = nullptr;
    TAbRockerSwitch* Hold = nullptr;
    TCaptionLabel* HoldText = nullptr;
    std::vector<QWidget*> Changed;
    int Pressed = 0;

    TRowPanel();
    void LevelValueChange(QWidget* Sender) { Changed.push_back(Sender); }
    void HoldMouseDown(QWidget*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) { ++Pressed; }
};

const TDialOf<TRowPanel> LevelDial[] = {
    {&TRowPanel::Level,
     {"Level", {118, 8, 100, 83}, 0, 99, 99},
     13,
     &TRowPanel::LevelValueChange,
     {&TRowPanel::LevelDisplay, {"LevelDisplay", {118, 92}, "Level: 99"}, "Level: "}},
};
const TRockerOf<TRowPanel> HoldRocker[] = {
    {&TRowPanel::Hold, {"Hold", {8, 23, 31, 60}, 4}, &TRowPanel::HoldMouseDown},
};
const TTextOf<TRowPanel> HoldTexts[] = {{&TRowPanel::HoldText, {"HoldText", {8, 92}, "Hold"}}};

TRowPanel::TRowPanel() {
    BuildRows(*this, *this, LevelDial);
    BuildRows(*this, *this, HoldRocker);
    BuildRows(*this, *this, HoldTexts);
}

TEST(BoundRows, BuildAssignCentreBindAndConnect) {
    TRowPanel panel;
    ASSERT_TRUE(panel.Level && panel.LevelDisplay && panel.Hold && panel.HoldText);
    EXPECT_EQ(panel.Level->objectName(), "Level");
    EXPECT_EQ(panel.Level->geometry(), QRect(118, 8, 100, 83));
    EXPECT_EQ(panel.Level->Digit(), 99);
    EXPECT_EQ(panel.LevelDisplay->Caption(), "Level: 99");
    EXPECT_EQ(panel.LevelDisplay->x(), CentredLeft(118, 100, panel.LevelDisplay->width()));
    EXPECT_EQ(panel.Hold->Tag, 4);
    EXPECT_EQ(panel.HoldText->Caption(), "Hold");
    EXPECT_EQ(panel.HoldText->pos(), QPoint(8, 92)) << "a plain text stays where its row puts it";

    const TParameterBinding* binding = panel.Binding(13);
    ASSERT_TRUE(binding);
    EXPECT_EQ(binding->Control, panel.Level);
    EXPECT_EQ(binding->Caption, panel.LevelDisplay);
    EXPECT_EQ(binding->Source, TCaptionSource::Field);
    ASSERT_TRUE(binding->Text);
    EXPECT_EQ(binding->Text(7), "Level: 7");
    EXPECT_EQ(panel.Parameters(), std::vector<int16_t>{13});
    EXPECT_EQ(panel.Shown(13), 99);

    EXPECT_TRUE(panel.Changed.empty()) << "building raises no change";
    panel.Level->SetDigit(40);
    EXPECT_EQ(panel.Changed, std::vector<QWidget*>{panel.Level});
    ASSERT_TRUE(panel.Hold->OnMouseDown);
    panel.Hold->OnMouseDown(panel.Hold, Qt::LeftButton, {}, 5, 5);
    EXPECT_EQ(panel.Pressed, 1);
}

} // namespace
