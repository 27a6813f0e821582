/*
 * Times the program model alone: packing and unpacking a whole bank, and reading and writing one
 * program's parameters by number. The data is made before each timed loop, so only the model's own
 * calls are measured.
 */
#include "model/VSProgramBank.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

TVSProgramBank RandomBank() {
    TVSProgramBank bank;
    // Declared outside the loop, so each program continues the number sequence where the last one
    // stopped.
    int seed = 1;
    for (auto& p : bank.Programs)
        p.Randomize([&seed] { return seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF; });
    return bank;
}

void BankPack(benchmark::State& state) {
    const TVSProgramBank bank = RandomBank();
    std::vector<uint8_t> image(TVSProgramBank::ImageSize);
    for (auto _ : state) {
        bank.Pack(image.data());
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BankPack);

void BankUnpack(benchmark::State& state) {
    std::vector<uint8_t> image(TVSProgramBank::ImageSize);
    // Packed once, ahead of the loop, to keep Pack out of the timing.
    RandomBank().Pack(image.data());
    TVSProgramBank bank;
    for (auto _ : state) {
        bank.Unpack(image.data());
        benchmark::DoNotOptimize(bank.Programs[99].Name.data());
    }
}
BENCHMARK(BankUnpack);

void GetAllParameters(benchmark::State& state) {
    const TVSProgram program = RandomBank().Programs[7];
    for (auto _ : state) {
        unsigned sum = 0;
        for (uint16_t p = 0; p < 227; ++p)
            sum += program.GetParameter(p);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(GetAllParameters);

void SetAllParameters(benchmark::State& state) {
    TVSProgram program;
    for (auto _ : state) {
        // The values climb to 226 * 71 = 16046, so the cast to 16 bits cuts nothing off.
        for (uint16_t p = 0; p < 227; ++p)
            program.SetParameter(p, static_cast<uint16_t>(p * 71));
        benchmark::DoNotOptimize(program.Filter.Cutoff);
    }
}
BENCHMARK(SetAllParameters);

} // namespace
