/*
 * Gives a window its look through a changed copy of its own palette, so roles not named here keep
 * their colours.
 */
#include "FormLook.h"

#include "PanelFont.h"

#include <QPalette>
#include <QWidget>

void SetFormLook(QWidget& form, TColor background) {
    QPalette palette = form.palette();
    palette.setColor(QPalette::Window, ToQColor(background));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(role, ToQColor(clWhite));
    form.setPalette(palette);
    // A child widget does not paint its Window colour unless this is set.
    form.setAutoFillBackground(true);
    form.setFont(PanelFont());
}
