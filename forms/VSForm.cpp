#include "VSForm.h"

#include "controls/FormLook.h"

#include <QCloseEvent>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

TVSForm::TVSForm(QWidget* owner) : QWidget(owner) {
    setWindowTitle(QStringLiteral("VSForm"));
    SetFormLook(*this);
}

void TVSForm::SetClientSize(int width, int height) {
    const bool resized = size() != QSize(width, height);
    setFixedSize(width, height);
    // The frame sizes itself from the client's size hint once, when the panel opens; a later
    // change of the client needs the frame refitted.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->setFixedSize(frame->sizeHint());
    // Where the refitted frame uncovers a form that grew, Qt repaints only the children shown
    // there, not the form's own background: the form is painted again whole.
    if (resized)
        update();
}

QSize TVSForm::sizeHint() const {
    return minimumSize() == maximumSize() ? minimumSize() : QWidget::sizeHint();
}

void TVSForm::closeEvent(QCloseEvent* event) {
    if (!FClosed && !MayClose()) {
        event->ignore();
        return;
    }
    FClosed = true;
    if (FFormReference)
        *FFormReference = nullptr;
    event->accept();
    // A panel closed by itself rather than through its frame takes the frame along; the frame
    // deletes itself and the panel once the close has been handled.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
}

void ForEachOpenPanel(const QMdiArea& area, const std::function<void(TVSForm&)>& notify) {
    QList<QPointer<QMdiSubWindow>> children;
    for (QMdiSubWindow* child : area.subWindowList(QMdiArea::StackingOrder))
        children.append(child);
    for (const QPointer<QMdiSubWindow>& child : children) {
        auto* panel = child ? qobject_cast<TVSForm*>(child->widget()) : nullptr;
        if (panel && !panel->Closed())
            notify(*panel);
    }
}
