#pragma once

// The one table of a program's value parameters 0-101: the bits each takes in a dump, whether
// they are signed, and how its 14-bit NRPN value maps onto the field. The dump codec, the
// parameter map and the panels' bindings all read it, so a field's format is stated once.

#include <cstdint>

// How a parameter's 14-bit value maps onto its field. c is the value's top 8 bits.
//   Step:  stores c * N / 256 - SetOffset,  returns (x + GetOffset) * Factor
//   Mid:   stores c * N / 256 - SetOffset,  returns (256 (x + SetOffset) + Factor) / N * 64
//   Bit:   stores c / 128,                  returns 0x3FC0 when x is not 0
//   Name:  one character of the name, c / 8 its 5-bit code
enum class TVSScale : uint8_t { Step, Mid, Bit, Name };

struct TVSParameterFormat {
    uint8_t Bits = 0; // in the dump
    bool Signed = false;
    TVSScale Scale = TVSScale::Step;
    int32_t N = 0;
    int32_t SetOffset = 0;
    int32_t GetOffset = 0;
    int32_t Factor = 0;
};

inline constexpr int VSValueParameters = 102; // 0-101
inline constexpr int VSFirstNameParameter = 78;
inline constexpr int VSNameLength = 8;
inline constexpr int VSFirstSwitchParameter = 128;

// The format of a value parameter 0-101.
const TVSParameterFormat& VSParameterFormat(int parameter);
