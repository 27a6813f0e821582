#include "RandomPanelProgram.h"

#include <random>
#include <string>

TVSProgram RandomPanelProgram(unsigned seed) {
    std::mt19937 rng(seed);
    TVSProgram program;
    const auto draw = [&rng] { return int(rng() & 0x7FFFFFFF); };
    program.Randomize(draw);
    // The model's randomiser leaves the voices' layout as a new program has it (single mode, split
    // point 36, program volume 75, the pans 0); a test program moves those as well. Drawn last, so
    // that every other field stays what the seed gave before.
    TVSVoiceControl& voices = program.VoiceControl;
    voices.KeyboardMode = draw() % 3;
    voices.SplitPoint = 36 + draw() % 61;
    voices.ProgramVolume = draw() % 100;
    for (int32_t& pan : voices.Pan)
        pan = draw() % 127 - 63;
    // Letters of the name's alphabet that spell the seed.
    std::string name = "R";
    for (unsigned n = seed; name.size() < 8; n /= 26)
        name += char('A' + n % 26);
    program.SetName(name);
    return program;
}
