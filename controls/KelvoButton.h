#pragma once

// TKelvoButton: the program's own push button of the librarian and the waveform panel. It takes
// no focus, has no keyboard operation and no disabled look, and draws one of three looks:
//
//   BUTTON_FLAT  the face over the whole button, no border
//   BUTTON_UP    raised: a one-pixel border white at the left and top, black at the right and
//                bottom (the top-right and bottom-left corners black), the face inside it
//   BUTTON_DOWN  pressed: the border's colours swapped, the caption one pixel right and down
//
// A flat button rests flat and shows the raised look while the pointer is over it; a plain
// button is raised at rest and while hovered. A left press shows the pressed look; dragging out
// with the button held shows the raised look, dragging back the pressed look again. A release
// inside shows the raised look and then raises OnClick; a release outside shows the resting look
// and raises nothing. A double click is two clicks.
//
// Unlike a button that holds the mouse capture while hovered, this one follows the pointer by
// its enter and leave events and holds only Qt's implicit grab of a press. It returns to its
// resting look when the pointer leaves, on any left release outside, and when a press is lost to
// another window (deactivation, a modal window, hiding); the lost press raises no click.
//
//   Caption()/SetCaption(s)    centred on the face, clipped to it ("KelvoButton" in a new one)
//   Color()/SetColor(c)        the face (default clSilver)
//   Font()/SetFont(f)          the caption's font, owned by the button (not inherited from its
//   FontColor()/SetFontColor(c) parent); FontColor is the caption's colour (default clBlack)
//   Flat()/SetFlat(b)          rest flat (default false); while the pointer is over the button
//                              or a press is followed, the look stays and is only redrawn
//   OnClick(Sender)            raised inside the left release that clicks
//   Tag                        free for the form's use
//
// A write of a value equal to the current one redraws nothing.

#include "controls/Color.h"

#include <QFont>
#include <QWidget>

#include <functional>

class TKelvoButton : public QWidget {
    Q_OBJECT

public:
    enum BUTTON_STYLE : unsigned char { BUTTON_NONE, BUTTON_FLAT, BUTTON_UP, BUTTON_DOWN };

    explicit TKelvoButton(QWidget* parent = nullptr);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    QFont Font() const { return FFont; }
    void SetFont(const QFont& font);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor color);
    bool Flat() const { return FFlat; }
    void SetFlat(bool flat);

    // The look drawn now.
    BUTTON_STYLE State() const { return FState; }

    std::function<void(QWidget* Sender)> OnClick;
    int Tag = 0;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    BUTTON_STYLE RestingLook() const { return FFlat ? BUTTON_FLAT : BUTTON_UP; }
    bool Inside(const QMouseEvent* event) const;
    // Shows `style`; nothing is redrawn when it is the look shown already.
    void DrawButton(BUTTON_STYLE style);
    // Back to rest: the pointer has gone, or the press was lost.
    void Rest();

    BUTTON_STYLE FState = BUTTON_UP;
    bool FTracking = false; // a left press on the button is being followed
    bool FHover = false;    // the pointer is over the button
    QString FCaption = QStringLiteral("KelvoButton");
    TColor FColor = clSilver;
    QFont FFont;
    TColor FFontColor = clBlack;
    bool FFlat = false;
};
