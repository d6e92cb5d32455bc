#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// What building a caption dataset came to.
struct CaptionDatasetResult {
    bool written = false;
    std::string error; // why nothing was written
    std::string datasetPath;
    int itemCount = 0;
    // Caption files left out because their names hold no recording date.
    std::vector<std::string> undatedNames;
};

// The aggregated counts of the word-frequency logs read for one command, and the two outputs
// that it writes into the caption output folder: the total frequency log "totalFreq.log" and
// the caption datasets (.okc), one item per caption file with its video name, its recording
// date and one 0/1 dimension per term of the total log.
//
// Every output is written whole under a temporary name and then renamed over the old file,
// so a failure never leaves a half-written file.
class TermFrequencyTable {
public:
    static constexpr int kMaxTotalEntries = 10000;
    static constexpr const char* kTotalLogName = "totalFreq.log";
    static constexpr const char* kDateDimensionName = "DataTime";

    explicit TermFrequencyTable(std::string outputFolder);

    // Adds the entries of one log: its first line is skipped, then every line holds
    // "type count term"; entries of types 0 and 6 are ignored and blank lines skipped. A term
    // seen before adds its count and keeps its first type. False, with a reason, when the
    // file cannot be read or holds a malformed line; the table then takes none of its entries.
    bool readFreqLog(const std::string& path, std::string& error);
    // Writes the total log: the entry count (at most kMaxTotalEntries), then the terms with
    // the largest counts, largest first; equal counts in the order of their terms' bytes.
    bool writeTotal(std::string& error) const;

    // Writes the dataset of the caption files (names in the folder) from the total log as it
    // is now: the file named after the folder plus ".okc" in the output folder. Nothing is
    // written when the total log or a caption file cannot be read; without a total log the
    // error says to open the frequency logs first.
    CaptionDatasetResult buildCaptionDataset(const std::string& folder,
                                             const std::vector<std::string>& names) const;
    // flags[i] := 1 when lowerTerms[i] (lower-case) occurs in the caption, compared without
    // regard to case and to word boundaries, else 0. False, with a reason, when the caption
    // cannot be read.
    static bool findTermsInCaption(const std::string& captionPath,
                                   const std::vector<std::string>& lowerTerms,
                                   std::vector<char>& flags, std::string& error);

    // A caption file is named by its video's recording time: the year in characters 0 to 3,
    // the month from position 5, the day from position 8, the hour from 13 and the minute
    // from 16, each a decimal number that ends at its first non-digit (for example
    // "2006-01-15_ch18-30.cc").
    //
    // The recording date as "%m/%d/%Y", the date form that the dataset model reads back;
    // empty when the name holds no valid year (1 to 9999), month and day. The date form has
    // no time of day, so the hour and minute do not enter it.
    static std::string dateFromCaptionName(const std::string& name);
    // The video's file name: the caption file's name up to its first "." (the whole name
    // when it has none), followed by ".mpg".
    static std::string videoNameFromCaptionName(const std::string& name);

    std::string totalLogPath() const;
    // Whether the total frequency log has been written: the caption datasets need it.
    bool hasTotalLog() const;
    // What to do while it has not: open the frequency logs first.
    std::string noTotalLogError() const;
    // The dataset of a folder of caption files; empty when the folder path names no folder.
    std::string datasetPath(const std::string& folder) const;
    const std::string& outputFolder() const { return outputFolder_; }

    int termCount() const { return static_cast<int>(counts_.size()); }
    // 0 for a term not in the table.
    int64_t countOf(const std::string& term) const;
    // -1 for a term not in the table.
    int typeOf(const std::string& term) const;

private:
    std::string outputFolder_;
    std::unordered_map<std::string, int> types_;
    std::unordered_map<std::string, int64_t> counts_;
};
