// The dimension distance file (.cov).
#include "FuzzInput.h"

#include "layout/DistanceMatrixFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DistanceMatrixFile matrix(WriteInputFile(data, size, "cov"));
    return 0;
}
