// The program itself (run/tamrix, a process of its own) ended by a signal on the JACK server of
// scripts/test: SIGTERM, SIGINT or SIGHUP while its port dialog waits for an answer. It ends
// normally, writes its settings and closes its JACK clients, so that none is left on the server
// (which, started with --sync, would make the next start wait for the dead client).

#include "tests/support/JackServer.h"
#include "tests/support/DefaultSignals.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <csignal>
#include <cstring>

namespace {

// A JACK client of the test's own: an input and an output port for the program's lists (its port
// dialog opens only when both have an entry), and the server's clients looked up by name.
class TJackProbe {
public:
    TJackProbe() {
        jack_status_t status{};
        FClient = jack_client_open("tamrix-signal-probe", JackNoStartServer, &status);
        if (!FClient)
            return;
        jack_port_register(FClient, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_port_register(FClient, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_activate(FClient);
    }
    ~TJackProbe() {
        if (FClient)
            jack_client_close(FClient);
    }
    TJackProbe(const TJackProbe&) = delete;
    TJackProbe& operator=(const TJackProbe&) = delete;

    bool Running() const { return FClient != nullptr; }
    bool HasClient(const char* name) const {
        char* uuid = jack_get_uuid_for_client_name(FClient, name);
        if (!uuid)
            return false;
        jack_free(uuid);
        return true;
    }

private:
    jack_client_t* FClient = nullptr;
};

TEST(ProgramSignal, AnEndingSignalWritesTheSettingsAndClosesTheJackClients) {
    if (QFile::exists("/dev/snd/seq"))
        GTEST_SKIP() << "the program takes the ALSA sequencer here, not JACK";
    const TJackProbe probe;
    if (!probe.Running()) {
        if (qEnvironmentVariableIsSet("TAMRIX_MIDI_EXPECTED"))
            FAIL() << "the JACK server that scripts/test started does not answer any more";
        GTEST_SKIP() << "no JACK server running (scripts/test starts one)";
    }
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(number));
        ASSERT_FALSE(probe.HasClient("Tamrix") || probe.HasClient("Tamrix in"))
            << "a client of another run of the program is on the server";
        QTemporaryDir config;
        const QString settings = config.filePath("Tamrix.ini");
        {
            QFile file(settings);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("[General]\n"); // a later run: no welcome text before the port dialog
        }
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", config.path());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("JACK_NO_START_SERVER", "1");
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setChildProcessModifier(TDefaultSignals::InChild); // as a desktop starts it
        program.start(TAMRIX_PATH, QStringList());
        ASSERT_TRUE(program.waitForStarted(10000)) << qPrintable(program.errorString());
        // Both clients open (the window does not wait for them), after the signals were taken.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return probe.HasClient("Tamrix") && probe.HasClient("Tamrix in"); }, 30000));
        QTest::qWait(500); // on to the port dialog
        ASSERT_EQ(::kill(pid_t(program.processId()), number), 0);
        const TWatchdog watchdog(60, "the program ending on a signal");
        EXPECT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const QSettings stored(settings, QSettings::IniFormat);
        EXPECT_EQ(stored.allKeys().size(), 5);
        EXPECT_FALSE(probe.HasClient("Tamrix"));
        EXPECT_FALSE(probe.HasClient("Tamrix in"));
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    }
}

} // namespace
