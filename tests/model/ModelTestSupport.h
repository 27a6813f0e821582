#pragma once

#include "model/VSProgram.h"

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

using Dump = std::array<uint8_t, TVSProgram::DumpSize>;

Dump PackOf(const TVSProgram& program);
TVSProgram UnpackOf(const Dump& dump);

// Numbers of the data bits (0-655) in which two dumps differ.
std::set<int> DiffBits(const Dump& a, const Dump& b);

// A program with every field at a random value within what SetParameter produces, and a random
// name of 0-8 alphabet characters.
TVSProgram RandomProgram(std::mt19937& rng);

// The folder of real instrument dumps, or nothing when it is missing.
std::optional<std::string> RealDataFolder();
std::vector<uint8_t> ReadFile(const std::string& path);
