#pragma once

#include "layout/TempFolder.h"
#include "manager/DataManager.h"
#include "manager/DatasetObserver.h"

#include <filesystem>
#include <string>

inline std::string SampleDataset(const char* name) {
    return std::string(NURK_SOURCE_DIR) + "/data/" + name;
}

// Counts the data manager's notifications.
struct CountingObserver : DatasetObserver {
    void notifyDatasetReset() override { ++resets; }
    void notifyDimensionsChanged() override { ++dimensionChanges; }
    void resetLayouts() override { ++layoutResets; }
    int resets = 0;
    int dimensionChanges = 0;
    int layoutResets = 0;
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

    TempFolder folder;
    CountingObserver observer;
    DataManager manager;
};
