#pragma once

// The importer and the database data source, checked against every database that the
// connection layer is tested with (each backend file instantiates DatasetTest).

#include "DatabaseSuite.h"

#include "basic/DataSourceBase.h"
#include "basic/DimensionSet.h"
#include "basic/OkcHeader.h"

#include <memory>
#include <string>

// A dataset opened the way the data manager opens one: the header line and the dimension
// descriptions read from the file, then the rest handed to the source's load().
struct OpenedDataset {
    std::string path; // of the flat file
    OkcHeader header;
    DimensionSet dimensions;
    std::unique_ptr<DataSourceBase> source;
    bool loaded = false;

    ~OpenedDataset() {
        source.reset();
        dimensions.deleteDimensions();
    }
};

class DatasetTest : public DatabaseTest {
protected:
    void TearDown() override;

    // A copy of data/<sample> (or the given content) in the test's folder, under a base name
    // unique to the run, so that tests on one server never share a table; the table is
    // dropped after the test.
    std::string copySample(const std::string& sample);
    std::string writeDataFile(const std::string& content);
    // Imports with the standard error stream captured into lastReport_ and the reasons
    // reported into lastReasons_; the table made is dropped after the test.
    bool import(const std::string& path, bool cooccurrence = true);

    // The flat file read into memory, and its .db description opened on db_.
    std::unique_ptr<OpenedDataset> openFile(const std::string& path);
    std::unique_ptr<OpenedDataset> openDescription(const std::string& path);
    // Imports the file and opens its description; loaded is false when either failed.
    std::unique_ptr<OpenedDataset> importAndOpen(const std::string& path);

    bool tableExists(const std::string& table);

    std::string lastReport_;
    std::string lastReasons_;
    bool lastTooWide_ = false;

private:
    std::string newDataPath(const std::string& suffix);
    std::vector<std::string> datasetTables_;
};

std::string ReadWholeFile(const std::string& path);
// The table that the .db description of a flat file names.
std::string DescribedTable(const std::string& flatPath);
bool FileExists(const std::string& path);
