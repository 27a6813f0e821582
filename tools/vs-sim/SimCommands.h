#pragma once

// The simulator's command language: one command per line of its standard input, each turned
// into what the instrument sends (and, where the instrument's own panel would change it, a change
// of the simulated instrument's state).

#include "SimInstrument.h"

#include <string>
#include <vector>

namespace SimCommands {

// A bank dump leaves in pieces of at most this many bytes, as a MIDI line delivers it.
constexpr std::size_t PieceSize = 256;

struct TResult {
    std::vector<TSimMessage> Sends; // each one send to the driver, in order
    std::string Text;               // for the user (an error, the help), empty when all is well
    bool Error = false;
    bool Quit = false;
};

TResult Execute(TSimInstrument& instrument, const std::string& line);

// The command language, for --help and the help command.
std::string Help();

// A message cut into pieces of at most `size` bytes, the last holding the rest.
std::vector<TSimMessage> Pieces(const TSimMessage& message, std::size_t size);

} // namespace SimCommands
