#pragma once

// Rows of an editor panel's component tables that name the panel's member for each control and,
// where the control has them, its parameter, its handler and its caption; BuildRows turns a table
// into the panel's controls in one call: it builds each control and its caption, assigns the
// members, centres each caption once on its control, binds the parameter and connects the
// handler. A misspelt member or handler does not compile; the name in the row is the control's
// object name.

#include "CaptionLabel.h"
#include "Centring.h"
#include "ComponentRows.h"
#include "EditorPanel.h"
#include "controls/AbDial.h"
#include "controls/AbRockerSwitch.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

// The caption of a value, or none to leave the caption as it is.
using TCaptionFunction = std::optional<QString> (*)(int32_t value);

// A value caption beneath a control: built from its design text, centred on the control unless
// the panel places it itself, and showing Prefix and the decimal value, or Text's caption.
template <class TPanel>
struct TCaptionOf {
    TCaptionLabel* TPanel::*Member = nullptr;
    TTextRow Row = {};
    const char* Prefix = nullptr;
    TCaptionSource Source = TCaptionSource::Field;
    TCaptionFunction Text = nullptr;
    bool Centred = true;
};

template <class TPanel>
struct TDialOf {
    TAbDial* TPanel::*Member;
    TDialRow Row;
    int16_t Parameter;
    void (TPanel::*Handler)(QWidget* Sender); // OnValueChange
    TCaptionOf<TPanel> Caption = {};
};

template <class TPanel>
struct TRockerOf {
    TAbRockerSwitch* TPanel::*Member;
    TRockerRow Row;
    // OnMouseDown; the panel binds what the rocker shows.
    void (TPanel::*Handler)(QWidget* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                            int X, int Y);
};

// A text that never changes.
template <class TPanel>
struct TTextOf {
    TCaptionLabel* TPanel::*Member;
    TTextRow Row;
};

template <class TPanel>
void BuildRows(TPanel& panel, QWidget& parent,
               std::type_identity_t<std::span<const TDialOf<TPanel>>> rows) {
    // The dials first, in their tab order, then their captions.
    for (const TDialOf<TPanel>& row : rows)
        panel.*row.Member = BuildDial(&parent, row.Row);
    for (const TDialOf<TPanel>& row : rows) {
        const TCaptionOf<TPanel>& caption = row.Caption;
        if (!caption.Member)
            continue;
        TCaptionLabel* label = panel.*caption.Member = BuildText(&parent, caption.Row);
        if (caption.Centred)
            CentreOn(*label, *(panel.*row.Member));
    }
    for (const TDialOf<TPanel>& row : rows) {
        const TCaptionOf<TPanel>& caption = row.Caption;
        TCaptionText text;
        if (caption.Text)
            text = caption.Text;
        else if (caption.Prefix)
            text = NumberCaption(QString::fromUtf8(caption.Prefix));
        panel.Bind({row.Parameter, panel.*row.Member,
                    caption.Member ? panel.*caption.Member : nullptr, caption.Source, text});
        (panel.*row.Member)->OnValueChange = [&panel, handler = row.Handler](QWidget* sender) {
            (panel.*handler)(sender);
        };
    }
}

template <class TPanel>
void BuildRows(TPanel& panel, QWidget& parent,
               std::type_identity_t<std::span<const TRockerOf<TPanel>>> rows) {
    for (const TRockerOf<TPanel>& row : rows) {
        TAbRockerSwitch* rocker = panel.*row.Member = BuildRocker(&parent, row.Row);
        if (row.Handler)
            rocker->OnMouseDown = [&panel, handler = row.Handler](
                                      QWidget* sender, Qt::MouseButton button,
                                      Qt::KeyboardModifiers shift, int x,
                                      int y) { (panel.*handler)(sender, button, shift, x, y); };
    }
}

template <class TPanel>
void BuildRows(TPanel& panel, QWidget& parent,
               std::type_identity_t<std::span<const TTextOf<TPanel>>> rows) {
    for (const TTextOf<TPanel>& row : rows)
        panel.*row.Member = BuildText(&parent, row.Row);
}
