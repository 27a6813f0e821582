#include "platform/ExitSignals.h"

#include "tests/support/DefaultSignals.h"

#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

namespace {

constexpr auto Ending = TDefaultSignals::Ending;

void (*Handler(int number))(int) {
    struct sigaction now {};
    ::sigaction(number, nullptr, &now);
    return now.sa_handler;
}

// A handler of the program's own before the object came.
volatile std::sig_atomic_t OwnCaught = 0;
void Own(int) {
    OwnCaught = 1;
}

// Each signal, raised while the object lives, calls back once, on the event loop and not inside
// the handler; the default action is back for all three after it, so a second signal would end
// the process; the program's own handler returns when the object goes.
TEST(ExitSignals, EachSignalCallsBackOnceFromTheEventLoop) {
    const TDefaultSignals before;
    for (const int number : Ending) {
        SCOPED_TRACE(::strsignal(number));
        for (const int other : Ending)
            std::signal(other, Own);
        int calls = 0;
        {
            const TExitSignals taken([&calls] { ++calls; });
            for (const int other : Ending)
                EXPECT_NE(Handler(other), Own);
            ASSERT_EQ(std::raise(number), 0);
            EXPECT_EQ(calls, 0) << "called inside the handler";
            EXPECT_TRUE(QTest::qWaitFor([&calls] { return calls > 0; }, 5000));
            for (const int other : Ending)
                EXPECT_EQ(Handler(other), SIG_DFL);
            QTest::qWait(20);
            EXPECT_EQ(calls, 1);
        }
        EXPECT_EQ(OwnCaught, 0);
        for (const int other : Ending)
            EXPECT_EQ(Handler(other), Own);
    }
}

// A signal ignored before the object came (nohup's SIGHUP) stays ignored: raising it calls
// nothing back.
TEST(ExitSignals, AnIgnoredSignalStaysIgnored) {
    const TDefaultSignals before;
    std::signal(SIGHUP, SIG_IGN);
    int calls = 0;
    {
        const TExitSignals taken([&calls] { ++calls; });
        EXPECT_EQ(Handler(SIGHUP), SIG_IGN);
        EXPECT_NE(Handler(SIGTERM), SIG_DFL);
        ASSERT_EQ(std::raise(SIGHUP), 0);
        QTest::qWait(50);
        EXPECT_EQ(calls, 0);
    }
    EXPECT_EQ(Handler(SIGHUP), SIG_IGN);
}

} // namespace
