// The behaviour that the knob and the slider share, run on both.

#include "controls/AbDial.h"
#include "controls/AbHSlider.h"

#include "tests/support/WidgetTestSupport.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Counts the events of one type that a widget receives.
class TEventSpy : public QObject {
public:
    TEventSpy(QWidget& widget, QEvent::Type type, int& count) : FType(type), FCount(count) {
        widget.installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        FCount += event->type() == FType;
        return false;
    }

private:
    QEvent::Type FType;
    int& FCount;
};

using TFactory = std::function<TAbValueControl*(QWidget* parent)>;

struct TKind {
    const char* Name;
    TFactory Make;
};

class ValueControl : public ::testing::TestWithParam<TKind> {
protected:
    void SetUp() override { Form.resize(400, 300); }
    TAbValueControl* Make(int from, int to, int digit) {
        TAbValueControl* control = GetParam().Make(&Form);
        control->setGeometry(10, 10 + 90 * int(Made++), 100, 83);
        control->SetSignalSettings({.DigitalFrom = from, .DigitalTo = to});
        control->SetDigit(digit);
        return control;
    }
    QWidget Form;
    unsigned Made = 0;
};

TEST_P(ValueControl, WriteRaisesWhenTheValueDiffersBeforeClamping) {
    struct Case {
        int from, to, current, written;
        int digit;
        bool raised;
    };
    const std::vector<Case> cases = {
        {0, 99, 50, 50, 50, false},     {0, 99, 50, 51, 51, true},    {0, 99, 50, 99, 99, true},
        {0, 99, 99, 99, 99, false},     {0, 99, 99, 150, 99, true},   {0, 99, 0, -5, 0, true},
        {0, 99, 50, 150, 99, true},     {-63, 63, 63, 63, 63, false}, {-63, 63, 0, -64, -63, true},
        {-63, 63, -63, -64, -63, true}, {1, 7, 1, 0, 1, true},        {0, 4, 0, 4, 4, true},
    };
    for (const auto& c : cases) {
        TAbValueControl* control = Make(c.from, c.to, c.current);
        ASSERT_EQ(control->Digit(), c.current);
        std::vector<int> seen;
        control->OnValueChange = [&](QWidget* sender) {
            EXPECT_EQ(sender, control);
            seen.push_back(static_cast<TAbValueControl*>(sender)->Digit());
        };
        const std::string name = std::to_string(c.current) + " <- " + std::to_string(c.written);
        // Twice: an out-of-range value raises again on each write while the control stays put.
        for (int round = 0; round < 2; ++round) {
            seen.clear();
            control->SetDigit(c.written);
            EXPECT_EQ(control->Digit(), c.digit) << name;
            const bool again = c.raised && c.written != c.digit;
            EXPECT_EQ(seen, (round == 0 ? c.raised : again) ? std::vector<int>{c.digit}
                                                            : std::vector<int>{})
                << name << " write " << round + 1;
        }
    }
}

// A write that leaves Digit where it stands (the end of the range for a value beyond it) still
// raises the event, but asks for no repaint; one that moves the control asks for one. The writes
// follow one another on one control.
TEST_P(ValueControl, RepaintsOnlyWhenDigitMoves) {
    struct Case {
        int written;
        bool repaints;
    };
    const std::vector<Case> cases = {
        {51, true}, {99, true}, {150, false}, {150, false}, {0, true}, {-5, false}, {50, true},
    };
    TAbValueControl* control = Make(0, 99, 50);
    ShowForm(Form);
    int paints = 0;
    TEventSpy spy(*control, QEvent::Paint, paints);
    bool raised = false;
    control->OnValueChange = [&](QWidget*) { raised = true; };
    for (const auto& c : cases) {
        QApplication::processEvents();
        paints = 0;
        raised = false;
        control->SetDigit(c.written);
        QApplication::processEvents();
        const std::string name = "write " + std::to_string(c.written);
        EXPECT_TRUE(raised) << name;
        EXPECT_EQ(paints > 0, c.repaints) << name;
    }
}

TEST_P(ValueControl, HandlersThatWriteOtherControlsNest) {
    TAbValueControl* a = Make(0, 99, 0);
    TAbValueControl* b = Make(0, 99, 0);
    TAbValueControl* c = Make(0, 99, 0);
    std::vector<std::string> log;
    // Each handler writes its value on to the next control; the last control ends the chain.
    auto chain = [&](const char* name, TAbValueControl* next) {
        return [&log, name, next](QWidget* sender) {
            log.push_back(std::string(name) + "+");
            if (next)
                next->SetDigit(static_cast<TAbValueControl*>(sender)->Digit());
            log.push_back(std::string(name) + "-");
        };
    };
    a->OnValueChange = chain("a", b);
    b->OnValueChange = chain("b", c);
    c->OnValueChange = chain("c", nullptr);

    a->SetDigit(20);
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "b+", "c+", "c-", "b-", "a-"}));
    log.clear();
    c->SetDigit(30); // b already differs from c, but only a change of b moves c
    b->SetDigit(20); // b already shows 20: nothing at all
    EXPECT_EQ(log, (std::vector<std::string>{"c+", "c-"}));
    log.clear();
    a->SetDigit(30); // b changes, c already shows 30
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "b+", "b-", "a-"}));
    EXPECT_EQ(b->Digit(), 30);
}

