#pragma once

#include "basic/Point2d.h"

#include <string>
#include <utility>
#include <vector>

// The texts of the layout side files next to a dataset, named by its base path (SideFilePlace
// reads and writes them): numbers in the "C" locale, written with six significant digits and
// read strictly. A reader gives false, with its outputs untouched, for a text that is
// malformed or cut short.

// .pos: a line "x y" per dimension in index order, then the sort dimension (-1 or a dimension
// index), with no line end after it; a file of another dimension count is malformed.
bool ReadPositions(const std::string& text, int dimensionCount, std::vector<Point2d>& points,
                   int& sortDimension);
std::string PositionsText(const std::vector<Point2d>& points, int sortDimension);

// .tre: "leaves W", then a line "dimension x y" per leaf with its cell in a grid of W columns.
// Each dimension gets the centre of its cell, both coordinates divided by W. A dimension that
// the dataset lacks or that the file lists twice, or a cell outside the W x W grid makes the
// file malformed.
bool ReadTreeCells(const std::string& text, int dimensionCount,
                   std::vector<std::pair<int, Point2d>>& centres);

// .ios: the item count N on the first line, then a line "x y" per item in index order. A file
// of another item count than the dataset's is malformed.
bool ReadItemPositions(const std::string& text, int itemCount, std::vector<Point2d>& points);
std::string ItemPositionsText(const std::vector<Point2d>& points);

// .iov, read from its file, which holds N x N numbers: line j holds the distances of item j to
// every item, each followed by a blank. Reads the `count` numbers of line `row`; false when the
// file has no such line, or the line holds another number of them or one that is not a finite
// number.
bool ReadDistanceRow(const std::string& path, int row, int count, std::vector<float>& distances);
