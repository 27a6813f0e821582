#include "KeyboardMode.h"

#include "controls/Palette.h"
#include "forms/BoundRows.h"
#include "forms/DragSession.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int16_t ModeParameter = 59;
constexpr int16_t SplitPointParameter = 60;
constexpr int16_t LinkProgramParameter = 61;
constexpr int16_t DetuneParameter = 62;
constexpr int16_t DelayParameter = 63;

constexpr int32_t ModeSplit = 1;
constexpr int32_t ModeDouble = 2;

constexpr int ClientHeight = 114;
constexpr int RightMargin = 8; // beside the mode's rightmost part

// The keyboard's octave of 63 pixels: each key's left edge in it; black keys are 6 pixels wide
// and 40 rows long, white keys 9 and 61.
constexpr int OctaveWidth = 63;
constexpr std::array<int, 12> OctaveLefts = {0, 6, 9, 15, 18, 27, 33, 36, 42, 45, 51, 54};
constexpr std::array<bool, 12> OctaveWhites = {true,  false, true,  false, true,  true,
                                               false, true,  false, true,  false, true};
constexpr int WhiteWidth = 9, WhiteBottom = 61;
constexpr int BlackWidth = 6, BlackBottom = 40;
constexpr TColor PressedColor = clRed;
constexpr TColor SplitColor = clFace;

using P = TKeyboardModePanel;

// A rocker per mode, its Tag the mode; the panel binds what they show.
const TRockerOf<P> Rockers[] = {
    {&P::SingleMode, {"SingleMode", {8, 23, 30, 60}, 0}, &P::ModeMouseDown},
    {&P::SplitMode, {"SplitMode", {46, 23, 30, 60}, ModeSplit}, &P::ModeMouseDown},
    {&P::DoubleMode, {"DoubleMode", {84, 23, 30, 60}, ModeDouble}, &P::ModeMouseDown},
};
const TTextOf<P> RockerTexts[] = {
    {&P::Single, {"Single", {8, 92}, "Single "}},
    {&P::Split, {"Split", {46, 92}, "Split "}},
    {&P::Double, {"Double", {84, 92}, "Double "}},
};

// The parts that the modes show, right of the switches; the split and the double part share one
// place.
constexpr QRect LinkProgramPlace{131, 8, 100, 120};
constexpr QRect DoublePlace{241, 8, 198, 120};
constexpr QRect SplitPlace{241, 8, 325, 110};
constexpr QPoint KeyboardAt{0, 15};

constexpr TTextRow SplitText{"Label1", {0, 84}, "Split Point "};

QWidget* Part(QWidget* form, const char* name, const QRect& place) {
    auto* part = new QWidget(form);
    part->setObjectName(QString::fromUtf8(name));
    part->setGeometry(place);
    return part;
}

// "0." and the field times 4 in at least three digits: 127 reads "Delay: 0.508 ms". A product of
// four digits or more prints them all; it is worked out in 64 bits, so no field overflows it.
std::optional<QString> DelayCaption(int32_t delay) {
    return QString::asprintf("Delay: 0.%.3lld ms", static_cast<long long>(delay) * 4);
}

// The dials of the parts; the captions' design texts are those of the dials' design values.
const TDialOf<P> LinkProgramDial[] = {
    {&P::LinkProgram,
     {"LinkProgram", {0, 0, 100, 83}, 0, 99, 99},
     LinkProgramParameter,
     &P::LinkProgramValueChange,
     {&P::LinkProgramDisplay,
      {"LinkProgramDisplay", {0, 84}, "Link Program: 99"},
      "Link Program: "}},
};
const TDialOf<P> DoubleDials[] = {
    {&P::Detune,
     {"Detune", {0, 4, 88, 78}, 0, 31, 0, {8, 4, 31}},
     DetuneParameter,
     &P::DetuneValueChange,
     {&P::DetuneDisplay, {"DetuneDisplay", {0, 84}, "Detune: 0"}, "Detune: "}},
    {&P::Delay,
     {"Delay", {98, 0, 100, 83}, 0, 127, 0, {5, 4, 500}},
     DelayParameter,
     &P::DelayValueChange,
     {.Member = &P::DelayDisplay,
      .Row = {"DelayDisplay", {98, 84}, "Delay: 0.000 ms"},
      .Text = DelayCaption}},
};

} // namespace

