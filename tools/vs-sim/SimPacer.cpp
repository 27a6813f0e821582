/*
 * Books each message behind the one before: two 3-byte messages given together at 3125 bytes per
 * second fall due after 960 and 1920 microseconds.
 */
#include "SimPacer.h"

#include <algorithm>

TSimPacer::TClock::time_point TSimPacer::Due(std::size_t bytes, TClock::time_point now) {
    if (FBytesPerSecond <= 0)
        return now;
    const auto onLine =
        std::chrono::nanoseconds(static_cast<long long>(bytes) * 1'000'000'000LL / FBytesPerSecond);
    FLineFree = std::max(now, FLineFree) + onLine;
    return FLineFree;
}
