// The dataset description (.db): header, descriptions and range lines, then the table and
// distance file names.
#include "DatasetFuzz.h"
#include "FuzzInput.h"

#include "basic/OkcHeader.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(InputText(data, size));
    OkcHeader header;
    OwnedDimensions dimensions;
    if (ReadOkcHeader(in, header) && dimensions.set.read(in, header.dimensionCount))
        CheckDescriptionRoundTrip(dimensions.set);
    return 0;
}
