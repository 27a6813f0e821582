#pragma once

// The Prophet VS's system-exclusive messages, framed as the instrument frames them: F0,
// Sequential's manufacturer number 01, a command byte, the command's bytes, F7; every byte
// between F0 and F7 is a data byte (0-127).
//   greeting (a program's hello when its ports open): F0 01 7E F7
//   dump request: F0 01 00 program F7
//   single-program dump: F0 01 0A program (0-99), the 164-byte program dump, F7: 169 bytes
//   whole-bank dump: F0 01 0A 64, the 16400-byte bank image, F7: 16405 bytes
// The program's side of the link, its system-exclusive files and its tests frame them here;
// tools/vs-sim frames them on its own, as the independent peer it is.

#include "VSProgram.h"
#include "VSProgramBank.h"

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr uint8_t VSSysexStart = 0xF0;
inline constexpr uint8_t VSSysexEnd = 0xF7;
inline constexpr uint8_t VSManufacturer = 0x01; // Sequential
inline constexpr uint8_t VSDumpRequestCommand = 0x00;
inline constexpr uint8_t VSDumpCommand = 0x0A;
inline constexpr uint8_t VSGreetingCommand = 0x7E;
inline constexpr uint8_t VSWholeBank = 0x64; // the program byte of a whole-bank dump
inline constexpr uint8_t VSLastProgram = 99;

// F0 01 0A and the program byte before a dump's body, F7 after it.
inline constexpr int VSDumpHeaderSize = 4;
inline constexpr int VSProgramDumpSize = VSDumpHeaderSize + TVSProgram::DumpSize + 1;
inline constexpr int VSBankDumpSize = VSDumpHeaderSize + TVSProgramBank::ImageSize + 1;

constexpr bool IsVSDataByte(uint8_t byte) {
    return byte < 0x80;
}

inline constexpr std::array<uint8_t, 4> VSGreeting = {VSSysexStart, VSManufacturer,
                                                      VSGreetingCommand, VSSysexEnd};

std::array<uint8_t, 5> VSDumpRequest(uint8_t program);
// The single-program dump of `source` as program `program` into VSProgramDumpSize bytes.
void WriteVSProgramDump(uint8_t* message, uint8_t program, const TVSProgram& source);
// The whole-bank dump of `bank` into VSBankDumpSize bytes.
void WriteVSBankDump(uint8_t* message, const TVSProgramBank& bank);

// What a message of `size` bytes is: a single-program dump of a program 0-99, a whole-bank dump,
// or neither (also a dump of the right size with a status byte inside, broken on the way). The
// body of either dump starts at message + VSDumpHeaderSize, its program byte is message[3].
enum class TVSDump { None, Program, Bank };
TVSDump VSDumpKind(const uint8_t* message, std::size_t size);
// The same from everything but the last byte, which is left to the caller: the receiving side
// takes a whole-bank dump whatever byte closes it.
TVSDump VSDumpHead(const uint8_t* message, std::size_t size);
