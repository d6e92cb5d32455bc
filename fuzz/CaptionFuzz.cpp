// The caption tool's caption files (.cc), searched for terms.
#include "FuzzInput.h"

#include "captions/TermFrequencyTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> terms = {"white house", "the", "a", "\xC3\xA9t\xC3\xA9"};
    std::vector<char> flags;
    std::string error;
    TermFrequencyTable::findTermsInCaption(WriteInputFile(data, size, "cc"), terms, flags, error);
    return 0;
}
