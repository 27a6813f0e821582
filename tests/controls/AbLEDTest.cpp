#include "controls/AbLED.h"

#include "tests/support/WidgetTestSupport.h"

#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

TAbLED* MakeLamp(QWidget* parent, int group, int bit, int y) {
    auto* lamp = new TAbLED(parent);
    lamp->SetMode(TAbLED::mRadioButton);
    lamp->SetGroupIndex(group);
    lamp->SetStatusBit(bit);
    lamp->Tag = bit;
    lamp->SetCaption(QString::number(bit));
    lamp->setGeometry(8, y, 57, 17);
    return lamp;
}

// Two forms. Form A holds row 1 split over two group boxes and row 2 beside it; form B holds a
// row 1 of its own.
class AbLEDRows : public ::testing::Test {
protected:
    void SetUp() override {
        FormA.resize(300, 200);
        FormB.resize(300, 200);
        Box1.setGeometry(0, 0, 140, 100);
        Box2.setGeometry(150, 0, 140, 100);
        Lamps["A1.0"] = MakeLamp(&Box1, 1, 0, 16);
        Lamps["A1.1"] = MakeLamp(&Box1, 1, 1, 32);
        Lamps["A1.2"] = MakeLamp(&Box2, 1, 2, 16);
        Lamps["A2.0"] = MakeLamp(&Box2, 2, 0, 48);
        Lamps["A2.1"] = MakeLamp(&Box2, 2, 1, 64);
        Lamps["B1.0"] = MakeLamp(&FormB, 1, 0, 16);
        Lamps["B1.1"] = MakeLamp(&FormB, 1, 1, 32);
        Lamps["A1.0"]->SetChecked(true);
        Lamps["A2.0"]->SetChecked(true);
        Lamps["B1.0"]->SetChecked(true);
        for (auto& [name, lamp] : Lamps)
            lamp->OnClick = Clicks.Handler();
        ShowForm(FormA);
        ShowForm(FormB);
    }
    std::string Lit() const {
        std::string lit;
        for (const auto& [name, lamp] : Lamps)
            if (lamp->Checked())
                lit += (lit.empty() ? "" : " ") + name;
        return lit;
    }
    QWidget FormA, FormB;
    QGroupBox Box1{"Row", &FormA}, Box2{"Rows", &FormA};
    std::map<std::string, TAbLED*> Lamps;
    TEventLog Clicks;
};

TEST_F(AbLEDRows, CheckedLightsOneLampPerRowOfItsForm) {
    struct Case {
        const char* lamp;
        bool checked;
        const char* lit;
    };
    // Cumulative: each case starts where the one before ended.
    const std::vector<Case> cases = {
        {"A1.2", true, "A1.2 A2.0 B1.0"}, // across group boxes, not into row 2 or form B
        {"A2.1", true, "A1.2 A2.1 B1.0"}, // row 2 alone
        {"B1.1", true, "A1.2 A2.1 B1.1"}, // form B alone
        {"A1.2", true, "A1.2 A2.1 B1.1"}, // already lit: nothing
        {"A1.2", false, "A2.1 B1.1"},     // put out: the row may be dark
        {"A1.1", true, "A1.1 A2.1 B1.1"},
    };
    for (const auto& c : cases) {
        Lamps[c.lamp]->SetChecked(c.checked);
        EXPECT_EQ(Lit(), c.lit) << c.lamp;
    }
    EXPECT_EQ(Clicks.Count(), 0);
}

