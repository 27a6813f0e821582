#pragma once

// TVSForm: the base of every panel (an MDI child of the main window), of the MIDI monitor and of
// the transfer window. It gives them the black look with the panel font, the six notifications
// through which the main window tells the open panels of every change, and the clearing of the
// panel-table entry that holds a panel as soon as the panel closes.

#include <QWidget>

#include <cstdint>
#include <functional>

class QMdiArea;

class TVSForm : public QWidget {
    Q_OBJECT

public:
    explicit TVSForm(QWidget* owner = nullptr);

    // The panel-table entry that holds this form, or null; set to null when the form closes.
    TVSForm** FFormReference = nullptr;
    // Closed, although Qt may not have deleted it yet.
    bool Closed() const { return FClosed; }

    // The fixed size of the form's client area. A panel whose layout changes sets it anew, and
    // its MDI frame follows.
    void SetClientSize(int width, int height);
    QSize sizeHint() const override;
    // Opens centred on the main window instead of where the frame would put it.
    bool OpensCentred() const { return FOpensCentred; }
    // Asked before the form closes, also when the main window closes with the form open: false
    // keeps it open (a panel that holds what would be lost asks the user here).
    virtual bool MayClose() { return true; }

    // Every control from the edit buffer (the whole edit buffer may have changed).
    virtual void UpdateAll() {}
    // A received message that the instrument link did not take; the bytes live during the call.
    virtual void MidiMessageReceived(int /*length*/, const uint8_t* /*data*/) {}
    // A single-program dump is now the edit buffer.
    virtual void ProgramReceived() {}
    // A whole-bank dump is now the bank.
    virtual void BankReceived() {}
    // A program change was received; the instrument's program number holds it.
    virtual void ProgramSelected() {}
    // One parameter of the edit buffer changed (a received value, or a refresh with 0xFFFF).
    virtual void ParameterChanged(int16_t /*parameter*/, int16_t /*value*/) {}

protected:
    // The component of that name, which the form's tables built.
    template <class TComponent>
    TComponent* Child(const char* name) const {
        auto* component = findChild<TComponent*>(QString::fromUtf8(name));
        Q_ASSERT_X(component, "TVSForm::Child", name);
        return component;
    }

    void closeEvent(QCloseEvent* event) override;
    void SetOpensCentred(bool centred) { FOpensCentred = centred; }

private:
    bool FClosed = false;
    bool FOpensCentred = false;
};

// Calls `notify` once on each open panel of the area: on a list of the MDI children taken
// before the first call, from the bottom of the stacking order up to the active panel, skipping
// any child that is not a panel or has closed by the time its turn comes. So a panel may close
// itself, or open another, inside its notification.
void ForEachOpenPanel(const QMdiArea& area, const std::function<void(TVSForm&)>& notify);
