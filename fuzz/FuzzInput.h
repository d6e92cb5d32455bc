#pragma once

#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

// The readers write every failure reason to the standard error stream as well: that would
// flood the fuzzer's output and slow it. The sanitizers' reports do not go through it.
inline const bool kReasonsSilenced = (std::cerr.rdbuf(nullptr), true);

// Each target defines the libFuzzer entry point; the replay program and libFuzzer both call it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// The input as text.
inline std::string InputText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Writes the input to a file of this process's own (the readers that take a path read it) and
// returns its path; the name ends in the extension given.
std::string WriteInputFile(const uint8_t* data, size_t size, const std::string& extension);
// The same under the file name given.
std::string WriteNamedInputFile(const uint8_t* data, size_t size, const std::string& name);

// A folder of this process's own, for readers and writers that work in a folder.
const std::string& ProcessFolder();
