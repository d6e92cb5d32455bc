#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

// Peak memory figures for the benchmarks, from Linux's /proc/self.

// A field of /proc/self/status in kB (VmRSS, VmHWM, ...); -1 when it cannot be read.
inline long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return std::atol(line.c_str() + key.size());
    }
    return -1;
}

// Lets VmHWM measure from here on (writing 5 to clear_refs resets the peak).
inline bool ResetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}