TEST_P(ValueControl, KeysClampBeforeTheyCompare) {
    struct Case {
        int from, to, changeLarge, start;
        Qt::Key key;
        int digit;
    };
    const std::vector<Case> cases = {
        {0, 99, 10, 50, Qt::Key_Up, 51},     {0, 99, 10, 50, Qt::Key_Right, 51},
        {0, 99, 10, 50, Qt::Key_Down, 49},   {0, 99, 10, 50, Qt::Key_Left, 49},
        {0, 99, 10, 50, Qt::Key_PageUp, 60}, {0, 99, 10, 50, Qt::Key_PageDown, 40},
        {0, 99, 10, 50, Qt::Key_Home, 0},    {0, 99, 10, 50, Qt::Key_End, 99},
        {0, 99, 10, 95, Qt::Key_PageUp, 99}, {0, 99, 10, 5, Qt::Key_PageDown, 0},
        {0, 99, 10, 99, Qt::Key_Up, 99},     {0, 99, 10, 99, Qt::Key_PageUp, 99},
        {0, 99, 10, 99, Qt::Key_End, 99},    {0, 99, 10, 0, Qt::Key_Down, 0},
        {0, 99, 10, 0, Qt::Key_PageDown, 0}, {0, 99, 10, 0, Qt::Key_Home, 0},
        {0, 4, 1, 3, Qt::Key_PageUp, 4},     {0, 4, 1, 4, Qt::Key_PageUp, 4},
        {0, 4, 1, 2, Qt::Key_PageDown, 1},   {-63, 63, 10, -60, Qt::Key_PageDown, -63},
        {1, 7, 10, 1, Qt::Key_Home, 1},      {1, 7, 10, 3, Qt::Key_Home, 1},
    };
    ShowForm(Form);
    Activate(Form);
    for (const auto& c : cases) {
        TAbValueControl* control = Make(c.from, c.to, c.start);
        control->SetChangeLarge(c.changeLarge);
        TEventLog changes;
        control->OnValueChange = changes.Handler();
        control->show();
        control->setFocus();
        QTest::keyClick(control, c.key);
        const std::string name = std::to_string(c.start) + " key " +
                                 QKeySequence(c.key).toString().toStdString() + " in " +
                                 std::to_string(c.from) + ".." + std::to_string(c.to);
        EXPECT_EQ(control->Digit(), c.digit) << name;
        EXPECT_EQ(changes.Count(), c.digit != c.start ? 1 : 0) << name;
    }
}

TEST_P(ValueControl, DisabledTakesNoInputButProgramWritesStillRaise) {
    TAbValueControl* control = Make(0, 99, 50);
    TEventLog changes;
    control->OnValueChange = changes.Handler();
    ShowForm(Form);
    Activate(Form);
    control->setEnabled(false);
    control->setFocus();
    EXPECT_FALSE(control->hasFocus());
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 40));
    EXPECT_FALSE(control->hasFocus());
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End})
        QTest::keyClick(control, key);
    Play(*control, {{TMouseStep::Press, {50, 40}},
                    {TMouseStep::Move, {95, 5}},
                    {TMouseStep::Release, {95, 5}}});
    const QPointF at(50, 40);
    QWheelEvent wheel(at, control->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, {},
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &wheel);
    EXPECT_EQ(control->Digit(), 50);
    EXPECT_EQ(changes.Count(), 0);

    control->SetDigit(70);
    EXPECT_EQ(control->Digit(), 70);
    EXPECT_EQ(changes.Count(), 1);
}

TEST_P(ValueControl, WheelStepsByOneANotchAndStopsAtTheEnds) {
    struct Case {
        int start, delta;
        int digit;
    };
    const std::vector<Case> cases = {
        {50, 120, 51}, {50, -240, 48}, {50, 60, 50}, {99, 120, 99}, {0, -120, 0},
    };
    ShowForm(Form);
    for (const auto& c : cases) {
        TAbValueControl* control = Make(0, 99, c.start);
        control->show();
        TEventLog changes;
        control->OnValueChange = changes.Handler();
        const QPointF at(50, 40);
        QWheelEvent wheel(at, control->mapToGlobal(at), {}, {0, c.delta}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(control, &wheel);
        EXPECT_EQ(control->Digit(), c.digit) << c.start << " wheel " << c.delta;
        EXPECT_EQ(changes.Count(), c.digit != c.start ? 1 : 0) << c.start << " wheel " << c.delta;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ValueControl,
    ::testing::Values(TKind{"Dial", [](QWidget* p) -> TAbValueControl* { return new TAbDial(p); }},
                      TKind{"HSlider",
                            [](QWidget* p) -> TAbValueControl* { return new TAbHSlider(p); }}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
