#pragma once

// The librarian's system-exclusive files.
//
// Written: a run of single-program messages, one for each program of a bank that is not the
// initial program (the name is not compared), in ascending program number, nothing before,
// between or after them. Each message is 169 bytes: F0 01 0A, the program number 0-99, the
// program's 164-byte dump, F7. A bank of initial programs gives an empty file.
//
// Read: such a run (also one in another order, or one that names a program twice: the later
// message holds), or one whole-bank message as the instrument sends it and other librarians keep
// it: F0 01 0A 64, the 16400-byte bank image, F7. Anything else is refused whole: a message cut
// short, a message of another kind or instrument, bytes between the messages, a data byte of
// 0x80 or above.

#include "model/VSProgramBank.h"
#include "model/VSSysex.h"

#include <QByteArray>

#include <array>
#include <optional>

// The largest file read: 100 single-program messages (the whole-bank message is shorter).
inline constexpr qsizetype SysexFileLimit = TVSProgramBank::ProgramCount * VSProgramDumpSize;

// The bank that a file holds: the programs it carries in their places, initial programs in the
// others.
struct TSysexBank {
    TVSProgramBank Bank;
    std::array<bool, TVSProgramBank::ProgramCount> Carried{};
};

QByteArray SysexFile(const TVSProgramBank& bank);
// The bank of a file's bytes, or nothing when they are not a Prophet VS system-exclusive file.
std::optional<TSysexBank> ReadSysexFile(const QByteArray& bytes);
