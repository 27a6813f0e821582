#include "Stage.h"

#include "controls/Color.h"
#include "run/PanelTable.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTimer>

const QString In1 = QStringLiteral("MIDI In 1");
const QString In2 = QStringLiteral("MIDI In 2");
const QString Out1 = QStringLiteral("MIDI Out 1");
const QString Out2 = QStringLiteral("MIDI Out 2");

namespace {
constexpr int TitleHeight = 20;
constexpr TColor TitleColour = 0x6A4A2A; // a plain title bar, since the offscreen platform has none
} // namespace

void Settle() {
    // Handling an event can post further ones, such as a layout followed by a repaint, so one
    // round may not be enough.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

TStage::TStage() {
    // QSettings applies the path only to objects created afterwards, so this has to precede the
    // run's objects.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FSettings.path());
    for (const QString& port : {In1, In2})
        FDriver.AddInput(port);
    for (const QString& port : {Out1, Out2})
        FDriver.AddOutput(port);
    FRun = std::make_unique<TRunObjects>(PanelTable(), TStartUp::Skip);
    // Stops the form's periodic work, so that a picture changes only through what its pose does.
    Form().Timer->stop();
}

QWidget* Shot(QWidget* sheetWindow, QWidget& shown) {
    if (!shown.isVisible())
        shown.show();
    Settle();
    // A repaint that no resize or exposure forces waits for the window's next update request,
    // which the window system schedules a few milliseconds on; without that wait a changed text
    // is shot as it stood before.
    QEventLoop paints;
    QTimer::singleShot(50, &paints, &QEventLoop::quit);
    paints.exec();
    Settle();
    // A window is painted afresh; a panel inside the main window is shot as the window system
    // shows it, so that a part that a repaint missed shows as the user sees it.
    QWidget* window = shown.window();
    const QPixmap body = &shown == window
                             ? shown.grab()
                             : window->screen()
                                   ->grabWindow(window->winId())
                                   .copy(QRect(shown.mapTo(window, QPoint(0, 0)), shown.size()));
    auto* frame = new QWidget(sheetWindow);
    frame->move(ShotInset, ShotInset);
    auto* title = new QLabel(shown.windowTitle(), frame);
    title->setGeometry(0, 0, body.width(), TitleHeight);
    title->setIndent(6);
    QFont font = QApplication::font();
    font.setItalic(false);
    font.setPixelSize(12);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, ToQColor(TitleColour));
    palette.setColor(QPalette::WindowText, ToQColor(clWhite));
    title->setPalette(palette);
    title->setAutoFillBackground(true);
    auto* picture = new QLabel(frame);
    picture->setPixmap(body);
    picture->setGeometry(0, TitleHeight, body.width(), body.height());
    frame->resize(body.width(), TitleHeight + body.height());
    return frame;
}

std::optional<TVSProgram> FactoryProgram(int number) {
    const QString folder = qEnvironmentVariableIsSet("TAMRIX_REAL_DATA")
                               ? qEnvironmentVariable("TAMRIX_REAL_DATA")
                               : QStringLiteral(TAMRIX_REAL_DATA);
    QFile file(folder + QStringLiteral("/factory-bank-set1.syx"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray message = file.readAll();
    constexpr int Header = 4; // F0 01 0A 64
    // The exact length is checked before unpacking, since the offsets below rely on it. Program 3,
    // for example, starts 4 + 3 * DumpSize bytes in; number must lie within the bank.
    if (message.size() != Header + TVSProgramBank::ImageSize + 1)
        return std::nullopt;
    TVSProgram program;
    program.Unpack(reinterpret_cast<const uint8_t*>(message.constData()) + Header +
                   number * TVSProgram::DumpSize);
    return program;
}
