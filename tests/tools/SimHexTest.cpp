/*
 * Checks that bytes are written as spaced upper-case hex pairs, and that text in either case reads
 * back to the same bytes or is refused.
 */
#include "SimHex.h"

#include <gtest/gtest.h>

namespace {

TEST(SimHex, WritesBytesAsUpperCasePairs) {
    EXPECT_EQ(HexLine({0xF0, 0x01, 0x7E, 0xF7}), "F0 01 7E F7");
    EXPECT_EQ(HexLine({0x0A}), "0A");
    EXPECT_EQ(HexLine({}), "");
}

TEST(SimHex, ReadsPairsWithOrWithoutSpaces) {
    struct Case {
        const char* text;
        std::optional<TSimMessage> bytes;
    };
    // White space may stand between pairs but not inside one: "F 0" fails. Blank text gives no
    // value, not an empty message.
    const std::vector<Case> cases = {
        {"F0 01 7E F7", TSimMessage{0xF0, 0x01, 0x7E, 0xF7}},
        {"f0017ef7", TSimMessage{0xF0, 0x01, 0x7E, 0xF7}},
        {"  c0\t05 ", TSimMessage{0xC0, 0x05}},
        {"F", std::nullopt},
        {"F 0", std::nullopt},
        {"F0 1", std::nullopt},
        {"G0", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHex(c.text), c.bytes) << '"' << c.text << '"';
}

} // namespace
