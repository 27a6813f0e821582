/*
 * Exercises the button through real mouse events and judges it by what it paints: each test takes
 * snapshots and compares pixels, and the pointer test also checks the state the button reports and
 * the clicks it raises. The fixture puts a flat 17 x 17 button with a known face, font and text
 * colour on a shown form and parks the pointer on bare form. The tests depend on that start,
 * because hovering, pressing and leaving each change the look. Where several cases run on one
 * button, the state left by one case is the start of the next unless the loop resets it.
 */
#include "controls/KelvoButton.h"

#include "tests/support/WidgetTestSupport.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Must stay constexpr and differ from clWhite and clBlack, because Shown() uses all three as case
// labels and tells the looks apart by them.
constexpr TColor Face = 0xC06000;
using Look = TKelvoButton::BUTTON_STYLE;

// Counts the paints a widget receives.
class TPaintCounter : public QObject {
public:
    // The filter needs no removal by hand: Qt drops a destroyed filter object from the widget it
    // watched.
    explicit TPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Paints = 0;
    // The comparison adds 1 for a paint and 0 for any other event. Returning false passes the
    // event on, so the widget still paints and behaves as it would without the counter.
    bool eventFilter(QObject*, QEvent* event) override {
        Paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Builds an equal font on each call, so the button, the expected drawing and the "equal font" case
// agree without sharing an object. The size is in pixels, which keeps it independent of the
// screen's resolution in dots per inch.
QFont WaveformFont() {
    QFont font("Arial");
    font.setPixelSize(11);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

class KelvoButtonTest : public ::testing::Test {
protected:
    // The button covers x 40 to 56 and y 30 to 46 of the form, so the last step, moving the
    // pointer to (5, 5), leaves it at rest and not hovered. That move comes after the form is
    // shown, since it needs a window on screen to land on.
    void SetUp() override {
        Form.resize(120, 80);
        Button.setGeometry(40, 30, 17, 17);
        Button.SetColor(Face);
        Button.SetFont(WaveformFont());
        Button.SetFontColor(clWhite);
        Button.SetFlat(true);
        Button.OnClick = Clicks.Handler();
        ShowForm(Form);
        QTest::mouseMove(&Form, {5, 5});
    }
    // The look read from the pixels: the top-left corner is the face, white or black.
    Look Shown() {
        // One pixel is enough because the corner belongs to the top-left border line, which has a
        // different colour in each look and is never covered by the caption. A colour that is none
        // of the three gives BUTTON_NONE, which no test expects, so a wrong border fails the
        // comparison.
        switch (PixelAt(Snapshot(Button), 0, 0)) {
        case Face:
            return Look::BUTTON_FLAT;
        case clWhite:
            return Look::BUTTON_UP;
        case clBlack:
            return Look::BUTTON_DOWN;
        default:
            return Look::BUTTON_NONE;
        }
    }
    // Form has to be declared before Button. Members are destroyed in reverse order, so the button
    // leaves its parent first; the other way round the form would delete a child that is not on
    // the heap.
    QWidget Form;
    TKelvoButton Button{&Form};
    TEventLog Clicks;
};

TEST(KelvoButton, NewButtonIsASilverRaisedKelvoButtonWithoutFocus) {
    TKelvoButton button;
    EXPECT_EQ(button.Caption(), "KelvoButton");
    EXPECT_EQ(button.Color(), clSilver);
    EXPECT_FALSE(button.Flat());
    EXPECT_EQ(button.State(), Look::BUTTON_UP);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    // At 80 x 20 the last column is 79 and the last row is 19, so the three pixels below are the
    // top-left corner, the bottom-right corner and the first pixel of the face.
    button.resize(80, 20);
    const QImage image = Snapshot(button);
    EXPECT_EQ(PixelAt(image, 0, 0), clWhite);
    EXPECT_EQ(PixelAt(image, 79, 19), clBlack);
    EXPECT_EQ(PixelAt(image, 1, 1), clSilver);
}

// The 17 x 17 flat button with an empty caption, pixel by pixel.
TEST_F(KelvoButtonTest, BorderPixelsOfTheThreeLooks) {
    // Without text the whole inside is plain face colour, so pixels such as (8, 8) can be compared
    // exactly.
    Button.SetCaption("");
    struct Pixel {
        int x, y;
        TColor rest, hover, pressed;
    };
    const TColor W = clWhite, B = clBlack, F = Face;
    // Columns are x, y and the colour at rest, hovered and pressed. For example {16, 0, F, B, W}
    // is the top-right corner: it goes with the right edge, black when hovered and white when
    // pressed, while its neighbour (15, 0) still belongs to the top edge and has the opposite
    // colours.
    const std::vector<Pixel> table = {
        {0, 0, F, W, B},  {16, 0, F, B, W}, {0, 16, F, B, W}, {16, 16, F, B, W}, {8, 0, F, W, B},
        {0, 8, F, W, B},  {15, 0, F, W, B}, {0, 15, F, W, B}, {16, 8, F, B, W},  {8, 16, F, B, W},
        {16, 1, F, B, W}, {1, 16, F, B, W}, {1, 1, F, F, F},  {15, 15, F, F, F}, {15, 1, F, F, F},
        {1, 15, F, F, F}, {8, 8, F, F, F},
    };
    // The three snapshots must be taken in this order, as each look follows from the pointer event
    // before it. They are separate images, so the checks can wait until the button has been
    // released.
    const QImage rest = Snapshot(Button);
    QTest::mouseMove(&Button, {8, 8});
    const QImage hover = Snapshot(Button);
    QTest::mousePress(&Button, Qt::LeftButton, {}, {8, 8});
    const QImage pressed = Snapshot(Button);
    QTest::mouseRelease(&Button, Qt::LeftButton, {}, {8, 8});
    for (const auto& p : table) {
        EXPECT_EQ(PixelAt(rest, p.x, p.y), p.rest) << "rest " << p.x << "," << p.y;
        EXPECT_EQ(PixelAt(hover, p.x, p.y), p.hover) << "hover " << p.x << "," << p.y;
        EXPECT_EQ(PixelAt(pressed, p.x, p.y), p.pressed) << "pressed " << p.x << "," << p.y;
    }
    // Every other pixel: column 0 and row 0 take the top-left colour, column 16 and row 16 the
    // bottom-right colour (which wins at the corners it shares), the face fills (1, 1)-(15, 15).
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 17; ++x) {
            const bool bottomRight = x == 16 || y == 16;
            const bool topLeft = !bottomRight && (x == 0 || y == 0);
            EXPECT_EQ(PixelAt(rest, x, y), F) << x << "," << y;
            EXPECT_EQ(PixelAt(hover, x, y), topLeft ? W : bottomRight ? B : F) << x << "," << y;
            EXPECT_EQ(PixelAt(pressed, x, y), topLeft ? B : bottomRight ? W : F) << x << "," << y;
        }
}

TEST_F(KelvoButtonTest, CaptionIsCentredClippedToTheFaceAndPressedOneDownRight) {
    struct Case {
        QSize size;
        const char* caption;
    };
    // The captions run from one that fits easily to one far wider than the 17-pixel face. The 60 x
    // 21 case is not square, so a mix-up of width and height would show.
    const std::vector<Case> cases = {
        {{17, 17}, "7"}, {{17, 17}, "31"}, {{17, 17}, "KelvoButton"}, {{60, 21}, "Copy"}};
    for (const auto& c : cases) {
        Button.resize(c.size);
        Button.SetCaption(c.caption);
        // The previous round ends with the pointer over the button, so it has to leave first or
        // the "flat" snapshot would show the hovered look.
        QTest::mouseMove(&Form, {5, 5});
        const QImage flat = Snapshot(Button);
        QTest::mouseMove(&Button, {8, 8});
        const QImage up = Snapshot(Button);
        QTest::mousePress(&Button, Qt::LeftButton, {}, {8, 8});
        const QImage down = Snapshot(Button);
        QTest::mouseRelease(&Button, Qt::LeftButton, {}, {8, 8});
        const int w = c.size.width(), h = c.size.height();

        // Where the caption must stand, from its measured extent: integer halves that truncate
        // toward zero, also when the caption is wider than the face and starts left of it.
        const QFontMetrics metrics(WaveformFont());
        // With w = 17 and a caption 6 wide this is 11 / 2 = 5. With one 30 wide it is -13 / 2 =
        // -6, where rounding down would give -7 and shift the text by a pixel.
        const int x = (1 + (w - 1) - metrics.horizontalAdvance(c.caption)) / 2;
        const int y = (1 + (h - 1) - metrics.height()) / 2;
        QImage expected(c.size, QImage::Format_RGB32);
        expected.fill(ToQColor(Face));
        {
            // The inner block ends the painter before the image's pixels are read.
            QPainter painter(&expected);
            // For 17 x 17 this allows columns and rows 1 to 15, the face without its border.
            painter.setClipRect(1, 1, w - 2, h - 2);
            painter.setFont(WaveformFont());
            painter.setPen(ToQColor(clWhite));
            // drawText takes the baseline, not the top of the text, so the ascent is added to y.
            painter.drawText(x, y + metrics.ascent(), c.caption);
        }
        for (int py = 1; py < h - 1; ++py)
            for (int px = 1; px < w - 1; ++px) {
                const auto at = ::testing::Message() << c.caption << " " << px << "," << py;
                EXPECT_EQ(PixelAt(up, px, py), PixelAt(expected, px, py)) << at;
                EXPECT_EQ(PixelAt(flat, px, py), PixelAt(up, px, py)) << at;
                // The pressed caption is compared with the raised one a pixel up and to the left.
                // For px = 1 or py = 1 that pixel would lie on the border, so the first column and
                // row are left out.
                if (px > 1 && py > 1) {
                    EXPECT_EQ(PixelAt(down, px, py), PixelAt(up, px - 1, py - 1)) << at;
                }
            }
        // The caption never covers the border.
        for (int i = 0; i < w - 1; ++i) {
            EXPECT_EQ(PixelAt(up, i, 0), clWhite) << c.caption << " top " << i;
            EXPECT_EQ(PixelAt(up, i, h - 1), clBlack) << c.caption << " bottom " << i;
        }
        for (int i = 0; i < h - 1; ++i) {
            EXPECT_EQ(PixelAt(down, 0, i), clBlack) << c.caption << " left " << i;
            EXPECT_EQ(PixelAt(down, w - 1, i), clWhite) << c.caption << " right " << i;
        }
    }
}

TEST_F(KelvoButtonTest, RedrawsOnlyWhenAValueChanges) {
    TPaintCounter counter(&Button);
    QFont bold = WaveformFont();
    // Now differs from the button's font in weight alone, so the "font not bold" case shows that
    // this one attribute is enough for a redraw.
    bold.setBold(false);
    struct Case {
        const char* name;
        std::function<void()> change;
        bool redraws;
    };
    // The order matters, since all cases act on one button. "same caption" relies on the caption a
    // new button has, and the two moves after "hover" must stay inside the button, where the look
    // no longer changes.
    const std::vector<Case> cases = {
        {"same caption", [&] { Button.SetCaption("KelvoButton"); }, false},
        {"new caption", [&] { Button.SetCaption("12"); }, true},
        {"same colour", [&] { Button.SetColor(Face); }, false},
        {"new colour", [&] { Button.SetColor(0x803000); }, true},
        {"equal font", [&] { Button.SetFont(WaveformFont()); }, false},
        {"font not bold", [&] { Button.SetFont(bold); }, true},
        {"same font colour", [&] { Button.SetFontColor(clWhite); }, false},
        {"new font colour", [&] { Button.SetFontColor(clRed); }, true},
        {"same Flat", [&] { Button.SetFlat(true); }, false},
        {"hover",
         [&] {
             QTest::mouseMove(&Button, {3, 3});
         },
         true},
        {"moving over it",
         [&] {
             QTest::mouseMove(&Button, {9, 9});
         },
         false},
        {"moving on",
         [&] {
             QTest::mouseMove(&Button, {12, 5});
         },
         false},
    };
    for (const auto& c : cases) {
        // Delivers paints still pending from the case before, which would otherwise be counted for
        // this one. The second call, after the change, delivers the paint the change asked for.
        QApplication::processEvents();
        counter.Paints = 0;
        c.change();
        QApplication::processEvents();
        // Checks only whether there was a paint, as the number of paints for one change is not
        // fixed.
        EXPECT_EQ(counter.Paints > 0, c.redraws) << c.name;
    }
}

TEST_F(KelvoButtonTest, FollowsThePointerAndClicksOnAReleaseInside) {
    // The look and the click count are those expected after the action. Clicks add up over the
    // steps of a case, so a later step repeats the count of an earlier one.
    struct Step {
        std::function<void()> act;
        Look look;
        int clicks;
    };
    struct Case {
        const char* name;
        bool flat;
        std::vector<Step> steps;
    };
    // The button stands at x = 40, so the outside point falls on x = 20 of the form: off the
    // button but still over its window.
    const QPoint in(8, 8), out(-20, 8);
    // The point is captured by copy because the returned function runs long after this call's
    // parameter is gone.
    auto move = [&](QPoint p) { return [&, p] { QTest::mouseMove(&Button, p); }; };
    auto press = [&](QPoint p) {
        return [&, p] { QTest::mousePress(&Button, Qt::LeftButton, {}, p); };
    };
    auto release = [&](QPoint p) {
        return [&, p] { QTest::mouseRelease(&Button, Qt::LeftButton, {}, p); };
    };
    auto flat = [&](bool f) { return [&, f] { Button.SetFlat(f); }; };
    const Look FLAT = Look::BUTTON_FLAT, UP = Look::BUTTON_UP, DOWN = Look::BUTTON_DOWN;
    const std::vector<Case> cases = {
        {"hover in and out", true, {{move(in), UP, 0}, {move(out), FLAT, 0}}},
        {"hover in and out, not flat", false, {{move(in), UP, 0}, {move(out), UP, 0}}},
        {"press and release inside",
         true,
         {{move(in), UP, 0}, {press(in), DOWN, 0}, {release(in), UP, 1}, {move(out), FLAT, 1}}},
        {"drag out and release",
         true,
         {{press(in), DOWN, 0}, {move(out), UP, 0}, {release(out), FLAT, 0}}},
        {"drag out and back",
         true,
         {{press(in), DOWN, 0}, {move(out), UP, 0}, {move(in), DOWN, 0}, {release(in), UP, 1}}},
        {"double click",
         true,
         {{[&] { QTest::mouseDClick(&Button, Qt::LeftButton, {}, in); }, UP, 2}}},
        {"right button",
         true,
         {{[&] { QTest::mouseClick(&Button, Qt::RightButton, {}, in); }, UP, 0}}},
        {"Flat set while hovered",
         false,
         {{move(in), UP, 0}, {flat(true), UP, 0}, {move(out), FLAT, 0}}},
        {"Flat cleared while pressed",
         true,
         {{press(in), DOWN, 0}, {flat(false), DOWN, 0}, {release(in), UP, 1}, {move(out), UP, 1}}},
        {"Flat toggled while away", false, {{flat(true), FLAT, 0}, {flat(false), UP, 0}}},
        {"press lost to another window",
         true,
         {{press(in), DOWN, 0},
          {[&] {
               // The window lives only for this step, so the step also covers its closing.
               // Activating the form again must not bring back the press or the hover; that takes
               // a new move.
               QWidget other;
               other.setGeometry(300, 300, 50, 50);
               ShowForm(other);
               Activate(other);
           },
           FLAT, 0},
          {[&] { Activate(Form); }, FLAT, 0},
          {move({9, 9}), UP, 0},
          {press(in), DOWN, 0},
          {release(in), UP, 1}}},
        {"hover lost to a modal window",
         true,
         {{move(in), UP, 0},
          {[&] {
               QWidget modal;
               modal.setWindowModality(Qt::ApplicationModal);
               modal.setGeometry(300, 300, 50, 50);
               ShowForm(modal);
               // Checked inside the action, because the modal window is already destroyed when the
               // loop makes its own checks.
               EXPECT_EQ(Shown(), FLAT) << "while the modal window is open";
           },
           FLAT, 0},
          {move({9, 9}), UP, 0}}},
    };
    for (const auto& c : cases) {
        // Cases may end with the pointer on the button, as "double click" does, so each one starts
        // by moving it away, setting Flat and forgetting old clicks. The assertion then stops the
        // test if the start is wrong, since the steps would mean nothing.
        QTest::mouseMove(&Form, {5, 5});
        Button.SetFlat(c.flat);
        Clicks.Senders.clear();
        ASSERT_EQ(Shown(), c.flat ? FLAT : UP) << c.name;
        int step = 0;
        for (const auto& s : c.steps) {
            s.act();
            ++step;
            // The look is checked twice, from the pixels and from State(), so a state that changes
            // without a repaint fails too. As ints, the values print readably on a mismatch.
            EXPECT_EQ(int(Shown()), int(s.look)) << c.name << ", step " << step;
            EXPECT_EQ(int(Button.State()), int(s.look)) << c.name << ", step " << step;
            EXPECT_EQ(Clicks.Count(), s.clicks) << c.name << ", step " << step;
        }
        for (QWidget* sender : Clicks.Senders)
            EXPECT_EQ(sender, &Button) << c.name;
        EXPECT_FALSE(Button.hasFocus()) << c.name;
    }
}

} // namespace
