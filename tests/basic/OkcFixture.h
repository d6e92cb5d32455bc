#pragma once

#include "basic/DimensionSet.h"
#include "basic/FileDataSource.h"
#include "basic/OkcHeader.h"

#include <sstream>
#include <string>

// A flat dataset read from text the way the data manager opens one: header, dimension
// descriptions, then the items. Owns the dimensions it read.
struct OkcDataset {
    explicit OkcDataset(const std::string& text) : in(text) {
        headerRead = ReadOkcHeader(in, header);
        dimensionsRead = headerRead && dims.read(in, header.dimensionCount);
        loaded = dimensionsRead && source.load(in, &dims, header.itemCount, header.hasNames);
    }
    ~OkcDataset() { dims.deleteDimensions(); }

    const ItemCell* row(int i) const { return source.table()->row(i); }
    double normalized(int row, int dimension) {
        return dims.at(dimension)->normalizeRowValue(this->row(row));
    }

    std::istringstream in;
    OkcHeader header;
    DimensionSet dims;
    FileDataSource source;
    bool headerRead = false;
    bool dimensionsRead = false;
    bool loaded = false;
};
