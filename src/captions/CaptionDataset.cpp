// The caption dataset: one item per dated caption file, named by its video, with its
// recording date and one 0/1 dimension per term of the total frequency log.
#include "captions/CaptionFiles.h"
#include "captions/FrequencyEntry.h"
#include "captions/TermFrequencyTable.h"

#include "basic/DateDimension.h"
#include "basic/DimensionSet.h"
#include "basic/NumberText.h"
#include "basic/NumericDimension.h"
#include "basic/ReplacingFile.h"
#include "basic/TextTokens.h"

#include <charconv>
#include <locale>
#include <memory>
#include <sstream>
#include <unordered_set>

namespace {

// A text as one whitespace-delimited token of the dataset file.
std::string AsToken(std::string text) {
    for (char& c : text) {
        if (IsBlankSeparator(c))
            c = '_';
    }
    return text;
}

// A term as a dimension name that reads back as the same one dimension: blanks become "_",
// and so do the characters that the description reader would take for a kind marker ("N:",
// "T:", "B:") or for the start of a unit ("(", whose text the name drops).
std::string DimensionNameOfTerm(const std::string& term) {
    std::string name = AsToken(term);
    for (size_t i = 0; i < name.size(); ++i) {
        const bool marker = name[i] == ':' && i > 0 &&
                            (name[i - 1] == 'N' || name[i - 1] == 'T' || name[i - 1] == 'B');
        if (marker || name[i] == '(')
            name[i] = '_';
    }
    return name;
}

// The name, or when it is taken already the first of name_2, name_3, ... that is free; the
// name returned is marked taken.
std::string UniqueName(const std::string& name, std::unordered_set<std::string>& taken) {
    std::string unique = name;
    for (int suffix = 2; !taken.insert(unique).second; ++suffix)
        unique = name + "_" + FormatInt(suffix);
    return unique;
}

// The dimensions of the dataset, owned for the time of one write. Terms that differ only in
// what their names replace ("white house", "white_house") still get names of their own, so
// that a lookup by name finds each.
struct CaptionDimensions {
    explicit CaptionDimensions(const std::vector<std::string>& terms) {
        std::unordered_set<std::string> taken;
        auto date = std::make_unique<DateDimension>();
        date->setName(UniqueName(TermFrequencyTable::kDateDimensionName, taken));
        add(std::move(date));
        for (const std::string& term : terms) {
            auto presence = std::make_unique<NumericDimension>();
            presence->setName(UniqueName(DimensionNameOfTerm(term), taken));
            presence->setMin("0");
            presence->setMax("1");
            presence->setBinCount(2);
            add(std::move(presence));
        }
    }
    ~CaptionDimensions() { set.deleteDimensions(); }
    CaptionDimensions(const CaptionDimensions&) = delete;
    CaptionDimensions& operator=(const CaptionDimensions&) = delete;

    void add(std::unique_ptr<Dimension> dimension) {
        dimension->setId(set.count());
        set.add(dimension.release());
    }

    DimensionSet set;
};

// The terms of the total log, in its order; false, with a reason, when it cannot be read or
// does not hold the entries that its first line counts.
bool ReadTotalTerms(const std::string& path, std::vector<std::string>& terms, std::string& error) {
    std::vector<std::string> lines;
    if (!ReadTextLines(path, lines, error))
        return false;
    int count = -1;
    if (!lines.empty()) {
        const std::string& first = lines.front();
        const size_t begin = first.find_first_not_of(" \t");
        const size_t end = first.find_last_not_of(" \t") + 1;
        const char* last = first.data() + end;
        if (begin != std::string::npos &&
            std::from_chars(first.data() + begin, last, count).ptr != last)
            count = -1;
    }
    if (count < 0) {
        error = path + ", line 1: not an entry count";
        return false;
    }
    terms.clear();
    for (int i = 1; i <= count; ++i) {
        FrequencyEntry entry;
        if (static_cast<size_t>(i) >= lines.size()) {
            error = path + " ends after " + FormatInt(i - 1) + " of its " + FormatInt(count) +
                    " entries";
            return false;
        }
        if (!ParseFrequencyEntry(lines[i], entry)) {
            error = path + ", line " + FormatInt(i + 1) + ": not \"type count term\": " + lines[i];
            return false;
        }
        terms.push_back(std::move(entry.term));
    }
    return true;
}

} // namespace

CaptionDatasetResult
TermFrequencyTable::buildCaptionDataset(const std::string& folder,
                                        const std::vector<std::string>& names) const {
    CaptionDatasetResult result;
    result.datasetPath = datasetPath(folder);
    if (result.datasetPath.empty()) {
        result.error = "No folder name to name the dataset after: " + folder;
        return result;
    }
    std::vector<std::string> terms;
    if (!hasTotalLog()) {
        result.error = noTotalLogError();
        return result;
    }
    if (!ReadTotalTerms(totalLogPath(), terms, result.error))
        return result;

    std::vector<std::string> lowerTerms;
    lowerTerms.reserve(terms.size());
    for (const std::string& term : terms)
        lowerTerms.push_back(LowerAscii(term));
    std::string items;
    std::vector<char> flags;
    for (const std::string& name : names) {
        const std::string date = dateFromCaptionName(name);
        if (date.empty()) {
            result.undatedNames.push_back(name);
            continue;
        }
        if (!findTermsInCaption(JoinPath(folder, name), lowerTerms, flags, result.error))
            return result;
        items += AsToken(videoNameFromCaptionName(name)) + " " + date + " ";
        for (char flag : flags)
            items += flag ? "1 " : "0 ";
        items += '\n';
        ++result.itemCount;
    }

    std::ostringstream content;
    content.imbue(std::locale::classic());
    content << FormatInt(static_cast<long long>(terms.size()) + 1) << ' '
            << FormatInt(result.itemCount) << " VideoName\n";
    const CaptionDimensions dimensions(terms);
    dimensions.set.write(content);
    content << items;
    if (!WriteFileReplacing(result.datasetPath, content.str())) {
        result.error = "Cannot write " + result.datasetPath;
        return result;
    }
    result.written = true;
    return result;
}

bool TermFrequencyTable::findTermsInCaption(const std::string& captionPath,
                                            const std::vector<std::string>& lowerTerms,
                                            std::vector<char>& flags, std::string& error) {
    std::string caption;
    if (!ReadWholeFile(captionPath, caption, error))
        return false;
    // Lines are searched as one text: no term holds a line end, so none can match across two.
    caption = LowerAscii(caption);
    flags.assign(lowerTerms.size(), 0);
    for (size_t i = 0; i < lowerTerms.size(); ++i)
        flags[i] = caption.find(lowerTerms[i]) != std::string::npos;
    return true;
}