TEST_F(AbLEDRows, StatusIntLightsTheLampsOfItsBitAcrossTheRow) {
    struct Case {
        const char* lamp;
        int value;
        const char* lit;
    };
    const std::vector<Case> cases = {
        {"A1.0", 1 << 2, "A1.2 A2.0 B1.0"},
        {"A1.2", 1 << 1, "A1.1 A2.0 B1.0"}, // any lamp of the row writes the whole row
        {"A1.0", 1 << 5, "A2.0 B1.0"},      // no lamp for bit 5: row dark
        {"A1.1", 0, "A2.0 B1.0"},
        {"A2.0", 1 << 1, "A2.1 B1.0"}, // row 2 alone
        {"A1.0", 0b101, "A1.0 A1.2 A2.1 B1.0"},
        {"A1.0", -1, "A1.0 A1.1 A1.2 A2.1 B1.0"},
    };
    for (const auto& c : cases) {
        Lamps[c.lamp]->SetStatusInt(c.value);
        EXPECT_EQ(Lit(), c.lit) << c.lamp << " " << c.value;
    }
    for (const char* name : {"A1.0", "A1.1", "A1.2"})
        EXPECT_EQ(Lamps[name]->StatusInt(), -1) << name;
    EXPECT_EQ(Lamps["B1.0"]->StatusInt(), 0);
    EXPECT_EQ(Clicks.Count(), 0);
}

TEST_F(AbLEDRows, PressLightsAtOnceAndClickFollowsTheRelease) {
    struct Case {
        const char* lamp;
        QPoint release; // in the lamp's coordinates
        Qt::MouseButton button;
        const char* litAfterPress;
        int clicks;
    };
    const std::vector<Case> cases = {
        {"A1.1", {4, 8}, Qt::LeftButton, "A1.1 A2.0 B1.0", 1},
        {"A1.2", {100, 70}, Qt::LeftButton, "A1.2 A2.0 B1.0", 1}, // released far outside
        {"A1.2", {4, 8}, Qt::LeftButton, "A1.2 A2.0 B1.0", 1},    // lit already: still a click
        {"A2.1", {4, 8}, Qt::RightButton, "A1.2 A2.0 B1.0", 0},
        {"A2.1", {4, 8}, Qt::MiddleButton, "A1.2 A2.0 B1.0", 0},
    };
    for (const auto& c : cases) {
        Clicks.Senders.clear();
        TAbLED* lamp = Lamps[c.lamp];
        QTest::mousePress(lamp, c.button, {}, QPoint(4, 8));
        EXPECT_EQ(Lit(), c.litAfterPress) << c.lamp;
        EXPECT_EQ(Clicks.Count(), 0) << c.lamp;
        QTest::mouseRelease(lamp, c.button, {}, c.release);
        ASSERT_EQ(Clicks.Count(), c.clicks) << c.lamp;
        if (c.clicks == 1) {
            EXPECT_EQ(Clicks.Senders[0], lamp);
        }
    }
}

TEST_F(AbLEDRows, DisabledLampOrGroupBoxTakesNoClick) {
    struct Case {
        QWidget* disabled;
        const char* lamp;
    };
    const std::vector<Case> cases = {{Lamps["A1.1"], "A1.1"}, {&Box2, "A1.2"}};
    for (const auto& c : cases) {
        c.disabled->setEnabled(false);
        QTest::mouseClick(Lamps[c.lamp], Qt::LeftButton, {}, QPoint(4, 8));
        EXPECT_EQ(Lit(), "A1.0 A2.0 B1.0") << c.lamp;
        EXPECT_EQ(Clicks.Count(), 0) << c.lamp;
        c.disabled->setEnabled(true);
    }
}

TEST_F(AbLEDRows, PressWhoseReleaseIsLostStillClicks) {
    struct Case {
        const char* name;
        std::function<void()> loseRelease;
    };
    const std::vector<Case> cases = {
        {"another window activated", [&] { Activate(FormB); }},
    };
    for (const auto& c : cases) {
        Activate(FormA);
        Box1.setEnabled(true);
        Clicks.Senders.clear();
        QTest::mousePress(Lamps["A1.1"], Qt::LeftButton, {}, QPoint(4, 8));
        c.loseRelease();
        EXPECT_EQ(Clicks.Count(), 1) << c.name;
        EXPECT_EQ(Lit(), "A1.1 A2.0 B1.0") << c.name;
        QTest::mouseRelease(Lamps["A1.1"], Qt::LeftButton, {}, QPoint(4, 8));
        EXPECT_EQ(Clicks.Count(), 1) << c.name;
    }
}

