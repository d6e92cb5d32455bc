#pragma once

#include "basic/Point2d.h"

#include <string>
#include <utility>
#include <vector>

// The layout side files next to a dataset, named by its base path: numbers in the "C" locale,
// written with six significant digits and read strictly. A reader gives false, with its
// outputs untouched, for a file that is missing, malformed or cut short; writers make the
// whole file or leave the path as it was.

// .pos: a line "x y" per dimension in index order, then the sort dimension (-1 or a dimension
// index), with no line end after it; a file of another dimension count is malformed.
bool ReadPositionFile(const std::string& path, int dimensionCount, std::vector<Point2d>& points,
                      int& sortDimension);
bool WritePositionFile(const std::string& path, const std::vector<Point2d>& points,
                       int sortDimension);

// .tre: "leaves W", then a line "dimension x y" per leaf with its cell in a grid of W columns.
// Each dimension gets the centre of its cell, both coordinates divided by W. A dimension that
// the dataset lacks or that the file lists twice, or a cell outside the W x W grid makes the
// file malformed.
bool ReadTreeFile(const std::string& path, int dimensionCount,
                  std::vector<std::pair<int, Point2d>>& centres);

// .ios: the item count N on the first line, then a line "x y" per item in index order. A file
// of another item count than the dataset's is malformed.
bool ReadItemPositionFile(const std::string& path, int itemCount, std::vector<Point2d>& points);
bool WriteItemPositionFile(const std::string& path, const std::vector<Point2d>& points);

// .iov: line j holds the distances of item j to every item, each followed by a blank. Reads
// the `count` numbers of line `row`; false when the file has no such line, or the line holds
// another number of them or one that is not a finite number.
bool ReadDistanceRow(const std::string& path, int row, int count, std::vector<float>& distances);