bool KeyIsWhite(int key) {
    return OctaveWhites[std::size_t(key % 12)];
}

QRect KeyRect(int key) {
    const int left = OctaveWidth * (key / 12) + OctaveLefts[std::size_t(key % 12)];
    const bool white = KeyIsWhite(key);
    return QRect(QPoint(left, 0), QPoint(left + (white ? WhiteWidth : BlackWidth),
                                         white ? WhiteBottom : BlackBottom));
}

TColor KeyColor(int key, int pressedKey, int32_t splitPoint) {
    if (key == pressedKey)
        return PressedColor;
    if (key == splitPoint - KeyboardLowestNote)
        return SplitColor;
    return KeyIsWhite(key) ? clWhite : clBlack;
}

int KeyAtPoint(QPoint at) {
    for (const bool white : {false, true})
        for (int key = 0; key < KeyboardKeys; ++key)
            if (KeyIsWhite(key) == white && KeyRect(key).contains(at))
                return key;
    return -1;
}

QImage KeyboardPicture(int pressedKey, int32_t splitPoint) {
    QImage picture(KeyboardPictureSize, QImage::Format_RGB32);
    QPainter painter(&picture);
    // The keys cover the whole picture; black keys last, over the white keys beside them.
    for (const bool white : {true, false})
        for (int key = 0; key < KeyboardKeys; ++key) {
            if (KeyIsWhite(key) != white)
                continue;
            const QRect rect = KeyRect(key);
            painter.fillRect(rect, ToQColor(clBlack));
            painter.fillRect(rect.adjusted(1, 1, -1, -1),
                             ToQColor(KeyColor(key, pressedKey, splitPoint)));
        }
    return picture;
}

TKeyboardModePanel::TKeyboardModePanel(QWidget* owner) : TEditorPanel(owner) {
    setWindowTitle(QStringLiteral("Keyboard Mode"));
    SetClientSize(LinkProgramPlace.left(), ClientHeight);
    BuildRows(*this, *this, Rockers);
    BuildRows(*this, *this, RockerTexts);

    LinkProgramPanel = Part(this, "LinkProgramPanel", LinkProgramPlace);
    BuildRows(*this, *LinkProgramPanel, LinkProgramDial);
    DoublePanel = Part(this, "DoublePanel", DoublePlace);
    BuildRows(*this, *DoublePanel, DoubleDials);
    SplitPanel = Part(this, "SplitPanel", SplitPlace);
    Keyboard = new QLabel(SplitPanel);
    Keyboard->setObjectName(QStringLiteral("Keyboard"));
    Keyboard->setGeometry(QRect(KeyboardAt, KeyboardPictureSize));
    Keyboard->installEventFilter(this);
    Label1 = BuildText(SplitPanel, SplitText);
    FDrag = new TDragSession(*Keyboard, TDragSession::TCursor::Shown);
    FDrag->OnEnd = [this](TDragSession::TEnd how) {
        if (how == TDragSession::TEnd::Released) {
            KeyboardMouseUp(Keyboard, Qt::LeftButton, {}, 0, 0);
            return;
        }
        // A lost press leaves the split point as it was.
        FPressedKey = -1;
        DrawKeyboard();
    };

    UpdateModeLayout();

    // The rockers show the mode, and the layout follows it.
    Bind({.Parameter = ModeParameter,
          .Views = {{[this](int32_t) { UpdateModeLayout(); },
                     [this]() -> std::optional<int32_t> {
                         return SplitMode->Checked()    ? SplitMode->Tag
                                : DoubleMode->Checked() ? DoubleMode->Tag
                                                        : 0;
                     }}}});
    AddParameter(SplitPointParameter);
    FinishConstruction();
}

// The press is the user's own: it stores and sends the mode whatever the send guard says, also
// the mode already chosen when its lit switch is pressed.
void TKeyboardModePanel::ModeMouseDown(QWidget* Sender, Qt::MouseButton Button,
                                       Qt::KeyboardModifiers, int, int) {
    if (Button != Qt::LeftButton)
        return;
    Field(ModeParameter) = static_cast<TAbRockerSwitch*>(Sender)->Tag;
    Send(ModeParameter);
    UpdateModeLayout();
}

