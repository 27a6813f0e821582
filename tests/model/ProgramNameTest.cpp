/*
 * Checks how a program's name is held to an alphabet of 32 codes: letters of either case are 0 to
 * 25, the digits 1 to 5 are 26 to 30, and the other characters tried become the space, 31. The
 * conversions are tested on their own first, then the name's setters and getter on a fresh
 * program. Together they fix a limit of eight characters.
 */
#include "model/VSProgram.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramName, CharToCode) {
    const std::vector<std::pair<char, int>> cases = {
        {'A', 0},  {'a', 0},  {'Z', 25}, {'z', 25}, {'M', 12},  {'1', 26},    {'5', 30},
        {'0', 31}, {'6', 31}, {'9', 31}, {' ', 31}, {'-', 31},  {'!', 31},    {'\xE4', 31},
        {'@', 31}, {'[', 31}, {'`', 31}, {'{', 31}, {'\0', 31}, {'\x80', 31}, {'\xFF', 31},
    };
    for (const auto& [c, code] : cases)
        EXPECT_EQ(TVSProgram::CharToCode(c), code) << "char " << int(static_cast<uint8_t>(c));
}

TEST(ProgramName, CodeToChar) {
    const std::vector<std::pair<int, char>> cases = {
        {0, 'A'}, {25, 'Z'}, {26, '1'}, {30, '5'}, {31, ' '}, {32, ' '}, {255, ' '},
    };
    for (const auto& [code, c] : cases)
        EXPECT_EQ(TVSProgram::CodeToChar(static_cast<uint8_t>(code)), c) << "code " << code;
    // Each of the 32 codes must survive the trip to a character and back; 32 and 255 could not, as
    // they also read as a space.
    for (int code = 0; code < 32; ++code)
        EXPECT_EQ(TVSProgram::CharToCode(TVSProgram::CodeToChar(static_cast<uint8_t>(code))), code);
}

TEST(ProgramName, SetNameFoldsIntoTheAlphabet) {
    // A stored name is cut at eight characters but not padded, so an empty text stays empty.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"piano 2", "PIANO 2"},
        {"Ab-1", "AB 1"},
        {"hello 9!", "HELLO   "},
        {"0", " "},
        {"", ""},
        {"ABCDEFGHIJ", "ABCDEFGH"},
        {"ab ", "AB "},
    };
    for (const auto& [text, stored] : cases) {
        TVSProgram p;
        p.SetName(text);
        EXPECT_EQ(p.GetName(), stored) << "'" << text << "'";
    }
}

TEST(ProgramName, GetNameChar) {
    TVSProgram p;
    EXPECT_EQ(p.GetNameChar(0), 'B');
    EXPECT_EQ(p.GetNameChar(4), 'C');
    for (int i = 5; i < 8; ++i)
        EXPECT_EQ(p.GetNameChar(i), ' ');
}

TEST(ProgramName, SetNameChar) {
    struct Case {
        std::string before;
        char c;
        int index;
        std::string after;
    };
    // A gap is filled with spaces: index 6 of BASIC first needs one at index 5. Index 8 and index
    // 100 change nothing.
    const std::vector<Case> cases = {
        {"BASIC", 'Z', 2, "BAZIC"},
        {"BASIC", 'X', 6, "BASIC X"},
        {"BASIC", 'Q', 8, "BASIC"},
        {"BASIC", 'Q', 100, "BASIC"},
        {"", 'A', 0, "A"},
        {"", 'A', 3, "   A"},
        {"ABCDEFGH", '1', 7, "ABCDEFG1"},
    };
    for (const auto& c : cases) {
        TVSProgram p;
        p.Name = c.before;
        p.SetNameChar(c.c, c.index);
        EXPECT_EQ(p.Name, c.after) << "'" << c.before << "' index " << c.index;
    }
}

} // namespace
