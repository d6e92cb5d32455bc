#pragma once

#include "basic/DimensionSet.h"
#include "basic/FileDataSource.h"
#include "basic/OkcHeader.h"
#include "support/TempFolder.h"

#include <fstream>
#include <string>

// A dataset file opened the way the data manager opens a flat file: header, dimension
// descriptions, then the items. Owns the dimensions it read.
struct OpenedDataset {
    explicit OpenedDataset(const std::string& path) : in(path) {
        opened = ReadOkcHeader(in, header) && dims.read(in, header.dimensionCount) &&
                 source.load(in, &dims, header.itemCount, header.hasNames);
    }
    ~OpenedDataset() { dims.deleteDimensions(); }

    double value(int item, int dimension) {
        return dims.at(dimension)->normalizeRowValue(source.table()->row(item));
    }

    std::ifstream in;
    OkcHeader header;
    DimensionSet dims;
    FileDataSource source;
    bool opened = false;
};
