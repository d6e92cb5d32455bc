// The item cluster file (.cg), binary or text. The dataset gets as many dimensions as the
// file says it has, so that the nodes are read.
#include "DatasetFuzz.h"
#include "FuzzInput.h"

#include "basic/ClusterHierarchy.h"
#include "basic/NumberText.h"
#include "basic/NumericDimension.h"
#include "basic/TextTokens.h"

#include <cstring>

namespace {

// Takes the count from bytes 8 to 11, as a host-order 32-bit integer, when the four leading bytes
// match the binary marker. Otherwise it takes the second blank-separated token of the first 64
// bytes, and 1 when there is none.
int announcedDimensions(const uint8_t* data, size_t size) {
    if (size >= 12 && data[0] == 0xCF && data[1] == 0xCE && data[2] == 0xCF && data[3] == 0xCE) {
        int32_t count;
        std::memcpy(&count, data + 8, 4);
        return count;
    }
    const std::string text = InputText(data, std::min<size_t>(size, 64));
    const auto tokens = SplitTokens(text, kBlankSeparators);
    return tokens.size() > 1 ? ParseLeadingInt(tokens[1]) : 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int n = announcedDimensions(data, size);
    // Negative or oversized claims fall back to one dimension, which bounds the loop below.
    if (n < 1 || n > 64)
        n = 1;
    OwnedDimensions dimensions;
    for (int i = 0; i < n; ++i) {
        // Every dimension spans 0 to 10 with its index as id, and OwnedDimensions deletes them.
        auto* dimension = new NumericDimension();
        dimension->setId(i);
        dimension->setMin("0");
        dimension->setMax("10");
        dimensions.set.add(dimension);
    }
    ClusterHierarchy hierarchy;
    if (hierarchy.load(WriteInputFile(data, size, "cg"), &dimensions.set)) {
        hierarchy.markCut(0.5, 1);
        hierarchy.leafList();
        // Only after a successful load, walks the node iterator once for each value of its last
        // flag.
        for (bool second : {false, true}) {
            auto nodes = hierarchy.createIterator(&dimensions.set, true, true, second);
            while (!nodes->isDone())
                nodes->next();
        }
    }
    return 0;
}