// Between the press and its release the form disables the lamp, or sets its row from a value of
// its own: the press stands for nothing any more. It raises no click, then or at the release, and
// the row shows what the form lit. Setting another row, or the same row of another form, keeps
// the press.
TEST_F(AbLEDRows, PressIsDroppedWhenTheLampIsDisabledOrItsRowIsSet) {
    struct Case {
        const char* name;
        std::function<void()> meanwhile;
        const char* lit;
        int clicks; // at the release
    };
    const std::vector<Case> cases = {
        {"the lamp disabled", [&] { Lamps["A1.1"]->setEnabled(false); }, "A1.0 A2.0 B1.0", 0},
        {"its group box disabled", [&] { Box1.setEnabled(false); }, "A1.0 A2.0 B1.0", 0},
        {"another lamp of the row lit", [&] { Lamps["A1.2"]->SetChecked(true); }, "A1.2 A2.0 B1.0",
         0},
        {"the pressed lamp lit again", [&] { Lamps["A1.1"]->SetChecked(true); }, "A1.1 A2.0 B1.0",
         0},
        {"a lamp of the row put out", [&] { Lamps["A1.0"]->SetChecked(false); }, "A1.1 A2.0 B1.0",
         0},
        {"the row's status written", [&] { Lamps["A1.2"]->SetStatusInt(1 << 0); }, "A1.0 A2.0 B1.0",
         0},
        {"the lamp disabled after the row was set",
         [&] {
             Lamps["A1.2"]->SetChecked(true);
             Box1.setEnabled(false);
         },
         "A1.2 A2.0 B1.0", 0},
        {"another row set", [&] { Lamps["A2.1"]->SetChecked(true); }, "A1.1 A2.1 B1.0", 1},
        {"the same row of another form set", [&] { Lamps["B1.1"]->SetChecked(true); },
         "A1.1 A2.0 B1.1", 1},
    };
    for (const auto& c : cases) {
        for (TAbLED* lamp : {Lamps["A1.0"], Lamps["A2.0"], Lamps["B1.0"]})
            lamp->SetChecked(true);
        Clicks.Senders.clear();
        QTest::mousePress(Lamps["A1.1"], Qt::LeftButton, {}, QPoint(4, 8));
        ASSERT_EQ(Lit(), "A1.1 A2.0 B1.0") << c.name;
        c.meanwhile();
        EXPECT_EQ(Clicks.Count(), 0) << c.name;
        EXPECT_EQ(Lit(), c.lit) << c.name;
        QTest::mouseRelease(Lamps["A1.1"], Qt::LeftButton, {}, QPoint(4, 8));
        EXPECT_EQ(Clicks.Count(), c.clicks) << c.name;
        EXPECT_EQ(Lit(), c.lit) << c.name << ", after the release";
        Lamps["A1.1"]->setEnabled(true);
        Box1.setEnabled(true);
        // The lamp takes the next press as ever.
        QTest::mouseClick(Lamps["A1.1"], Qt::LeftButton, {}, QPoint(4, 8));
        EXPECT_EQ(Clicks.Count(), c.clicks + 1) << c.name << ", the next click";
    }
}

TEST(AbLED, PanelsInOneMdiAreaKeepTheirRowsApart) {
    QMdiArea area;
    area.resize(500, 400);
    QWidget* panels[2];
    TAbLED* lamps[2][2];
    for (int p = 0; p < 2; ++p) {
        panels[p] = new QWidget;
        panels[p]->resize(100, 60);
        for (int i = 0; i < 2; ++i)
            lamps[p][i] = MakeLamp(panels[p], 1, i, 4 + 20 * i);
        area.addSubWindow(panels[p]);
    }
    ShowForm(area);
    lamps[0][0]->SetChecked(true);
    lamps[1][1]->SetChecked(true);
    EXPECT_TRUE(lamps[0][0]->Checked());
    EXPECT_FALSE(lamps[0][1]->Checked());
    EXPECT_TRUE(lamps[1][1]->Checked());
    lamps[1][0]->SetStatusInt(1);
    EXPECT_TRUE(lamps[0][0]->Checked());
    EXPECT_TRUE(lamps[1][0]->Checked());
    EXPECT_FALSE(lamps[1][1]->Checked());
}

