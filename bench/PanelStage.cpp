#include "PanelStage.h"

#include "forms/EditorPanel.h"
#include "midi/ProphetVS.h"
#include "run/PanelTable.h"
#include "tests/support/RandomPanelProgram.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>
#include <QTimer>

#include <algorithm>

const QString In = QStringLiteral("In");
const QString Out = QStringLiteral("Out");

const std::vector<int>& EditorPanelRows() {
    static const std::vector<int> rows = [] {
        std::vector<int> editors;
        for (int row = 0; row < TMainForm::PanelCount; ++row)
            if (row != TMainForm::DebugRow && row != TMainForm::ProgramSelectRow)
                editors.push_back(row);
        return editors;
    }();
    return rows;
}

QString RowName(int row) {
    return QString(PanelTable()[row].Caption).remove(QLatin1Char('&'));
}

TPanelStage::TPanelStage(std::initializer_list<int> rows) : TPanelStage(std::vector<int>(rows)) {}

TPanelStage::TPanelStage(const std::vector<int>& rows) {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FSettings.path());
    FDriver.AddInput(In);
    FDriver.AddOutput(Out);
    FDriver.LogSends = false;
    FRun = std::make_unique<TRunObjects>(PanelTable(), TStartUp::Skip);
    Form().Timer->stop();
    Form().show();
    FRun->Instrument().FDevice.Connect(0, 0);
    for (int row : rows)
        Form().PanelMenuClick(Form().PanelMenus[row]);
    QCoreApplication::processEvents();
}

void TPanelStage::Spread() {
    // Shelves of frames from left to right, a new shelf below the tallest frame of the last.
    constexpr int ShelfWidth = 2000;
    const QList<QMdiSubWindow*> frames = Form().MdiArea->subWindowList(QMdiArea::CreationOrder);
    int x = 0, y = 0, shelfHeight = 0, width = 0;
    for (QMdiSubWindow* frame : frames) {
        if (x > 0 && x + frame->width() > ShelfWidth) {
            x = 0;
            y += shelfHeight;
            shelfHeight = 0;
        }
        frame->move(x, y);
        x += frame->width();
        width = std::max(width, x);
        shelfHeight = std::max(shelfHeight, frame->height());
    }
    const QSize chrome = Form().size() - Form().MdiArea->viewport()->size();
    Form().resize(QSize(width, y + shelfHeight) + chrome);
    Settle();
}

TRandomDumps RandomDumps(int count, uint8_t number) {
    TRandomDumps random;
    for (int i = 0; i < count; ++i) {
        const TVSProgram& program = random.Programs.emplace_back(RandomPanelProgram(17 + i));
        std::vector<uint8_t>& dump = random.Dumps.emplace_back(4 + TVSProgram::DumpSize);
        dump[0] = 0xF0;
        dump[1] = 0x01;
        dump[2] = 0x0A;
        dump[3] = number;
        program.Pack(dump.data() + 4);
        dump.push_back(0xF7);
    }
    return random;
}

bool ShowsEditBuffer(const TMainForm& form) {
    const TVSProgram& program = ProphetVS->FEditBuffer;
    for (const TVSForm* panel : form.FPanels) {
        const auto* editor = dynamic_cast<const TEditorPanel*>(panel);
        for (int16_t parameter : editor ? editor->Parameters() : std::vector<int16_t>()) {
            const int32_t* field = program.Field(parameter);
            const int index = TVSProgram::SwitchIndex(parameter);
            const int32_t value =
                field ? *field : index >= 0 && program.Modulation.Switch[std::size_t(index)];
            if (editor->Shown(parameter) != value)
                return false;
        }
    }
    return true;
}

void Settle() {
    // The widgets' paint requests are posted while the messages are handled.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

TPaintCounter::TPaintCounter() {
    QCoreApplication::instance()->installEventFilter(this);
}

TPaintCounter::~TPaintCounter() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool TPaintCounter::eventFilter(QObject* watched, QEvent* event) {
    Paints += event->type() == QEvent::Paint;
    return QObject::eventFilter(watched, event);
}
