/*
 * Describes the gallery sheets for the custom controls: each sheet has a name and a list of cells,
 * and a cell has a caption, a function that builds its control in a given window and, for some, a
 * second function that puts the built control into a state such as focus or hover. Nothing is
 * built while the sheets are put together. The builders are closures holding copies of their
 * settings, so they can be called later and each call makes new widgets.
 */
#include "ControlSheets.h"

#include "controls/AbColBitBtn.h"
#include "controls/AbDial.h"
#include "controls/AbHSlider.h"
#include "controls/AbLED.h"
#include "controls/AbRockerSwitch.h"
#include "controls/KelvoButton.h"
#include "controls/Palette.h"

#include <QApplication>
#include <QCursor>
#include <QGroupBox>
#include <QMouseEvent>

namespace {

// Gap in pixels between the window's corner and the control.
constexpr int Inset = 4;

// The window becomes the parent and so owns the control and deletes it. The pointer returned must
// not outlive the window.
template <class T>
T* Put(QWidget* window, int width, int height) {
    auto* control = new T(window);
    control->setGeometry(Inset, Inset, width, height);
    return control;
}

// Qt shows keyboard focus only in an active window. In another one the request takes effect once
// the window is activated.
void Focus(QWidget* control) {
    control->setFocus();
}

// Moves the real mouse pointer of the desktop. The control must already be at its final place on
// screen, or the global position will be wrong.
void Hover(QWidget* control) {
    QCursor::setPos(control->mapToGlobal(control->rect().center()));
}

// Sends a press with no release after it, so the control stays in its pressed look. The point (3,
// 3) lies inside even the smallest control here, 17 by 17. The event can live on the stack because
// sendEvent delivers it before returning.
void Press(QWidget* control) {
    const QPointF at(3, 3);
    QMouseEvent press(QEvent::MouseButtonPress, at, control->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(control, &press);
}

TGallerySheet ColBitBtnSheet() {
    auto button = [](const char* caption, bool enabled = true) {
        // Captures by value, since the arguments of the outer lambda are gone when the builder
        // runs.
        return [=](QWidget* window) -> QWidget* {
            auto* b = Put<TAbColBitBtn>(window, 81, 24);
            b->SetCaption(caption);
            b->setEnabled(enabled);
            return b;
        };
    };
    // The pressed cell sets the down state directly and needs no mouse event. Its cast is valid
    // because the same cell's builder makes a TAbColBitBtn.
    return {"controls-colbitbtn",
            {{"rest", button("OK")},
             {"hover", button("OK"), Hover},
             {"pressed", button("OK"),
              [](QWidget* b) { static_cast<TAbColBitBtn*>(b)->setDown(true); }},
             {"focus", button("Cancel"), Focus},
             {"disabled", button("Cancel", false)}}};
}

TGallerySheet LEDSheet() {
    // A radio row as the panels build it: one group, one lamp per value, lit by StatusInt.
    auto row = [](int status, bool enabled) {
        return [=](QWidget* window) -> QWidget* {
            auto* box = new QGroupBox(enabled ? "Mode" : "Repeat (off)", window);
            box->setGeometry(Inset, Inset, 81, 65);
            const char* captions[] = {"Normal", "Auto-Latch", "Extend"};
            for (int v = 0; v < 3; ++v) {
                auto* lamp = new TAbLED(box);
                lamp->SetMode(TAbLED::mRadioButton);
                lamp->SetGroupIndex(1);
                lamp->SetStatusBit(v);
                lamp->SetCaption(captions[v]);
                lamp->SetFontColor(enabled ? clWhite : clDimmedText);
                // Stacks the lamps upwards: value 0 sits lowest at y = 45, value 1 at 30 and value
                // 2 at 15.
                lamp->setGeometry(7, 45 - 15 * v, 70, 17);
            }
            // Set on one lamp only, the first that is found; the shared group passes it to the
            // others. The number has one bit per lamp, so it must come after the bits and the
            // group are set.
            box->findChild<TAbLED*>()->SetStatusInt(status);
            // Disabling the box disables the lamps in it too, but the dimmed caption colour has to
            // be set on each lamp above.
            box->setEnabled(enabled);
            return box;
        };
    };
    auto lamp = [](TAbLED::TShape shape, bool lit) {
        return [=](QWidget* window) -> QWidget* {
            auto* l = Put<TAbLED>(window, 10, 10);
            l->SetShape(shape);
            l->SetChecked(lit);
            return l;
        };
    };
    // Ten lamps, 16 pixels apart, with every fourth one lit: numbers 1, 5 and 9.
    auto chaser = [](TAbLED::TShape shape) {
        return [=](QWidget* window) -> QWidget* {
            for (int i = 0; i < 10; ++i) {
                auto* l = new TAbLED(window);
                l->setGeometry(Inset + 16 * i, Inset, 10, 10);
                l->SetShape(shape);
                l->SetChecked(i % 4 == 1);
            }
            // No single control stands for the row, so the window itself is returned.
            return window;
        };
    };
    // 1 << 1 lights the lamp of bit 1, "Auto-Latch". 1 << 5 belongs to none of the three lamps, so
    // that row stays dark. The plain 1 is bit 0, "Normal".
    return {"controls-led",
            {{"radio row", row(1 << 1, true)},
             {"row dark", row(1 << 5, true)},
             {"row disabled", row(1, false)},
             {"round lit", lamp(TAbLED::sRound, true)},
             {"round dark", lamp(TAbLED::sRound, false)},
             {"left lit", lamp(TAbLED::sArrowLeft, true)},
             {"left dark", lamp(TAbLED::sArrowLeft, false)},
             {"right lit", lamp(TAbLED::sArrowRight, true)},
             {"right dark", lamp(TAbLED::sArrowRight, false)},
             {"download chaser", chaser(TAbLED::sArrowRight)},
             {"upload chaser", chaser(TAbLED::sArrowLeft)}}};
}

// What differs between the dials of the sheet. It is passed by value, so each builder keeps its
// own copy.
struct TDialSetup {
    int width, height;
    TSignalSettings signal;
    TScaleSettings scale;
    unsigned options;
};

TGallerySheet DialSheet() {
    const TDialSetup value{
        100, 83, {0, 99, 0, 100}, {10, 2}, TAbDial::opScale | TAbDial::opScaleText};
    auto dial = [](TDialSetup setup, int digit, bool enabled = true) {
        return [=](QWidget* window) -> QWidget* {
            auto* d = Put<TAbDial>(window, setup.width, setup.height);
            d->SetSignalSettings(setup.signal);
            d->SetScaleSettings(setup.scale);
            d->SetOptions(setup.options);
            // Comes after the signal settings, so the digit is set against the range of this dial
            // and not a default one.
            d->SetDigit(digit);
            d->setEnabled(enabled);
            return d;
        };
    };
    const unsigned text = TAbDial::opScale | TAbDial::opScaleText;
    const TDialSetup wave{100, 83, {0, 127, 0, 127}, {8, 2}, text};
    const TDialSetup coarse{88, 76, {0, 24, 0, 24}, {8, 3}, text};
    const TDialSetup unison{73, 76, {1, 7, 1, 7}, {6, 1}, text};
    const TDialSetup doubleDetune{88, 78, {0, 31, 0, 31}, {8, 4}, text};
    const TDialSetup delay{100, 83, {0, 127, 0, 500}, {5, 4}, text};
    const TDialSetup shape{60, 52, {0, 4, 0, 4}, {4, 1}, TAbDial::opScale};
    // Options of 0 leave out both the scale and its text, as the control is only 25 pixels wide.
    const TDialSetup amount{25, 25, {-99, 99, 0, 100}, {10, 2}, 0};
    // The last four cells show the small amount dial and reuse captions of the first ones, so a
    // caption does not identify a cell within the sheet. The digits include both ends of a range,
    // such as -99 and 99.
    return {"controls-dial",
            {{"0", dial(value, 0)},
             {"50", dial(value, 50)},
             {"99", dial(value, 99)},
             {"focus", dial(value, 70), Focus},
             {"disabled", dial(value, 30, false)},
             {"wave 0-127", dial(wave, 127)},
             {"coarse 0-24", dial(coarse, 12)},
             {"unison 1-7", dial(unison, 1)},
             {"detune 0-31", dial(doubleDetune, 0)},
             {"delay 0-500", dial(delay, 64)},
             {"shape", dial(shape, 2)},
             {"shape focus", dial(shape, 4), Focus},
             {"amount -99", dial(amount, -99)},
             {"0", dial(amount, 0)},
             {"99", dial(amount, 99)},
             {"focus", dial(amount, 40), Focus}}};
}

TGallerySheet HSliderSheet() {
    auto slider = [](int digit, bool enabled = true) {
        return [=](QWidget* window) -> QWidget* {
            auto* s = Put<TAbHSlider>(window, 260, 34);
            // Names only the two digital limits; the other settings keep their defaults. The range
            // is symmetric, so 0 is its middle.
            s->SetSignalSettings({.DigitalFrom = -63, .DigitalTo = 63});
            s->SetDigit(digit);
            s->setEnabled(enabled);
            return s;
        };
    };
    return {"controls-hslider",
            {{"-63", slider(-63)},
             {"0", slider(0)},
             {"+63", slider(63)},
             {"focus", slider(20), Focus},
             {"disabled", slider(-30, false)}}};
}

TGallerySheet RockerSheet() {
    auto rocker = [](bool checked, bool enabled = true) {
        return [=](QWidget* window) -> QWidget* {
            auto* r = Put<TAbRockerSwitch>(window, 31, 60);
            r->SetChecked(checked);
            r->setEnabled(enabled);
            return r;
        };
    };
    // All four combinations of checked and enabled, because a disabled switch still has to show
    // its position.
    return {"controls-rocker",
            {{"off", rocker(false)},
             {"on", rocker(true)},
             {"disabled off", rocker(false, false)},
             {"disabled on", rocker(true, false)}}};
}

TGallerySheet KelvoSheet() {
    auto button = [](const char* caption, bool flat, int width = 25, int height = 25) {
        return [=](QWidget* window) -> QWidget* {
            auto* b = Put<TKelvoButton>(window, width, height);
            QFont font("Arial");
            // A size in pixels keeps the caption equally large whatever the screen's resolution
            // setting.
            font.setPixelSize(11);
            font.setBold(true);
            font.setItalic(true);
            b->SetFont(font);
            b->SetFontColor(clWhite);
            b->SetColor(clFace);
            b->SetCaption(caption);
            b->SetFlat(flat);
            return b;
        };
    };
    // The "clipped" cell gives a long caption only 17 pixels of width. The "new button" cell calls
    // no setters after placing the control, so it shows the button with its default font, colours
    // and caption.
    return {"controls-kelvobutton",
            {{"flat rest", button("7", true)},
             {"hover", button("7", true), Hover},
             {"pressed", button("7", true), Press},
             {"plain rest", button("31", false)},
             {"pressed", button("31", false), Press},
             {"clipped", button("KelvoButton", false, 17, 17)},
             {"empty", button("", false, 17, 17)},
             {"new button",
              [](QWidget* window) -> QWidget* { return Put<TKelvoButton>(window, 80, 20); }}}};
}

} // namespace

// The sheets come in this order. A new sheet function has to be added here to be included.
std::vector<TGallerySheet> ControlSheets() {
    return {ColBitBtnSheet(), LEDSheet(), DialSheet(), HSliderSheet(), RockerSheet(), KelvoSheet()};
}
