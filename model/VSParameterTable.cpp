#include "VSParameterTable.h"

#include <array>

namespace {

constexpr TVSParameterFormat Step(uint8_t bits, int32_t n, int32_t factor, int32_t setOffset = 0,
                                  int32_t getOffset = 0, bool isSigned = false) {
    return {bits, isSigned, TVSScale::Step, n, setOffset, getOffset, factor};
}
constexpr TVSParameterFormat Mid(uint8_t bits, int32_t n, int32_t offset = 0, int32_t bias = 128,
                                 bool isSigned = false) {
    return {bits, isSigned, TVSScale::Mid, n, offset, 0, bias};
}
constexpr TVSParameterFormat Bit() {
    return {1, false, TVSScale::Bit};
}
constexpr TVSParameterFormat NameCharacter() {
    return {5, false, TVSScale::Name};
}

constexpr std::array<TVSParameterFormat, VSValueParameters> MakeFormats() {
    std::array<TVSParameterFormat, VSValueParameters> f{};
    auto fill = [&f](int first, int last, TVSParameterFormat format) {
        for (int p = first; p <= last; ++p)
            f[p] = format;
    };
    fill(0, 3, Step(7, 128, 128));                 // waves
    fill(4, 7, Mid(5, 25));                        // coarse
    fill(8, 14, Mid(7, 100));                      // fine, cutoff, resonance, env amount
    fill(15, 16, Mid(3, 5));                       // LFO shapes
    fill(17, 27, Mid(7, 100));                     // LFO rates, amp envelope
    fill(28, 28, Mid(3, 7));                       // loop
    fill(29, 29, Mid(3, 8));                       // repeat
    fill(30, 39, Mid(7, 100));                     // filter envelope rates and levels
    fill(40, 40, Mid(3, 7));                       // loop
    fill(41, 41, Mid(3, 8));                       // repeat
    fill(42, 46, Mid(7, 100));                     // mix envelope rates
    fill(47, 56, Step(7, 128, 128, 64, 64, true)); // mix points
    fill(57, 57, Mid(3, 7));                       // loop
    fill(58, 58, Mid(3, 8));                       // repeat
    fill(59, 59, Step(2, 4, 4096));                // keyboard mode
    fill(60, 60, Step(7, 128, 128));               // split point
    fill(61, 61, Mid(7, 100));                     // link program
    fill(62, 62, Step(5, 32, 512));                // double detune
    fill(63, 63, Step(7, 128, 128));               // double delay
    fill(64, 64, Step(3, 8, 2048));                // unison detune
    fill(65, 65, Mid(7, 100));                     // glide
    fill(66, 66, Mid(2, 4));                       // chorus sides
    fill(67, 69, Mid(7, 100));                     // chorus rate, depth, program volume
    fill(70, 77, Step(7, 127, 128, 63, 64, true)); // pans
    fill(78, 85, NameCharacter());                 // the name
    fill(86, 86, Mid(7, 100));                     // arpeggiator rate
    fill(87, 87, Mid(2, 3));                       // mode
    fill(88, 88, Mid(3, 6));                       // scan
    fill(89, 91, Mid(2, 4));                       // octaves, repeats, split
    fill(92, 95, Bit());                           // voicing, velocity, layer, rests
    fill(96, 97, Mid(7, 100));                     // LFO amounts
    fill(98, 101, Mid(8, 199, 99, 198, true));     // signed amounts
    return f;
}

constexpr std::array<TVSParameterFormat, VSValueParameters> Formats = MakeFormats();

} // namespace

const TVSParameterFormat& VSParameterFormat(int parameter) {
    return Formats[static_cast<std::size_t>(parameter)];
}
