#pragma once

#include <cstdlib>
#include <ctime>

// The one source of uniform random values in [0, 1): the runtime's generator
// scaled by its own RAND_MAX, so the result does not depend on how many bits
// the generator has. Seeded once at start-up; tests seed it themselves.
inline double UnitRandom() {
    return std::rand() / (static_cast<double>(RAND_MAX) + 1.0);
}

inline void SeedUnitRandom(unsigned seed) {
    std::srand(seed);
}

inline void SeedUnitRandomFromClock() {
    SeedUnitRandom(static_cast<unsigned>(std::time(nullptr)));
}
