// The drag session: however a press ends, by its release or by being lost, the grab is released
// and the cursor given back exactly once, and the surface hears of it once.

#include "forms/DragSession.h"

#include "tests/support/WidgetTestSupport.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using TEnd = TDragSession::TEnd;

// A drawn surface that starts a drag on a left press, as the keyboard and the envelopes do.
class TSurface : public QWidget {
public:
    // The session receives the surface itself, and the surface keeps a plain pointer that nothing
    // here deletes: the session goes when the surface is destroyed, which
    // ADestroyedSurfaceGivesTheCursorBackSilently checks.
    TSurface(QWidget* parent, TDragSession::TCursor cursor)
        : QWidget(parent), Session(new TDragSession(*this, cursor)) {
        // Every end is appended, not just the last one kept, so a press reported as ended twice
        // leaves two entries and fails the comparison.
        Session->OnEnd = [this](TEnd how) { Ends.push_back(how); };
        setGeometry(10, 10, 100, 60);
    }
    TDragSession* Session;
    std::vector<TEnd> Ends;
    int Moves = 0;

protected:
    // Only the start of a drag is handled here. There is no release handler, so the session has to
    // notice the release and every other end by itself.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            Session->Begin();
    }
    void mouseMoveEvent(QMouseEvent*) override {
        if (Session->Active())
            ++Moves;
    }
};

// Qt returns null when no override cursor is set. LastCursor stands for that case, as no test sets
// it as a shape.
Qt::CursorShape OverrideShape() {
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::LastCursor;
}

