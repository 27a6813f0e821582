#pragma once

// TMidiPanel: the instrument device's two MIDI channels, each on a track bar of 16 positions with
// its caption counting from 1. The right channel is the one everything is sent and parameters are
// received on; the left one is kept and shown. The channels live in the device alone: the panel
// reads them each time it is shown, stores every change at once and sends nothing.

#include "forms/VSForm.h"

class QSlider;
class TCaptionLabel;

class TMidiPanel : public TVSForm {
    Q_OBJECT

public:
    explicit TMidiPanel(QWidget* owner = nullptr);

    TCaptionLabel* LeftChannelCaption;
    TCaptionLabel* RightChannelCaption;
    QSlider* LeftChannelSelect;
    QSlider* RightChannelSelect;

    void FormShow(QWidget* Sender);
    void LeftChannelSelectChange(QWidget* Sender);
    void RightChannelSelectChange(QWidget* Sender);

protected:
    void showEvent(QShowEvent* event) override;
};
