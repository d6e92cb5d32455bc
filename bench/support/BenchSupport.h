#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// Helpers of the benchmark programs: clocks, memory figures and a generated flat dataset.
namespace bench {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start);

// A field of /proc/self/status in kB; -1 when it is missing.
long statusKb(const char* field);

// Lets VmHWM measure from here on (Linux: writing 5 to clear_refs resets the peak).
bool resetPeakMemory();

// The kind of a generated column: 1 numeric, 2 nominal, 3 date, in a repeating pattern.
int columnKind(int column);

// Writes a flat dataset of `items` named items over `dimensions` columns of the kinds above;
// every second column of a kind leaves its range open ("*"). Returns the path.
std::string writeFlatDataset(const std::filesystem::path& path, int items, int dimensions);

// `count` columns of `items` values drawn uniformly from [0, 1), the same in every run.
std::vector<std::vector<float>> randomColumns(int count, int items);

} // namespace bench
