#pragma once

// One PNG of the gallery: a row of states of one control (or, later, of one window), each shown
// in a black window of its own, so that each can hold the keyboard focus or a pose of the mouse,
// and labelled underneath.

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

struct TGalleryState {
    QString Label;
    // Builds the control into `window` and returns it; the window is sized to fit.
    std::function<QWidget*(QWidget* window)> Build;
    // Runs once the window is shown and active: focus, a hover, a press.
    std::function<void(QWidget* control)> Pose = {};
};

struct TGallerySheet {
    QString Name; // the file name, without ".png"
    std::vector<TGalleryState> States;
};

// Renders every state at 1x and lays them out on one black image.
QImage RenderSheet(const TGallerySheet& sheet);
