// The caption tool's word-frequency logs, and the total log: read as a log, and read as the
// total log from which a caption dataset is made. The dataset must open again with one
// dimension per term, each under a name of its own.
#include "DatasetFuzz.h"
#include "FuzzInput.h"

#include "basic/Dimension.h"
#include "basic/FileDataSource.h"
#include "basic/OkcHeader.h"
#include "captions/TermFrequencyTable.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_set>

namespace {

const char* const kCaptionName = "2006-01-15_ch18-30.cc";

const std::string& captionFolder() {
    static const std::string folder = [] {
        const std::string path = ProcessFolder() + "/captions";
        std::filesystem::create_directories(path);
        std::ofstream(path + "/" + kCaptionName) << "the white house said\n";
        return path;
    }();
    return folder;
}

void checkDataset(const std::string& path, int itemCount) {
    std::ifstream in(path, std::ios::binary);
    OkcHeader header;
    OwnedDimensions dimensions;
    if (!ReadOkcHeader(in, header) || !dimensions.set.read(in, header.dimensionCount))
        std::abort();
    FileDataSource source;
    if (header.itemCount != itemCount ||
        !source.load(in, &dimensions.set, header.itemCount, header.hasNames))
        std::abort();
    std::unordered_set<std::string> names;
    for (int i = 0; i < dimensions.set.count(); ++i)
        if (!names.insert(dimensions.set.at(i)->name()).second)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TermFrequencyTable table(ProcessFolder());
    std::string error;
    if (table.readFreqLog(WriteInputFile(data, size, "freq.log"), error))
        table.writeTotal(error);

    WriteNamedInputFile(data, size, TermFrequencyTable::kTotalLogName);
    const CaptionDatasetResult result = table.buildCaptionDataset(captionFolder(), {kCaptionName});
    if (result.written)
        checkDataset(result.datasetPath, result.itemCount);
    return 0;
}
