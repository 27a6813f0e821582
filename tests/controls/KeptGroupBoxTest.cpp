// The group boxes that keep what they painted: after every change, of a child inside (which
// repaints the part of the box beneath it), of the pixels beneath the box or of the box itself,
// the box shows on the screen what a new box in the same state, in a window just like it, shows.

#include "controls/KeptGroupBox.h"
#include "controls/PanelGroupBox.h"

#include "tests/support/WidgetTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

struct TKind {
    const char* Name;
    std::function<TKeptGroupBox*(QWidget* parent)> Make;
};

const TKind Kinds[] = {
    {"Style", [](QWidget* parent) { return new TKeptGroupBox(QStringLiteral("Rate:"), parent); }},
    {"StyleSheet",
     [](QWidget* parent) {
         auto* box = new TKeptGroupBox(QStringLiteral("Loop:"), parent);
         box->setStyleSheet(QStringLiteral(
             "QGroupBox { color: white; border: 1px solid #505050; border-radius: 2px;"
             " margin-top: 6px; } QGroupBox::title { subcontrol-origin: margin; left: 6px;"
             " padding: 0 2px; } QLabel { color: white; font-style: italic; }"));
         return box;
     }},
    {"Panel", [](QWidget* parent) { return new TPanelGroupBox(QStringLiteral("Scan:"), parent); }},
};

struct TState {
    QString Text = QStringLiteral("12");
    QPoint TextAt{20, 30};
    QString Title = QStringLiteral("Rate:");
    QSize Size{150, 90};
    bool Enabled = true;
    QColor Stripes = Qt::darkBlue;
};

// A window with a box holding a text, in a state.
struct TWindow {
    TStripedForm Form;
    TKeptGroupBox* Box;
    QLabel* Text;
    explicit TWindow(const TKind& kind) : Box(kind.Make(&Form)), Text(new QLabel(Box)) {
        Form.resize(200, 140);
        Box->move(10, 10);
    }
    void Apply(const TState& s) {
        Form.SetStripes(s.Stripes);
        Box->resize(s.Size);
        Box->setTitle(s.Title);
        Box->setEnabled(s.Enabled);
        Text->setText(s.Text);
        Text->adjustSize();
        Text->move(s.TextAt);
    }
};

class KeptGroupBox : public ::testing::TestWithParam<TKind> {};

TEST_P(KeptGroupBox, AChangedBoxShowsWhatANewOneShows) {
    struct Case {
        const char* name;
        std::function<void(TState&)> change;
    };
    const std::vector<Case> cases = {
        {"text changed", [](TState& s) { s.Text = QStringLiteral("99"); }},
        {"longer text", [](TState& s) { s.Text = QStringLiteral("Continuous 127"); }},
        {"text moved onto the frame",
         [](TState& s) {
             s.TextAt = {-4, 2};
         }},
        {"text changed there", [](TState& s) { s.Text = QStringLiteral("7"); }},
        {"text back inside",
         [](TState& s) {
             s.TextAt = {30, 40};
         }},
        {"other stripes beneath", [](TState& s) { s.Stripes = Qt::darkRed; }},
        {"text changed on them", [](TState& s) { s.Text = QStringLiteral("42"); }},
        {"disabled", [](TState& s) { s.Enabled = false; }},
        {"text changed while disabled", [](TState& s) { s.Text = QStringLiteral("3"); }},
        {"enabled again", [](TState& s) { s.Enabled = true; }},
        {"new title", [](TState& s) { s.Title = QStringLiteral("Level:"); }},
        {"text changed under it", [](TState& s) { s.Text = QStringLiteral("64"); }},
        {"made smaller",
         [](TState& s) {
             s.Size = {110, 70};
         }},
        {"text changed when smaller", [](TState& s) { s.Text = QStringLiteral("0"); }},
    };
    TWindow window(GetParam());
    TState state;
    window.Apply(state);
    ShowForm(window.Form);
    OnScreen(*window.Box);
    for (const auto& c : cases) {
        c.change(state);
        window.Apply(state);
        const QImage shown = OnScreen(*window.Box);
        TWindow fresh(GetParam());
        fresh.Apply(state);
        ShowForm(fresh.Form);
        EXPECT_EQ(shown, OnScreen(*fresh.Box)) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, KeptGroupBox, ::testing::ValuesIn(Kinds),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