class DragSession : public ::testing::Test {
public:
    // Public because the functions in ALostPressEndsItOnce reach these members through a
    // DragSession&, and a derived test class has no access to protected members through a
    // reference to its base.
    std::unique_ptr<QWidget> Window = std::make_unique<QWidget>();
    // Owned by its parent widget, so it dangles once the window is replaced or destroyed.
    TSurface* Surface = nullptr;

protected:
    void SetUp() override {
        // A cursor of someone else's below ours: a second restore would take it away.
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        Window->resize(200, 120);
        Surface = new TSurface(Window.get(), TDragSession::TCursor::Hidden);
        ShowForm(*Window);
        Activate(*Window);
    }
    void TearDown() override {
        // The window goes first, taking the surface and its session along, so the check that
        // follows also covers a cursor given back during destruction. After our own restore the
        // stack must be empty; a blank cursor left behind would show there.
        Window.reset();
        EXPECT_EQ(OverrideShape(), Qt::WaitCursor) << "the cursor below ours is still there";
        QApplication::restoreOverrideCursor();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    void Press() {
        QTest::mousePress(Surface, Qt::LeftButton, {}, {20, 20});
        ASSERT_TRUE(Surface->Session->Active());
        ASSERT_EQ(OverrideShape(), Qt::BlankCursor);
        ASSERT_EQ(QWidget::mouseGrabber(), Surface);
    }
    // Checks all traces of a drag together: the session inactive, one single report of the
    // expected kind, the blank cursor gone with the wait cursor still below it, and the grab
    // released.
    void ExpectEndedOnce(TEnd how) {
        EXPECT_FALSE(Surface->Session->Active());
        EXPECT_EQ(Surface->Ends, std::vector<TEnd>{how});
        EXPECT_EQ(OverrideShape(), Qt::WaitCursor) << "our blank cursor went, and only it";
        EXPECT_NE(QWidget::mouseGrabber(), Surface);
    }
};

TEST_F(DragSession, TheLeftReleaseEndsIt) {
    Press();
    QTest::mouseMove(Surface, {40, 30});
    QTest::mouseMove(Surface, {150, -5}); // outside the surface, still its drag
    EXPECT_EQ(Surface->Moves, 2);
    QTest::mouseRelease(Surface, Qt::RightButton, {}, {40, 30});
    EXPECT_TRUE(Surface->Session->Active()) << "only the left button ends it";
    QTest::mouseRelease(Surface, Qt::LeftButton, {}, {40, 30});
    ExpectEndedOnce(TEnd::Released);
    const int moves = Surface->Moves;
    QTest::mouseMove(Surface, {50, 30});
    EXPECT_EQ(Surface->Moves, moves) << "moves after the release are no drag";
    // A second drag works the same.
    Surface->Ends.clear();
    Press();
    QTest::mouseRelease(Surface, Qt::LeftButton, {}, {40, 30});
    ExpectEndedOnce(TEnd::Released);
}

// Every way of losing the press, each on a fresh surface.
TEST_F(DragSession, ALostPressEndsItOnce) {
    struct Case {
        const char* Name;
        std::function<void(DragSession&)> Lose;
    };
    const std::vector<Case> cases = {
        {"the grab taken by another widget",
         [](DragSession& t) {
             // Belongs to the window, which deletes it when the next case replaces the window.
             auto* other = new QWidget(t.Window.get());
             other->setGeometry(120, 10, 50, 50);
             other->show();
             other->grabMouse();
             QTest::mouseMove(other, {5, 5});
             other->releaseMouse();
         }},
        {"another window activated",
         [](DragSession&) {
             QWidget other;
             other.resize(50, 50);
             ShowForm(other);
             Activate(other);
         }},
        {"a modal window opened",
         [](DragSession& t) {
             QDialog box(t.Window.get());
             // Queued before exec(), which blocks: the timer fires in the dialog's own event loop
             // and closes it again.
             QTimer::singleShot(0, &box, &QDialog::reject);
             box.exec();
         }},
        {"the surface hidden", [](DragSession& t) { t.Surface->hide(); }},
        {"its window hidden", [](DragSession& t) { t.Window->hide(); }},
        {"its window closed", [](DragSession& t) { t.Window->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Assigning the new window destroys the old one and its surface, so Surface must be set
        // again before anything uses it. The wait cursor from SetUp stays in place through all the
        // cases.
        Window = std::make_unique<QWidget>();
        Window->resize(200, 120);
        Surface = new TSurface(Window.get(), TDragSession::TCursor::Hidden);
        ShowForm(*Window);
        Activate(*Window);
        Press();
        c.Lose(*this);
        // Lets queued events arrive before the check, so that a second, late report of the end
        // would be caught.
        QCoreApplication::processEvents();
        ExpectEndedOnce(TEnd::Lost);
    }
}

TEST_F(DragSession, ClosingThePanelThatHoldsTheSurfaceEndsIt) {
    QMdiArea area;
    area.resize(400, 300);
    // Created without a parent: addSubWindow puts it into a frame that takes ownership. The area,
    // as a local, removes the frame, the panel and the surface before TearDown runs.
    auto* panel = new QWidget;
    panel->resize(200, 120);
    Surface = new TSurface(panel, TDragSession::TCursor::Hidden);
    QMdiSubWindow* frame = area.addSubWindow(panel);
    frame->resize(260, 180);
    ShowForm(area);
    Activate(area);
    frame->show();
    Press();
    // Closes just the inner frame while the top-level area stays open and active. No events are
    // processed before the check, which still reads the surface.
    frame->close();
    ExpectEndedOnce(TEnd::Lost);
}

TEST_F(DragSession, ADestroyedSurfaceGivesTheCursorBackSilently) {
    Press();
    // A QPointer turns null when its object is destroyed, so the session's end can be seen without
    // touching freed memory.
    QPointer<TDragSession> session = Surface->Session;
    bool heard = false;
    // Replaces the surface's own handler, whose list would be gone together with the surface.
    session->OnEnd = [&heard](TEnd) { heard = true; };
    delete Surface;
    Surface = nullptr;
    EXPECT_TRUE(session.isNull());
    EXPECT_FALSE(heard) << "nothing is told to a surface being destroyed";
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(DragSession, AShownDragLeavesTheCursorAlone) {
    // A second surface in the same window, placed below the first, which ends at y = 69. The
    // window is 120 high, so the press at (5, 5), y = 85 in the window, lands on a visible part.
    auto* shown = new TSurface(Window.get(), TDragSession::TCursor::Shown);
    shown->move(10, 80);
    shown->show();
    QTest::mousePress(shown, Qt::LeftButton, {}, {5, 5});
    EXPECT_TRUE(shown->Session->Active());
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
    EXPECT_EQ(QWidget::mouseGrabber(), shown);
    Window->hide();
    EXPECT_EQ(shown->Ends, std::vector<TEnd>{TEnd::Lost});
    EXPECT_EQ(OverrideShape(), Qt::WaitCursor);
}

TEST_F(DragSession, WarpPutsThePointerOntoTheSurface) {
    Press();
    // The point is in the surface's own coordinates: with the surface at (10, 10), (33, 44) is
    // (43, 54) in the window, and mapToGlobal takes it on to the screen.
    Surface->Session->Warp({33, 44});
    EXPECT_EQ(QCursor::pos(), Surface->mapToGlobal(QPoint(33, 44)));
    QTest::mouseRelease(Surface, Qt::LeftButton, {}, {33, 44});
}

} // namespace
