/*
 * Converts between message bytes and hex text, keeping no state between calls. Formatting puts a
 * space before each byte but the first, while parsing pairs digits as they come and rejects the
 * whole text at the first thing that does not fit.
 */
#include "SimHex.h"

#include <cctype>

std::string HexLine(const TSimMessage& message) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    std::string line;
    line.reserve(message.size() * 3);
    for (const uint8_t b : message) {
        if (!line.empty())
            line += ' ';
        line += Digits[b >> 4];
        line += Digits[b & 0x0F];
    }
    return line;
}

std::optional<TSimMessage> ParseHex(std::string_view text) {
    auto digit = [](char c) -> int {
        const auto u = static_cast<unsigned char>(c);
        if (std::isdigit(u))
            return c - '0';
        if (std::isxdigit(u))
            return std::toupper(u) - 'A' + 10;
        return -1;
    };
    TSimMessage bytes;
    int high = -1; // the first digit of a pair, while waiting for the second
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            if (high >= 0)
                return std::nullopt; // a single digit between spaces
            continue;
        }
        const int d = digit(c);
        if (d < 0)
            return std::nullopt;
        if (high < 0) {
            high = d;
        } else {
            // For "7e", high is 7 and d is 14, so 7 << 4 | 14 gives 0x7E.
            bytes.push_back(static_cast<uint8_t>(high << 4 | d));
            high = -1;
        }
    }
    // A digit still waiting means an odd count; blank text also gives nothing, so a returned
    // message has at least one byte.
    if (high >= 0 || bytes.empty())
        return std::nullopt;
    return bytes;
}
