#pragma once

#include <string>
#include <vector>

class DisplayData;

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
        // Where the layout placed it, valid while placedAt holds the layout's revision.
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float halfWidth = 0.0f, halfHeight = 0.0f;
    };

    // True when the kept rows are those the data manager would give now.
    bool holds(const DisplayData& data) const;
    // Reads every row again. A reading that finds no item (a failed query) is not kept.
    void read(DisplayData& data);
    void clear();

    // True when every row's place was taken from the layout at this placement revision.
    bool placedAt(unsigned layoutRevision) const {
        return placed_ && placedRevision_ == layoutRevision;
    }
    void setPlacedAt(unsigned layoutRevision) {
        placed_ = true;
        placedRevision_ = layoutRevision;
    }

    std::vector<Row>& rows() { return rows_; }

private:
    struct Key {
        const DisplayData* data = nullptr;
        unsigned datasetRevision = 0;
        unsigned settingsRevision = 0;
        bool operator==(const Key& other) const;
    };
    static Key keyOf(const DisplayData& data);

    bool valid_ = false;
    bool placed_ = false;
    unsigned placedRevision_ = 0;
    Key key_;
    std::vector<Row> rows_;
};
