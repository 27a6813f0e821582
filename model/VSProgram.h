#pragma once

// One Prophet VS program: a name of up to 8 characters and nine parameter groups. A new program
// is the initial program "BASIC". Values are kept as stored; nothing here clamps a field.

#include "VSGroups.h"

#include <cstdint>
#include <string>

class TVSProgram {
public:
    static constexpr int DumpSize = 164; // bytes of a packed program
    static constexpr int DumpBits = 647; // data bits that a packed program uses

    std::string Name = "BASIC";
    // Working state of Pack and Unpack only: the dump being read or written and the next bit.
    mutable uint8_t* DumpData = nullptr;
    mutable int32_t BitPosition = 0;

    TVSOscillatorGroup OscillatorGroup;
    TVSFilter Filter;
    TVSLFOGroup LFOGroup;
    TVSAmplifierEnvelope AmplifierEnvelope;
    TVSFilterEnvelope FilterEnvelope;
    TVSMixEnvelope MixEnvelope;
    TVSVoiceControl VoiceControl;
    TVSArpeggiator Arpeggiator;
    TVSModulation Modulation;

    void Init();
    bool IsInit() const;
    // Name "RANDOM" and 132 draws from the generator (std::rand by default).
    void Randomize();
    void Randomize(const TVSRandom& random);

    // Name alphabet: A-Z are codes 0-25, the digits 1-5 codes 26-30, everything else 31 (space).
    static uint8_t CharToCode(char character);
    static char CodeToChar(uint8_t code);
    char GetNameChar(int32_t index) const;
    void SetNameChar(char character, int32_t index);
    std::string GetName() const;
    void SetName(const std::string& text);

    // The 164-byte dump: four data bits in the low nibble of each byte, most significant first.
    void Unpack(const uint8_t* dump);
    void Pack(uint8_t* dump) const;
    uint16_t ReadBits(int n) const;
    static int32_t SignExtend(uint16_t value, int n);
    void WriteBits(uint8_t value, int n) const;

    // Parameter numbers and their 14-bit values as they travel in NRPN messages.
    void SetParameter(uint16_t parameter, uint16_t value);
    uint16_t GetParameter(uint16_t parameter) const;

    // The field that a value parameter names (0-101 but the name's 78-85), or null.
    int32_t* Field(int parameter);
    const int32_t* Field(int parameter) const;
    // The routing switch that a parameter 128-226 names, or null; and its element of
    // TVSModulation::Switch, or -1.
    bool* SwitchField(int parameter);
    static int SwitchIndex(int parameter);
};
