#pragma once

#include <string>
#include <vector>

class DataManager;

// The items that the image display draws, with what it needs of each: the id, the name, and
// whether its image is known to be unreadable. Read once from the data manager's item names
// (the items of the current sample, in the query's order) and kept while the dataset and the
// query settings (sampling window, sample, sort) stay as they were, so that a repaint reads
// no item.
class ImageRows {
public:
    struct Row {
        int id;
        std::string name;
        // Set once its image failed to read; kept as long as the rows are.
        bool missing = false;
    };

    // True when the kept rows are those the data manager would give now.
    bool holds(const DataManager& data) const;
    // Reads every row again. A reading that finds no item (a failed query) is not kept.
    void read(DataManager& data);
    void clear();

    std::vector<Row>& rows() { return rows_; }

private:
    struct Key {
        const DataManager* data = nullptr;
        unsigned datasetRevision = 0;
        unsigned settingsRevision = 0;
        bool operator==(const Key& other) const;
    };
    static Key keyOf(const DataManager& data);

    bool valid_ = false;
    Key key_;
    std::vector<Row> rows_;
};
