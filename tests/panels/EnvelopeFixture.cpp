/*
 * Opens an envelope editor on a given program and plays the user's mouse on its image. OpenOn has
 * to come first, since the other steps reach the image through FPanel. Press, MoveBy and Release
 * share FPointer, the place the next event starts from. ExpectDrag strings them together and
 * compares the point's cell, the sent parameters and the stored fields with a described drag.
 */
#include "EnvelopeFixture.h"

#include <QGuiApplication>
#include <QTest>

#include <map>

TEnvelopeEditor* TEnvelopeTest::OpenOn(int row, const TVSProgram& program) {
    VS->FEditBuffer = program;
    FPanel = Open<TEnvelopeEditor>(row);
    EXPECT_TRUE(FPanel) << "the Edit menu opens the envelope editor of row " << row;
    if (!FPanel)
        return nullptr;
    // The whole panel on the main window, with room for the mouse around it.
    FPanel->parentWidget()->move(0, 0);
    const QRect shown(FPanel->mapTo(Form, QPoint(0, 0)), FPanel->size());
    EXPECT_TRUE(Form->rect().contains(shown)) << "the whole panel is on the main window";
    // Comes last, so that what opening the panel caused does not count as the test's own.
    Forget();
    return FPanel;
}

void TEnvelopeTest::Press(QPoint at, Qt::MouseButton button) {
    QTest::mousePress(&Image(), button, {}, at);
    Pump();
    FPointer = at;
}

void TEnvelopeTest::MoveBy(QPoint step) {
    FPointer += step;
    QTest::mouseMove(&Image(), FPointer);
    // The pointer put back onto the point arrives as a move of its own.
    Pump();
    // During a drag the panel moves the pointer back onto its point. If the point stopped at a
    // limit, the next step must start there and not where the mouse had gone.
    if (CursorHidden())
        FPointer = Pointer();
}

void TEnvelopeTest::Release(Qt::MouseButton button) {
    QTest::mouseRelease(&Image(), button, {}, FPointer);
    Pump();
}

QPoint TEnvelopeTest::Pointer() const {
    return Image().mapFromGlobal(QCursor::pos());
}

bool TEnvelopeTest::CursorHidden() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::BlankCursor;
}

void TEnvelopeTest::ExpectDrag(int row, const TVSProgram& program, const TEnvelopeDrag& drag) {
    ASSERT_TRUE(OpenOn(row, program));
    Press(Cell(drag.Point) + drag.Grab);
    ASSERT_EQ(FPanel->DraggedPoint(), drag.Point);
    for (const QPoint& step : drag.Steps)
        MoveBy(step);
    EXPECT_EQ(Cell(drag.Point), drag.Cell);
    EXPECT_EQ(Pointer(), drag.Cell + drag.Grab) << "the hidden cursor is held on the point";
    Release();
    TSentParameters sends;
    // A drag may send one parameter several times; the buffer can hold only the last value of
    // each.
    std::map<int, int32_t> last;
    for (const auto& [parameter, value] : drag.Sends) {
        sends.push_back(Sent(parameter, value));
        last[parameter] = value;
    }
    EXPECT_EQ(TakeParameters(), sends);
    for (const auto& [parameter, value] : last)
        EXPECT_EQ(*VS->FEditBuffer.Field(parameter), value) << "parameter " << parameter;
}

TSentParameter TEnvelopeTest::Sent(int parameter, int32_t value) {
    TVSProgram program;
    *program.Field(parameter) = value;
    // The field value goes through a program of its own, so the expected number has the encoding
    // that GetParameter gives.
    return {parameter, program.GetParameter(uint16_t(parameter))};
}

void TEnvelopeTest::TearDown() {
    // A test that failed during a drag leaves no cursor hidden for the next.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    FPanel = nullptr;
    TPanelTest::TearDown();
}
