/*
 * Totals word-frequency logs into two maps keyed by term, one for counts and one for first-seen
 * types, and writes the largest counts as the total log. readFreqLog runs once per log before
 * writeTotal, which ranks whatever the maps hold. A table starts empty, so a total covers only the
 * logs read into that table. The output paths are derived from the output folder.
 */
#include "captions/TermFrequencyTable.h"

#include "basic/NumberText.h"
#include "basic/ReplacingFile.h"
#include "captions/CaptionFiles.h"
#include "captions/FrequencyEntry.h"

#include <algorithm>
#include <filesystem>

namespace {

// Types that the frequency logs carry but that are no terms of the total.
bool IsIgnoredType(int type) {
    return type == 0 || type == 6;
}

} // namespace

TermFrequencyTable::TermFrequencyTable(std::string outputFolder)
    : outputFolder_(std::move(outputFolder)) {
    types_.reserve(100);
    counts_.reserve(100);
}

bool TermFrequencyTable::readFreqLog(const std::string& path, std::string& error) {
    std::vector<std::string> lines;
    if (!ReadTextLines(path, lines, error))
        return false;
    // Entries are gathered first and merged only after every line has parsed, so a malformed line
    // leaves both maps untouched.
    std::vector<FrequencyEntry> entries;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (IsBlankLine(lines[i]))
            continue;
        FrequencyEntry entry;
        if (!ParseFrequencyEntry(lines[i], entry)) {
            // i is 0-based, so the reported line number is i + 1.
            error = path + ", line " + FormatInt(static_cast<long long>(i) + 1) +
                    ": not \"type count term\": " + lines[i];
            return false;
        }
        if (!IsIgnoredType(entry.type))
            entries.push_back(std::move(entry));
    }
    for (FrequencyEntry& entry : entries) {
        // The term is read here before it is moved on the next line. try_emplace keeps the first
        // type seen while the counts add up: counts 4 and then 6 for one term give 10.
        types_.try_emplace(entry.term, entry.type);
        counts_[std::move(entry.term)] += entry.count;
    }
    return true;
}

bool TermFrequencyTable::writeTotal(std::string& error) const {
    // Pointers to the map's keys stay valid because neither map changes while the total is
    // written.
    std::vector<std::pair<const std::string*, int64_t>> ranked;
    ranked.reserve(counts_.size());
    for (const auto& [term, count] : counts_)
        ranked.emplace_back(&term, count);
    const size_t n = std::min(ranked.size(), static_cast<size_t>(kMaxTotalEntries));
    // The terms kept and their order must not depend on the map's order.
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(n), ranked.end(),
                      [](const auto& a, const auto& b) {
                          // Higher counts come first, and equal counts are ordered by term. Counts
                          // a 5, b 7, c 5 are written as b, a, c.
                          return a.second != b.second ? a.second > b.second : *a.first < *b.first;
                      });
    std::string content = FormatInt(static_cast<long long>(n)) + "\n";
    for (size_t i = 0; i < n; ++i) {
        const std::string& term = *ranked[i].first;
        // at() always finds the term, because readFreqLog inserts every kept term into both maps.
        content += FormatFrequencyEntry({types_.at(term), ranked[i].second, term});
        content += '\n';
    }
    if (WriteFileReplacing(totalLogPath(), content))
        return true;
    error = "Cannot write " + totalLogPath();
    return false;
}

std::string TermFrequencyTable::totalLogPath() const {
    return JoinPath(outputFolder_, kTotalLogName);
}

bool TermFrequencyTable::hasTotalLog() const {
    std::error_code error; // a log that cannot be looked at is there; reading it says why not
    return std::filesystem::exists(totalLogPath(), error) || error;
}

std::string TermFrequencyTable::noTotalLogError() const {
    return "There is no total frequency log " + totalLogPath() +
           " yet: open the frequency logs first (File > Open freq file), whose terms become the "
           "dataset's dimensions.";
}

std::string TermFrequencyTable::datasetPath(const std::string& folder) const {
    const std::string name = FolderName(folder);
    // For example, "/data/Multichannel/" gives "Multichannel.okc" inside the output folder.
    return name.empty() ? "" : JoinPath(outputFolder_, name + ".okc");
}

int64_t TermFrequencyTable::countOf(const std::string& term) const {
    const auto found = counts_.find(term);
    return found == counts_.end() ? 0 : found->second;
}

int TermFrequencyTable::typeOf(const std::string& term) const {
    const auto found = types_.find(term);
    return found == types_.end() ? -1 : found->second;
}
