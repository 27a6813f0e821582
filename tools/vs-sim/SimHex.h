#pragma once

// Hex text of MIDI bytes, as the simulator prints what it receives and reads raw bytes to send.

#include "SimMidiParser.h"

#include <optional>
#include <string>
#include <string_view>

// "F0 01 7E F7": two upper-case digits per byte, separated by single spaces.
std::string HexLine(const TSimMessage& message);

// Bytes from hex digits, in pairs, with any spaces between pairs ("F0 01 7e f7", "F0017EF7").
// Nothing when the text holds no byte, a character that is no hex digit or an odd digit.
std::optional<TSimMessage> ParseHex(std::string_view text);
