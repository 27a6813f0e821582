// vs-sim: a Prophet VS on MIDI ports of this machine, for trying and testing Tamrix without the
// instrument. The instrument itself is TSimInstrument; this wires it to two virtual ports of the
// real MIDI driver, to the command lines on standard input and to the hex lines on standard output.

#include "SimCommands.h"
#include "SimHex.h"
#include "SimInstrument.h"
#include "SimSender.h"

#include "platform/SystemMidiDriver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

namespace {

const QString Description = QStringLiteral(
    "Plays a Prophet VS on two MIDI ports of its own, \"NAME in\" (connect Tamrix's output to it)\n"
    "and \"NAME out\" (connect it to Tamrix's input), on the ALSA sequencer or else a running "
    "JACK\n"
    "server (JACK_DEFAULT_SERVER picks the server).\n"
    "\n"
    "It holds 100 programs, from BANK (a 16400-byte bank file or a 16405-byte bank dump) or else\n"
    "100 initial programs, and an edit buffer. It answers a program dump request F0 01 00 pp F7\n"
    "with the stored program's dump, stores the single-program dumps it receives, selects the\n"
    "program of a program change into the edit buffer and applies NRPN parameter changes\n"
    "(controllers 99, 98, 38, 6) to the edit buffer; all on its channel.\n"
    "\n"
    "Every message it receives is written to standard output as one line of hex bytes. Its own\n"
    "messages go to standard error. It ends with quit, at the end of its input, or on Ctrl+C.\n"
    "\n");

// Standard error keeps these texts out of the hex lines that another program may read from
// standard output.
void Say(const QString& text) {
    std::fprintf(stderr, "vs-sim: %s\n", qPrintable(text));
}

// The arguments, or the exit code when they are wrong.
struct TArguments {
    QString Name;
    // Counted from 0, one below the number given on the command line.
    uint8_t Channel = 0;
    bool Paced = false;
    // Empty when no file was given; main then loads nothing and keeps the bank as constructed.
    QString BankFile;
};

// An int result means the fault has already been reported, and main returns it as the exit code: 2
// for wrong arguments, against 1 for failures later on.
std::variant<TArguments, int> ParseArguments(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(Description + QString::fromStdString(SimCommands::Help()));
    parser.addHelpOption();
    const QCommandLineOption name(
        "name", "Names its ports \"NAME in\" and \"NAME out\" (default \"Prophet VS\").", "NAME",
        "Prophet VS");
    const QCommandLineOption channel("channel", "Its MIDI channel, 1-16 (default 1).", "N", "1");
    const QCommandLineOption paced("paced", "Sends at the speed of a MIDI cable, 31250 baud "
                                            "(3125 bytes per second).");
    parser.addOptions({name, channel, paced});
    parser.addPositionalArgument("BANK", "The 100 programs to start with.", "[BANK]");
    parser.process(app); // --help and unknown options end here

    TArguments arguments;
    arguments.Name = parser.value(name);
    bool number = false;
    // Text that is no number leaves the flag false, so it is refused along with numbers out of
    // range.
    const int n = parser.value(channel).toInt(&number);
    if (!number || n < 1 || n > 16) {
        Say("the channel is a number from 1 to 16, not " + parser.value(channel));
        return 2;
    }
    // Channel 10 becomes 9, which fits the low four bits of a status byte: 0xC0 | 9 is 0xC9.
    arguments.Channel = static_cast<uint8_t>(n - 1);
    arguments.Paced = parser.isSet(paced);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        Say("one bank at most (see --help)");
        return 2;
    }
    if (!files.isEmpty())
        arguments.BankFile = files.front();
    return arguments;
}

// On false the reason has been said already, whether the file could not be opened or its contents
// were refused, so the caller just ends.
bool LoadBank(TSimInstrument& instrument, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Say(path + ": " + file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    // The braces build a byte vector from the array's range; a char of negative value wraps to the
    // byte it stands for, -16 to 0xF0.
    const auto error = instrument.LoadBank({bytes.begin(), bytes.end()});
    if (error)
        Say(path + ": " + QString::fromStdString(*error));
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("vs-sim");
    const auto parsed = ParseArguments(app);
    if (const int* exitCode = std::get_if<int>(&parsed))
        return *exitCode;
    const TArguments& arguments = std::get<TArguments>(parsed);

    std::mutex lock; // the instrument, between the input thread and the command lines
    TSimInstrument instrument;
    instrument.Channel = arguments.Channel;
    if (!arguments.BankFile.isEmpty() && !LoadBank(instrument, arguments.BankFile))
        return 1;
    instrument.SelectProgram(0);

    const auto system = MakeSystemMidiDriver("vs-sim");
    TMidiDriver& driver = *system;
    if (driver.BackEnd().isEmpty()) {
        Say("no MIDI system here: no ALSA sequencer and no JACK server running");
        return 1;
    }
    const QString inName = arguments.Name + " in";
    const QString outName = arguments.Name + " out";
    auto output = driver.OpenVirtualOutput(outName);
    if (!output.Port) {
        Say("cannot open the port \"" + outName + "\": " + output.Status.Text);
        return 1;
    }
    TSimSender sender(
        arguments.Paced ? TSimPacer::MidiBytesPerSecond : 0,
        [port = output.Port.get()](const TSimMessage& m) {
            const int length = static_cast<int>(m.size());
            const bool isShort = length <= 3 && MidiShortLength(m[0]) == length;
            auto send = [&] {
                return isShort ? port->SendShort(m[0], length > 1 ? m[1] : 0, length > 2 ? m[2] : 0)
                               : port->SendSysex(m.data(), length);
            };
            // A driver that cannot take more now (what was sent before is still leaving) takes
            // it a moment later; this is the sender's own thread, so waiting harms nothing.
            TMidiStatus status = send();
            for (int tries = 0; status.Kind == TMidiStatus::Busy && tries < 5000; ++tries) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                status = send();
            }
            if (!status.IsOk())
                Say("could not send " + QString::fromStdString(HexLine(m)) + ": " + status.Text);
        });

    TSimMidiParser parser;
    auto received = [&](TMidiInputKind kind, const uint8_t* data, int length) {
        if (kind == TMidiInputKind::Lost)
            return;
        // A short message comes padded to 3 bytes; the padding is no data.
        const int size = kind == TMidiInputKind::Short ? MidiShortLength(data[0]) : length;
        std::lock_guard guard(lock);
        for (const TSimMessage& m : parser.Feed(data, static_cast<std::size_t>(size))) {
            std::printf("%s\n", HexLine(m).c_str());
            std::fflush(stdout);
            sender.Queue(instrument.Receive(m));
        }
    };
    auto input = driver.OpenVirtualInput(inName, received);
    if (!input.Port) {
        Say("cannot open the port \"" + inName + "\": " + input.Status.Text);
        return 1;
    }
    Say(QStringLiteral("playing a Prophet VS on \"%1\" and \"%2\" (%3), channel %4%5")
            .arg(inName, outName, driver.BackEnd())
            .arg(arguments.Channel + 1)
            .arg(arguments.Paced ? ", at 31250 baud" : ""));

    for (std::string line; std::getline(std::cin, line);) {
        SimCommands::TResult result;
        {
            std::lock_guard guard(lock);
            result = SimCommands::Execute(instrument, line);
        }
        if (!result.Text.empty())
            std::fprintf(stderr, "%s%s", result.Text.c_str(),
                         result.Text.back() == '\n' ? "" : "\n");
        sender.Queue(std::move(result.Sends));
        if (result.Quit)
            break;
    }
    sender.Flush();
    return 0;
}
