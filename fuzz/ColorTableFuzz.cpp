// The colour table file.
#include "FuzzInput.h"

#include "display/ColorTableFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Only the path reaches the reader, and its result is discarded.
    readColorTable(WriteInputFile(data, size, "clr"));
    return 0;
}
