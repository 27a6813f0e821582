/*
 * Checks how ForEachOpenPanel calls a function on the panels open in an MDI area: which panels it
 * reaches, in what order, with what arguments, and what happens when panels close. Logging panels
 * append a line per notification to one list owned by the fixture, so the order of the lines is
 * the order of the calls. The tests compare that list with the expected one after a broadcast.
 * Closing and deletion are checked separately, because a closed panel lives on until its deferred
 * delete is delivered.
 */
#include "forms/VSForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A panel that logs the notifications it gets as "name:what".
class TLoggingPanel : public TVSForm {
public:
    TLoggingPanel(QString name, QStringList& log) : FName(std::move(name)), FLog(log) {}
    // Runs after the entry is logged, so a panel that closes itself here still shows up in the
    // log.
    std::function<void()> OnNotified;

    void UpdateAll() override { Log("UpdateAll"); }
    void MidiMessageReceived(int length, const uint8_t* data) override {
        // Reads the first byte whatever the length, so data must hold at least one.
        Log(QString::asprintf("Midi %d %02X", length, data[0]));
    }
    void ProgramReceived() override { Log("ProgramReceived"); }
    void BankReceived() override { Log("BankReceived"); }
    void ProgramSelected() override { Log("ProgramSelected"); }
    void ParameterChanged(int16_t parameter, int16_t value) override {
        Log(QString::asprintf("Parameter %d %d", parameter, value));
    }

private:
    QString FName;
    QStringList& FLog;
    void Log(const QString& what) {
        FLog << FName + ":" + what;
        // Calling an empty std::function would throw, and most tests leave this one unset.
        if (OnNotified)
            OnNotified();
    }
};

class PanelBroadcast : public ::testing::Test {
protected:
    QMainWindow Window;
    // The window takes ownership in SetUp, through setCentralWidget.
    QMdiArea* Area = new QMdiArea;
    QStringList Log;

    void SetUp() override {
        Window.setCentralWidget(Area);
        Window.show();
    }
    TLoggingPanel* Open(const QString& name, TVSForm** reference = nullptr) {
        auto* panel = new TLoggingPanel(name, Log);
        panel->FFormReference = reference;
        if (reference)
            *reference = panel;
        // addSubWindow wraps the panel in a QMdiSubWindow, which becomes its parentWidget; the
        // tests activate and close panels through that frame.
        Area->addSubWindow(panel)->show();
        return panel;
    }
    QStringList Broadcast() {
        Log.clear();
        ForEachOpenPanel(*Area, [](TVSForm& panel) { panel.ProgramSelected(); });
        return Log;
    }
};

TEST_F(PanelBroadcast, WithNoPanelOpenNothingIsCalled) {
    EXPECT_TRUE(Broadcast().isEmpty());
}

TEST_F(PanelBroadcast, ReachesEachOpenPanelOnceWithTheActiveOneLast) {
    Open("a");
    Open("b");
    TLoggingPanel* c = Open("c");
    EXPECT_EQ(Broadcast(),
              QStringList({"a:ProgramSelected", "b:ProgramSelected", "c:ProgramSelected"}));
    Area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(c->parentWidget()));
    // subWindowList defaults to creation order, so first() is still "a" although "c" was just
    // activated. The expected calls go from a, b, c to b, c, a.
    Area->setActiveSubWindow(Area->subWindowList().first()); // "a" to the front
    EXPECT_EQ(Broadcast(),
              QStringList({"b:ProgramSelected", "c:ProgramSelected", "a:ProgramSelected"}));
}

TEST_F(PanelBroadcast, EveryNotificationPassesItsArguments) {
    Open("a");
    const uint8_t start[3] = {0xFA, 0, 0};
    const std::vector<std::pair<std::function<void(TVSForm&)>, QString>> cases = {
        {[](TVSForm& p) { p.UpdateAll(); }, "a:UpdateAll"},
        {[&](TVSForm& p) { p.MidiMessageReceived(3, start); }, "a:Midi 3 FA"},
        {[](TVSForm& p) { p.ProgramReceived(); }, "a:ProgramReceived"},
        {[](TVSForm& p) { p.BankReceived(); }, "a:BankReceived"},
        {[](TVSForm& p) { p.ProgramSelected(); }, "a:ProgramSelected"},
        {[](TVSForm& p) { p.ParameterChanged(226, 16383); }, "a:Parameter 226 16383"},
    };
    for (const auto& [call, line] : cases) {
        Log.clear();
        ForEachOpenPanel(*Area, call);
        EXPECT_EQ(Log, QStringList{line});
    }
}

TEST_F(PanelBroadcast, ClosingClearsTheReferenceAtOnceAndEndsTheNotifications) {
    TVSForm* reference = nullptr;
    // A QPointer turns null when its object is deleted, which tells a closed panel from a deleted
    // one.
    QPointer<TLoggingPanel> a = Open("a", &reference);
    Open("b");
    ASSERT_EQ(reference, a.data());
    a->parentWidget()->close(); // the frame's close button
    EXPECT_EQ(reference, nullptr);
    EXPECT_FALSE(a.isNull()) << "Qt deletes it later";
    EXPECT_EQ(Broadcast(), QStringList{"b:ProgramSelected"});
    // No event loop runs in the test, so the deferred delete has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(Broadcast(), QStringList{"b:ProgramSelected"});
}

TEST_F(PanelBroadcast, APanelMayCloseItselfOrAnotherDuringABroadcast) {
    TVSForm* refA = nullptr;
    TVSForm* refC = nullptr;
    TLoggingPanel* a = Open("a", &refA);
    TLoggingPanel* b = Open("b");
    QPointer<TLoggingPanel> c = Open("c", &refC);
    a->OnNotified = [a] { a->close(); }; // closes itself
    // Captures the QPointer by reference: "c" is gone by the second broadcast, where "b" is
    // notified again and the check skips the close.
    b->OnNotified = [&c] {               // closes the one after it
        if (c)
            c->parentWidget()->close();
    };
    // "c" is closed before its turn and so logs nothing.
    EXPECT_EQ(Broadcast(), QStringList({"a:ProgramSelected", "b:ProgramSelected"}));
    EXPECT_EQ(refA, nullptr);
    EXPECT_EQ(refC, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Area->subWindowList().size(), 1) << "a closed itself and its frame with it";
    EXPECT_EQ(Broadcast(), QStringList{"b:ProgramSelected"});
}

TEST_F(PanelBroadcast, ChildrenThatAreNoPanelsAreSkipped) {
    Area->addSubWindow(new QLabel("not a panel"))->show();
    Open("a");
    EXPECT_EQ(Broadcast(), QStringList{"a:ProgramSelected"});
}

} // namespace