TEST(AbLED, IndicatorShowsCheckedInEveryShapeAndTakesNoClick) {
    QWidget form;
    form.resize(100, 40);
    TEventLog clicks;
    for (auto shape : {TAbLED::sRound, TAbLED::sArrowLeft, TAbLED::sArrowRight}) {
        TAbLED lamp(&form);
        lamp.setGeometry(10, 10, 10, 10);
        lamp.SetShape(shape);
        lamp.OnClick = clicks.Handler();
        ShowForm(form);
        const TColor darkCentre = PixelAt(Snapshot(lamp), 5, 5);
        QTest::mouseClick(&lamp, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_FALSE(lamp.Checked());
        lamp.SetChecked(true);
        const TColor litCentre = PixelAt(Snapshot(lamp), 6, 5);
        EXPECT_EQ(ToQColor(litCentre).red(), 255) << shape;
        EXPECT_EQ(ToQColor(darkCentre).green(), 0) << shape;
        EXPECT_LT(ToQColor(darkCentre).red(), 160) << shape;
    }
    EXPECT_EQ(clicks.Count(), 0);
}

// A lamp that was shown and then changed shows on the screen what a new lamp in the same state,
// at the same place of a window just like it, shows there: lit and dark, it puts back the pixels
// it made only where they are still right.
TEST(AbLEDPaint, AChangedLampShowsWhatANewOneShows) {
    struct TState {
        bool Checked = false;
        QString Caption = "Loop";
        TAbLED::TShape Shape = TAbLED::sRound;
        TColor FontColor = clWhite;
        QColor Stripes = Qt::darkBlue;
        QSize Size{57, 17};
    };
    struct Case {
        const char* name;
        std::function<void(TState&)> change;
    };
    const std::vector<Case> cases = {
        {"lit", [](TState& s) { s.Checked = true; }},
        {"dark again", [](TState& s) { s.Checked = false; }},
        {"lit again", [](TState& s) { s.Checked = true; }},
        {"another caption", [](TState& s) { s.Caption = "Repeat"; }},
        {"dark with it", [](TState& s) { s.Checked = false; }},
        {"another caption colour", [](TState& s) { s.FontColor = clSilver; }},
        {"an arrow", [](TState& s) { s.Shape = TAbLED::sArrowLeft; }},
        {"other stripes beneath", [](TState& s) { s.Stripes = Qt::darkRed; }},
        {"lit on them", [](TState& s) { s.Checked = true; }},
        {"wider",
         [](TState& s) {
             s.Size = {73, 17};
         }},
    };
    auto apply = [](TStripedForm& form, TAbLED& lamp, const TState& s) {
        form.SetStripes(s.Stripes);
        lamp.resize(s.Size);
        lamp.SetShape(s.Shape);
        lamp.SetCaption(s.Caption);
        lamp.SetFontColor(s.FontColor);
        lamp.SetChecked(s.Checked);
    };
    auto place = [](TStripedForm& form, TAbLED& lamp) {
        form.resize(120, 40);
        lamp.move(11, 9);
    };
    TStripedForm form;
    TAbLED lamp(&form);
    place(form, lamp);
    TState state;
    apply(form, lamp, state);
    ShowForm(form);
    OnScreen(lamp);
    for (const auto& c : cases) {
        c.change(state);
        apply(form, lamp, state);
        const QImage shown = OnScreen(lamp);
        TStripedForm freshForm;
        TAbLED fresh(&freshForm);
        place(freshForm, fresh);
        apply(freshForm, fresh, state);
        ShowForm(freshForm);
        EXPECT_EQ(shown, OnScreen(fresh)) << c.name;
    }
}

} // namespace
