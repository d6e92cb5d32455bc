#pragma once

#include "basic/CooccurrenceSimilarity.h"
#include "basic/DimensionSet.h"
#include "basic/HistogramSimilarity.h"
#include "basic/ItemRecord.h"
#include "basic/NumberScanner.h"
#include "basic/SourceStamp.h"
#include "manager/DataManager.h"
#include "manager/DatasetObserver.h"
#include "support/TempFolder.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

inline std::string SampleDataset(const char* name) {
    return std::string(NURK_SOURCE_DIR) + "/data/" + name;
}

// Counts the data manager's notifications.
struct CountingObserver : DatasetObserver {
    void notifyDatasetReset() override { ++resets; }
    void notifyDimensionsChanged() override { ++dimensionChanges; }
    int resets = 0;
    int dimensionChanges = 0;
};

// Three items with names over a numeric, a nominal and a date dimension; their images lie
// in a folder written with backslashes.
inline const char* kNamedItems = "3 3 pictures\\cars\\\n"
                                 "length\n"
                                 "N: kind\n"
                                 "T: built\n"
                                 "0 10 5\n"
                                 "van (0) bus (1) \n"
                                 "01/01/2000 01/01/2010 5\n"
                                 "first.jpg 1 van 01/01/2001\n"
                                 "second.jpg 5 bus 06/01/2005\n"
                                 "third.jpg 9 van 01/01/2009\n";

// A flat file of two dimensions and a text cluster file for it: a root over two leaves.
inline const char* kTwinOfClusters = "2 2\nx\ny\n0 1 5\n0 1 5\n0.2 0.4\n0.6 0.8\n";
inline const char* kClusters = "3 2\n"
                               "0 -1 2 0.8 1.2 1.0 0.2 0.4 0.6 0.8\n"
                               "1 0 1 0.2 0.4 0.0 0 0 0 0\n"
                               "2 0 1 0.6 0.8 0.0 0 0 0 0\n";

// Writes the .cov distance file of the open dataset from its item rows, as the import does.
inline bool WriteDistanceFile(DataManager& manager, bool cooccurrence) {
    const int n = manager.dimensions()->count();
    std::unique_ptr<DimensionSimilarity> table;
    if (cooccurrence)
        table = std::make_unique<CooccurrenceSimilarity>();
    else
        table = std::make_unique<HistogramSimilarity>();
    table->init(n, 20);
    auto rows = manager.createItemIterator(manager.dimensions(), ValueColumns::One,
                                           ItemValues::Normalized, ItemDescriptions::Without);
    std::vector<double> values(static_cast<size_t>(n));
    while (auto* row = rows->next()) {
        for (int d = 0; d < n; ++d)
            values[static_cast<size_t>(d)] = row->value(0, 0, d);
        table->addRow(values);
    }
    return table->finish() && table->write(manager.basePath() + ".cov");
}

// Four dimensions with hand-made distances: 0 and 1 are close, 2 and 3 fairly close, and 3
// has the largest total distance.
inline const char* kFourDimensions = "4 3\na\nb\nc\nd\n0 1 5\n0 1 5\n0 1 5\n0 1 5\n"
                                     "0.9 0.9 0.1 0.1\n0.8 0.2 0.7 0.6\n0.1 0.1 0.9 0.2\n";
inline const char* kFourDistances = "4 1\n"
                                    "0 0.2 0.9 0.95 \n"
                                    "0 0.8 0.9 \n"
                                    "0 0.3 \n"
                                    "0 \n";

// A side file's text without the record of what it was made from.
inline std::string WithoutRecord(std::string text) {
    TakeSourceRecord(text);
    return text;
}

// The numbers of every line of a text.
inline std::vector<std::vector<double>> Lines(const std::string& text) {
    std::vector<std::vector<double>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        NumberScanner numbers(line);
        lines.emplace_back();
        double value = 0.0;
        while (numbers.readDouble(value))
            lines.back().push_back(value);
    }
    return lines;
}

// A data manager that reports to a counting observer, with a scratch folder.
struct ManagerFixture {
    ManagerFixture() { manager.setModeManager(&observer); }

    // Writes `content` as `name` in the scratch folder and returns its path.
    std::string file(const std::string& name, const std::string& content) const {
        folder.write(name, content);
        return folder.path(name);
    }
    std::string copyOf(const std::string& source, const std::string& name) const {
        std::filesystem::copy_file(source, folder.path(name));
        return folder.path(name);
    }

    // Opens a copy of a sample dataset in the scratch folder, where its side files go.
    bool openCopy(const char* sample) {
        return manager.openDataset(copyOf(SampleDataset(sample), sample));
    }
    // Opens the four-dimension dataset with its distance file, made after it.
    bool openFour() {
        const std::string path = file("four.okc", kFourDimensions);
        file("four.cov", kFourDistances);
        return manager.openDataset(path);
    }
    bool hasFile(const std::string& name) const { return folder.has(name); }

    TempFolder folder;
    CountingObserver observer;
    DataManager manager;
};
