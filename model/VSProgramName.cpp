/*
 * Converts between text and the 5-bit name codes and edits the name in place. SetName passes text
 * through both conversions, so the name keeps only characters that a dump can carry.
 */
#include "VSProgram.h"

#include <algorithm>

uint8_t TVSProgram::CharToCode(char character) {
    const auto c = static_cast<uint8_t>(character);
    if (c >= 'a' && c <= 'z')
        return c - 'a';
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    // '3' gives 28; '0' and '6' fall through to the space code.
    if (c >= '1' && c <= '5')
        return c - '1' + 26;
    return 31;
}

char TVSProgram::CodeToChar(uint8_t code) {
    if (code < 26)
        return static_cast<char>('A' + code);
    if (code <= 30)
        return static_cast<char>('1' + code - 26);
    return ' ';
}

char TVSProgram::GetNameChar(int32_t index) const {
    // Positions past the end read as spaces, so a short name can be read as eight characters.
    if (index < 0 || static_cast<std::size_t>(index) >= Name.size())
        return ' ';
    return Name[static_cast<std::size_t>(index)];
}

void TVSProgram::SetNameChar(char character, int32_t index) {
    if (index < 0 || index >= 8)
        return;
    const auto place = static_cast<std::size_t>(index);
    // The gap is filled with spaces: 'X' at index 4 of "AB" gives "AB  X".
    if (Name.size() <= place)
        Name.resize(place + 1, ' ');
    // Stored as given, without folding to the name alphabet.
    Name[place] = character;
}

std::string TVSProgram::GetName() const {
    return Name;
}

void TVSProgram::SetName(const std::string& text) {
    std::string folded = text.substr(0, std::min<std::size_t>(text.size(), 8));
    // "Pad-6" becomes "PAD" and two spaces, which stay in the name.
    for (char& c : folded)
        c = CodeToChar(CharToCode(c));
    Name = folded;
}
