/*
 * Interprets one command line for the simulated instrument. Execute() splits the line into words,
 * checks the arguments and, once they pass, changes the instrument where the command calls for it
 * and returns the messages to send. It transmits and prints nothing itself: messages, text, the
 * error flag and the wish to quit all travel back in TResult. Arguments are checked before any
 * change, so a rejected line leaves the instrument as it was.
 */
#include "SimCommands.h"

#include "SimHex.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <sstream>

namespace SimCommands {

namespace {

// A decimal number, or a hexadecimal one written 0x..., within 0..max.
std::optional<unsigned> Number(const std::string& text, unsigned max) {
    // More than two characters are required, so a bare "0x" is read as decimal, stops at the x and
    // is rejected. "0x10" gives 16.
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* first = text.data() + (hex ? 2 : 0);
    const char* last = text.data() + text.size();
    unsigned value = 0;
    const auto [end, error] = std::from_chars(first, last, value, hex ? 16 : 10);
    // from_chars reports overflow as an error and stops at the first character that is no digit,
    // so "12a" fails on end != last. It accepts no sign for an unsigned value, and no leading
    // space.
    if (error != std::errc() || end != last || first == last || value > max)
        return std::nullopt;
    return value;
}

TResult Fail(const std::string& text) {
    TResult result;
    result.Text = text;
    result.Error = true;
    return result;
}

TResult Send(std::vector<TSimMessage> sends) {
    TResult result;
    result.Sends = std::move(sends);
    return result;
}

} // namespace

TResult Execute(TSimInstrument& instrument, const std::string& line) {
    std::istringstream in(line);
    std::string command;
    std::vector<std::string> args;
    in >> command;
    for (std::string word; in >> word;)
        args.push_back(word);
    // Only the command word loses its case; arguments keep theirs, so "ANSWER on" works and
    // "answer ON" gets the usage. The cast to unsigned char is needed because tolower is undefined
    // for negative values.
    std::transform(command.begin(), command.end(), command.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    // Blank lines and comment lines give an empty result, with nothing to send and no error.
    if (command.empty() || command[0] == '#')
        return {};
    auto usage = [&command](const char* form) {
        return Fail("usage: " + command + " " + form + " (try help)");
    };

    if (command == "program") {
        // The limit of 127 is that of a MIDI data byte and makes the cast to uint8_t lossless.
        const auto n = args.size() == 1 ? Number(args[0], 127) : std::nullopt;
        if (!n)
            return usage("N, with N 0-127");
        instrument.SelectProgram(static_cast<uint8_t>(*n));
        return Send({instrument.ProgramChange(static_cast<uint8_t>(*n))});
    }
    if (command == "param") {
        // 0x3FFF is 16383, the largest number that two 7-bit data bytes can carry. Both numbers
        // are checked before the edit buffer is touched.
        const auto p = args.size() == 2 ? Number(args[0], 0x3FFF) : std::nullopt;
        const auto v = args.size() == 2 ? Number(args[1], 0x3FFF) : std::nullopt;
        if (!p || !v)
            return usage("P V, with parameter P and value V 0-16383");
        instrument.EditBuffer.SetParameter(static_cast<uint16_t>(*p), static_cast<uint16_t>(*v));
        return Send(
            instrument.ParameterChange(static_cast<uint16_t>(*p), static_cast<uint16_t>(*v)));
    }
    if (command == "dump") {
        if (args.empty())
            return Send(
                {TSimInstrument::SingleDump(instrument.ProgramNumber, instrument.EditBuffer)});
        // Bounded by 99 because the number indexes the bank of 100 programs.
        const auto n = args.size() == 1 ? Number(args[0], 99) : std::nullopt;
        if (!n)
            return usage("[N], with N 0-99");
        return Send(
            {TSimInstrument::SingleDump(static_cast<uint8_t>(*n), instrument.Bank.Programs[*n])});
    }
    // Here and in the other commands without arguments a surplus word makes the condition fail, so
    // "bank 3" ends as an unknown command. The 16405 bytes leave as 64 pieces of 256 and a last
    // one of 21.
    if (command == "bank" && args.empty())
        return Send(Pieces(instrument.BankDump(), PieceSize));
    if (command == "unterminated") {
        const auto n = args.size() == 1 ? Number(args[0], 1 << 24) : std::nullopt;
        if (!n)
            return usage("N, with N 0-16777216");
        // One byte more than N for the leading F0. With N = 300 the 301 bytes leave as pieces of
        // 256 and 45; N = 0 sends the F0 alone.
        TSimMessage message(*n + 1);
        message[0] = 0xF0;
        // The remainder keeps the top bit clear, as MIDI data bytes require; a byte of 128 or more
        // would be taken for a status byte and end the dump. After 127 the count returns to 0.
        for (unsigned i = 1; i <= *n; ++i)
            message[i] = uint8_t(i % 128);
        return Send(Pieces(message, PieceSize));
    }
    if (command == "start" && args.empty())
        return Send({{0xFA}});
    if (command == "stop" && args.empty())
        return Send({{0xFC}});
    if (command == "raw") {
        std::string text;
        for (const auto& a : args)
            text += a + ' ';
        // The words are joined again with spaces, so the bytes can be typed as one word or
        // several, as far as ParseHex accepts them. The result goes out as one message, without a
        // check that it is well-formed MIDI.
        const auto bytes = ParseHex(text);
        if (!bytes)
            return usage("HEX..., bytes as pairs of hex digits");
        return Send({*bytes});
    }
    if (command == "answer") {
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off"))
            return usage("on|off");
        // Changes the instrument's state alone; nothing is sent for this command.
        instrument.Answering = args[0] == "on";
        return {};
    }
    if (command == "help" && args.empty()) {
        TResult result;
        result.Text = Help();
        return result;
    }
    if (command == "quit" && args.empty()) {
        TResult result;
        result.Quit = true;
        return result;
    }
    return Fail("unknown command: " + line + " (try help)");
}

std::string Help() {
    // The ranges and sizes in this text repeat the limits checked in Execute and the value of
    // PieceSize, so a change to one of them has to be made here too.
    return "Commands, one per line (numbers decimal or 0x hex; # starts a comment):\n"
           "  program N      select program N (0-99: the edit buffer becomes it) and send the\n"
           "                 program change; 100-127 are only sent\n"
           "  param P V      set parameter P of the edit buffer to the 14-bit value V (0-16383)\n"
           "                 and send it as NRPN: controllers 99, 98, 38, 6\n"
           "  dump [N]       send program N (0-99) as a single-program dump (169 bytes);\n"
           "                 without N the edit buffer, as the selected program\n"
           "  bank           send all 100 programs as one bank dump (16405 bytes), in pieces of\n"
           "                 at most 256 bytes\n"
           "  unterminated N send F0 and N data bytes without the closing F7, in pieces of at\n"
           "                 most 256 bytes (a cable pulled in the middle of a dump)\n"
           "  start          send MIDI start (FA)\n"
           "  stop           send MIDI stop (FC)\n"
           "  raw HEX...     send these bytes as they stand, e.g. raw F0 01 7E F7\n"
           "  answer on|off  answer program dump requests, or ignore them\n"
           "  help           show this list\n"
           "  quit           end (so does the end of the input)\n";
}

std::vector<TSimMessage> Pieces(const TSimMessage& message, std::size_t size) {
    std::vector<TSimMessage> pieces;
    // size must be above 0, or the loop would never advance. A message of 600 bytes cut at 256
    // gives 256, 256 and 88; an empty message gives no pieces.
    for (std::size_t at = 0; at < message.size(); at += size) {
        const auto end =
            message.begin() + static_cast<std::ptrdiff_t>(std::min(message.size(), at + size));
        pieces.emplace_back(message.begin() + static_cast<std::ptrdiff_t>(at), end);
    }
    return pieces;
}

} // namespace SimCommands
