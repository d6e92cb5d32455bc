/*
 * Shared helpers for the benchmarks: a seconds reading of the steady clock, memory figures read
 * from and reset through Linux's /proc/self files, a flat dataset file whose column kinds follow
 * columnKind, and random float columns. writeFlatDataset writes a header line of counts, then one
 * name line per column, then one range line per column, then one row per item. Both
 * writeFlatDataset and randomColumns draw from generators with fixed seeds, so each run gets the
 * same values.
 */
#include "support/BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

namespace bench {

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        // Matches the "Field:" prefix at the start of the line; atol skips the spaces after the
        // colon and stops at " kB", so "VmHWM:    1234 kB" gives 1234.
        if (line.compare(0, key.size(), key) == 0)
            return std::atol(line.c_str() + key.size());
    }
    return -1;
}

bool resetPeakMemory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    // False when the file cannot be opened or the write fails, as on systems without clear_refs;
    // the peak then keeps counting from process start.
    return static_cast<bool>(clear);
}

int columnKind(int column) {
    // The pattern repeats every 25 columns: remainders 0 to 16 are numeric, 17 to 20 nominal and
    // 21 to 24 date. For example, column 30 has remainder 5 and is numeric, and column 45 has
    // remainder 20 and is nominal.
    if (column % 25 >= 21)
        return 3;
    if (column % 25 >= 17)
        return 2;
    return 1;
}

std::string writeFlatDataset(const std::filesystem::path& path, int items, int dimensions) {
    // The fixed seed makes each run write the same rows, so timings across runs compare like with
    // like.
    std::mt19937 random(20240601);
    std::uniform_real_distribution<double> number(0.0, 1000.0);
    std::uniform_int_distribution<int> category(0, 19);
    std::uniform_int_distribution<int> year(2000, 2019), month(1, 12), day(1, 28);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::string text = std::to_string(dimensions) + " " + std::to_string(items) + " images\n";
    for (int c = 0; c < dimensions; ++c) {
        const char* marker = columnKind(c) == 2 ? "N: " : columnKind(c) == 3 ? "T: " : "";
        text += marker + std::string("dim") + std::to_string(c) + "\n";
    }
    for (int c = 0; c < dimensions; ++c) {
        const bool open = c % 2 == 1;
        if (columnKind(c) == 1)
            text += open ? "*\n" : "0 1000 10\n";
        else if (columnKind(c) == 2)
            text += open ? "*\n" : "cat0 (0) cat1 (1) cat2 (2) \n";
        else
            text += open ? "*\n" : "01/01/2000 12/31/2019 5\n";
    }
    // 64 bytes holds the longest cell written, such as " 999.99999" or " 12/28/2019".
    char cell[64];
    for (int i = 0; i < items; ++i) {
        text += "item" + std::to_string(i);
        for (int c = 0; c < dimensions; ++c) {
            if (columnKind(c) == 1)
                std::snprintf(cell, sizeof cell, " %.5f", number(random));
            else if (columnKind(c) == 2)
                std::snprintf(cell, sizeof cell, " cat%d", category(random));
            else
                std::snprintf(cell, sizeof cell, " %02d/%02d/%04d", month(random), day(random),
                              year(random));
            text += cell;
        }
        text += '\n';
        // Writes out and clears the buffer once it passes 1 MiB, so even a 100,000-item file is
        // never held whole in memory.
        if (text.size() > (1u << 20)) {
            std::fwrite(text.data(), 1, text.size(), file);
            text.clear();
        }
    }
    // Writes the last part, which is under 1 MiB and may be empty.
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return path.string();
}

std::vector<std::vector<float>> randomColumns(int count, int items) {
    // The fixed seed makes every call with the same sizes return the same columns.
    std::mt19937 random(1);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    std::vector<std::vector<float>> columns(static_cast<size_t>(count),
                                            std::vector<float>(static_cast<size_t>(items)));
    for (auto& column : columns)
        for (float& v : column)
            v = value(random);
    return columns;
}

} // namespace bench
