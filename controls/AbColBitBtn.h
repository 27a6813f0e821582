#pragma once

// TAbColBitBtn: the coloured push button of the dialogs (OK, Cancel). Always a plain push button
// (mode mButton): OnClick follows a left release inside the button, or Space while it has focus;
// dragging out of a pressed button and releasing there clicks nothing.
//
// Look, shared by every dialog: a face shaded from 0xC06000 at the top left to 0x803000 at the
// bottom right, a one-pixel bevel lit 0xF0A000 at the left and top and shaded 0x401800 at the
// right and bottom (swapped while pressed, the caption then one pixel right and down), and the
// caption centred in white italic Arial of 11 pixels.
//
//   Caption()/SetCaption(text)   the text on the face
//   OnClick(Sender)              raised synchronously inside the release that clicks
//   Tag                          free for the form's use

#include <QAbstractButton>

#include <functional>

class TAbColBitBtn : public QAbstractButton {
    Q_OBJECT

public:
    explicit TAbColBitBtn(QWidget* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }

    std::function<void(QWidget* Sender)> OnClick;
    int Tag = 0;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
