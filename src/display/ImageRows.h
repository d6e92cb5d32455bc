#pragma once

#include <vector>

class DisplayData;

// The items that the image display draws, with what it needs of each: the id, whether its image
// is known to be unreadable, and its place. Row i is item i of the data manager's item names
// (the items of the current sample), whose name it takes from there; the rows are kept while
// those names are, so that a repaint reads no item.
class ImageRows {
public:
    struct Row {
        int id;
        // Set once its image failed to read; kept as long as the rows are.
        bool missing = false;
        // Where the layout placed it, valid while placedAt holds the layout's revision.
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float halfWidth = 0.0f, halfHeight = 0.0f;
    };

    // True when the kept rows are those of the data manager's item names, which it reads again
    // first when the sample changed.
    bool holds(DisplayData& data) const;
    // Takes every row from the item names again.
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

    // The user cancelled the reading of the images: the rows whose thumbnail is not made yet
    // stay without one until the rows are read again or the layouts are reset.
    bool thumbnailsStopped() const { return thumbnailsStopped_; }
    void setThumbnailsStopped(bool stopped) { thumbnailsStopped_ = stopped; }

private:
    bool valid_ = false;
    bool thumbnailsStopped_ = false;
    bool placed_ = false;
    unsigned placedRevision_ = 0;
    const DisplayData* data_ = nullptr;
    unsigned namesRevision_ = 0;
    std::vector<Row> rows_;
};