void TKeyboardModePanel::UpdateModeLayout() {
    const int32_t mode = Field(ModeParameter);
    SingleMode->SetChecked(mode != ModeSplit && mode != ModeDouble);
    SplitMode->SetChecked(mode == ModeSplit);
    DoubleMode->SetChecked(mode == ModeDouble);
    // Hidden before shown, so that the split and the double part never stand in one place
    // together.
    if (mode == ModeSplit) {
        DoublePanel->hide();
        LinkProgramPanel->show();
        SplitPanel->show();
        SetClientSize(SplitPanel->geometry().right() + 1 + RightMargin, ClientHeight);
        DrawKeyboard();
    } else if (mode == ModeDouble) {
        SplitPanel->hide();
        LinkProgramPanel->show();
        DoublePanel->show();
        SetClientSize(DoublePanel->geometry().right() + 1 + RightMargin, ClientHeight);
    } else {
        SplitPanel->hide();
        DoublePanel->hide();
        LinkProgramPanel->hide();
        SetClientSize(LinkProgramPanel->x(), ClientHeight);
    }
}

void TKeyboardModePanel::DrawKeyboard() {
    Keyboard->setPixmap(
        QPixmap::fromImage(KeyboardPicture(FPressedKey, Field(SplitPointParameter))));
}

// A left press takes the mouse for the keyboard and marks the key under it as a move there does.
// The drag does not consult the send guard: it is the user's own.
void TKeyboardModePanel::KeyboardMouseDown(QWidget* Sender, Qt::MouseButton Button,
                                           Qt::KeyboardModifiers Shift, int X, int Y) {
    if (Button != Qt::LeftButton)
        return;
    FDrag->Begin();
    KeyboardMouseMove(Sender, Shift, X, Y);
}

void TKeyboardModePanel::KeyboardMouseMove(QWidget*, Qt::KeyboardModifiers, int X, int Y) {
    if (!FDrag->Active())
        return;
    const int key = KeyAtPoint({X, Y});
    if (key != FPressedKey) {
        FPressedKey = key;
        DrawKeyboard();
    }
}

// The left release, when the drag session ends with it: a changed split point is stored and sent
// once; a release off the keys changes nothing.
void TKeyboardModePanel::KeyboardMouseUp(QWidget*, Qt::MouseButton Button, Qt::KeyboardModifiers,
                                         int, int) {
    if (Button != Qt::LeftButton || FPressedKey == -1)
        return;
    const int32_t split = FPressedKey + KeyboardLowestNote;
    if (Field(SplitPointParameter) != split) {
        Field(SplitPointParameter) = split;
        Send(SplitPointParameter);
    }
    FPressedKey = -1;
    DrawKeyboard();
}

void TKeyboardModePanel::LinkProgramValueChange(QWidget*) {
    StoreSendShow(LinkProgramParameter);
}

void TKeyboardModePanel::DetuneValueChange(QWidget*) {
    StoreSendShow(DetuneParameter);
}

void TKeyboardModePanel::DelayValueChange(QWidget*) {
    StoreSendShow(DelayParameter);
}

void TKeyboardModePanel::Refresh(int16_t parameter) {
    if (parameter == SplitPointParameter)
        DrawKeyboard(); // also while the keyboard is hidden
    else
        TEditorPanel::Refresh(parameter);
}

// The keyboard's own mouse events go to the handlers; the drag session sees the release and every
// lost press itself.
bool TKeyboardModePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != Keyboard)
        return TEditorPanel::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        KeyboardMouseDown(Keyboard, mouse->button(), mouse->modifiers(), at.x(), at.y());
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        KeyboardMouseMove(Keyboard, mouse->modifiers(), at.x(), at.y());
        return true;
    }
    default:
        return TEditorPanel::eventFilter(watched, event);
    }
}

std::optional<int32_t> TKeyboardModePanel::Shown(int16_t parameter) const {
    if (parameter == SplitPointParameter) {
        // The key drawn in the split colour, read off the picture.
        const QImage picture = Keyboard->pixmap().toImage();
        for (int key = 0; key < KeyboardKeys; ++key)
            if (picture.pixel(KeyRect(key).center()) == ToQColor(SplitColor).rgb())
                return key + KeyboardLowestNote;
        return std::nullopt;
    }
    return TEditorPanel::Shown(parameter);
}
