#include "app/DebugPanel.h"

#include "midi/ProphetVS.h"
#include "platform/TestMidiDriver.h"
#include "tests/support/QtPrinters.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class DebugPanel : public ::testing::Test {
protected:
    TTestMidiDriver Driver;
    TProphetVS VS;
    TDebugPanel Panel;
    void SetUp() override { ProphetVS = &VS; }
    // Runs before the fixture's members are destroyed, so the global does not outlive the VS it
    // points at.
    void TearDown() override { ProphetVS = nullptr; }
};

TEST_F(DebugPanel, LineOfEveryEvent) {
    const uint8_t start[] = {0xFA, 0x00, 0x00};
    const uint8_t programChange5[] = {0xC5, 0x05, 0x00};
    const uint8_t note[] = {0x90, 0x40, 0x7F};
    const uint8_t sysex3[] = {0xF0, 0x7E, 0xF7};
    const uint8_t request[] = {0xF0, 0x01, 0x00, 0x05, 0xF7};
    const uint8_t programChange[] = {0xC0, 0x63, 0x00};
    struct Case {
        std::function<void(TDebugPanel&)> event;
        QString line;
    };
    const std::vector<Case> cases = {
        // A short message shows the bytes it has, not the padding it is handed over with.
        {[&](TDebugPanel& p) { p.MidiMessageReceived(3, start); }, "RX: 00001: FA"},
        {[&](TDebugPanel& p) { p.MidiMessageReceived(3, programChange5); }, "RX: 00002: C5 05"},
        {[&](TDebugPanel& p) { p.MidiMessageReceived(3, note); }, "RX: 00003: 90 40 7F"},
        {[&](TDebugPanel& p) { p.MidiMessageReceived(3, sysex3); }, "RX: 00003: F0 7E F7"},
        {[&](TDebugPanel& p) { p.LogTransmit(5, request); }, "TX: 00005: F0 01 00 05 F7"},
        {[&](TDebugPanel& p) { p.LogTransmit(3, programChange); }, "TX: 00003: C0 63 00"},
        {[](TDebugPanel& p) {
             ProphetVS->FProgramNumber = 5;
             p.ProgramReceived();
         },
         "RX: VS program #5"},
        {[](TDebugPanel& p) {
             ProphetVS->FProgramNumber = 120;
             p.ProgramSelected();
         },
         "RX: Program #120 selected"},
        {[](TDebugPanel& p) { p.BankReceived(); }, "RX: Entire VS program bank"},
        {[](TDebugPanel& p) { p.ParameterChanged(226, 16383); }, "RX: Parameter 00E2 = 3FFF"},
        {[](TDebugPanel& p) { p.ParameterChanged(-1, -1); }, "RX: Parameter FFFF = FFFF"},
        {[](TDebugPanel& p) { p.LogTransmitParameter(12, 0x4005); }, "TX: Parameter 000C = 4005"},
    };
    QStringList expected;
    for (const auto& c : cases) {
        c.event(Panel);
        expected << c.line;
    }
    EXPECT_EQ(Panel.Lines(), expected);
}

TEST_F(DebugPanel, ALongMessageIsOneLineOfAllItsBytes) {
    std::vector<uint8_t> message(168, 0x0A);
    message.front() = 0xF0;
    message.back() = 0xF7;
    Panel.MidiMessageReceived(int(message.size()), message.data());
    const QStringList lines = Panel.Lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("RX: 00168: F0 0A 0A"));
    EXPECT_TRUE(lines[0].endsWith(" 0A F7"));
    // Each byte adds a space and two digits: 10 characters of prefix plus 3 * 168 = 504 make 514.
    EXPECT_EQ(lines[0].size(), QString("RX: 00168:").size() + 3 * 168);
    EXPECT_EQ(Panel.Debug->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(DebugPanel, KeepsTheLast34Lines) {
    for (int n : {1, 33, 34, 35, 100}) {
        SCOPED_TRACE(n);
        TDebugPanel panel;
        for (int i = 1; i <= n; ++i)
            panel.AddLine(QString::number(i));
        const QStringList lines = panel.Lines();
        ASSERT_EQ(lines.size(), std::min(n, 34));
        // With n = 35 the first line is gone and "2" leads; with n = 100 the kept lines run from
        // 67 to 100.
        EXPECT_EQ(lines.front(), QString::number(std::max(1, n - 33)));
        EXPECT_EQ(lines.back(), QString::number(n));
    }
}

// The memo has no scroll bars, so a line it keeps but cannot show is lost to the user.
TEST_F(DebugPanel, ShowsEveryLineItKeepsInItsOwnUprightFont) {
    Panel.show();
    for (int i = 1; i <= 40; ++i)
        Panel.AddLine(QString::number(i));
    QCoreApplication::processEvents();
    const QRect inside = Panel.Debug->viewport()->rect();
    // Of 40 lines the last 34 remain, so the top one is 40 - 33 = 7. The offset of 2 pixels keeps
    // the point inside the viewport.
    EXPECT_EQ(Panel.Debug->cursorForPosition(inside.topLeft() + QPoint(2, 2)).block().text(), "7");
    EXPECT_EQ(Panel.Debug->cursorForPosition(inside.bottomLeft() + QPoint(2, -2)).block().text(),
              "40");
    const QTextCursor last = Panel.Debug->cursorForPosition(inside.bottomLeft() + QPoint(2, -2));
    EXPECT_LE(Panel.Debug->cursorRect(last).bottom(), inside.bottom()) << "the newest line whole";
    EXPECT_FALSE(Panel.Debug->font().italic()) << "not the panel's italic font";
    EXPECT_TRUE(Panel.font().italic());
}

TEST_F(DebugPanel, TheForm) {
    EXPECT_EQ(Panel.windowTitle(), "Debug");
    EXPECT_EQ(Panel.size(), QSize(249, 380));
    EXPECT_EQ(Panel.Debug->geometry(), QRect(0, 0, 249, 380));
    EXPECT_TRUE(Panel.Debug->isReadOnly());
    EXPECT_TRUE(Panel.Lines().isEmpty());
}

} // namespace
