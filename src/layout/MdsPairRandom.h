#pragma once

#include <cstdint>

// A small fast generator for the many draws of one layout, seeded from the library's one
// random source so that the same seed gives the same layout (splitmix64).
class MdsPairRandom {
public:
    explicit MdsPairRandom(uint64_t seed) : state_(seed) {}
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    // Uniform in [0, count), count at least 1.
    long below(long count) {
        return static_cast<long>((static_cast<unsigned __int128>(next()) * count) >> 64);
    }

private:
    uint64_t state_;
};
