/*
 * Parses and writes the layout side files with NumberScanner, FormatNumber and FormatInt. Each
 * reader parses into a local vector and moves it into its output only once the whole text has
 * passed, so a failure anywhere leaves the outputs as they were. Points must be finite, and the
 * position files must end right after their last number.
 */
#include "manager/SideFiles.h"

#include "basic/NumberScanner.h"
#include "basic/NumberText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

namespace {

// An infinite or NaN coordinate fails the point even when it reads as a number.
bool ReadPoint(NumberScanner& in, Point2d& point) {
    return in.readDouble(point.x) && in.readDouble(point.y) && std::isfinite(point.x) &&
           std::isfinite(point.y);
}

// Appends to `points`, so a failure leaves what was read so far; callers pass a fresh vector.
bool ReadPoints(NumberScanner& in, std::size_t count, std::vector<Point2d>& points) {
    for (std::size_t i = 0; i < count; ++i) {
        Point2d point;
        if (!ReadPoint(in, point))
            return false;
        points.push_back(point);
    }
    return true;
}

void AppendPoints(std::string& text, const std::vector<Point2d>& points) {
    for (const Point2d& point : points)
        text += FormatNumber(point.x) + " " + FormatNumber(point.y) + "\n";
}

} // namespace

// Example for two dimensions: "0.1 0.2\n0.5 0.5\n-1" gives both points and sort dimension -1; a
// text with a third point fails.
bool ReadPositions(const std::string& text, int dimensionCount, std::vector<Point2d>& points,
                   int& sortDimension) {
    if (dimensionCount < 1)
        return false;
    NumberScanner in(text);
    std::vector<Point2d> read;
    int sort = 0;
    if (!ReadPoints(in, static_cast<std::size_t>(dimensionCount), read) || !in.readInt(sort) ||
        sort < -1 || sort >= dimensionCount || !in.atEnd())
        return false;
    points = std::move(read);
    sortDimension = sort;
    return true;
}

std::string PositionsText(const std::vector<Point2d>& points, int sortDimension) {
    std::string text;
    AppendPoints(text, points);
    return text + FormatInt(sortDimension);
}

// Unlike the position readers this one does not check atEnd, so text after the last leaf is
// ignored; zero leaves give no centres. Example: width 4 gives cells of 0.25, so cell (1, 2) is
// centred at (0.375, 0.625).
bool ReadTreeCells(const std::string& text, int dimensionCount,
                   std::vector<std::pair<int, Point2d>>& centres) {
    NumberScanner in(text);
    int leaves = 0, width = 0;
    if (!in.readInt(leaves) || !in.readInt(width) || leaves < 0 || width < 1)
        return false;
    // Single precision, as the grid layouts place their cells.
    const float cell = 1.0f / static_cast<float>(width);
    const float half = cell / 2.0f;
    std::vector<std::pair<int, Point2d>> read;
    // Sized by the dataset so that a dimension listed twice is caught; a negative count leaves it
    // empty and every leaf fails the range check.
    std::vector<bool> placed(static_cast<std::size_t>(std::max(dimensionCount, 0)), false);
    for (int i = 0; i < leaves; ++i) {
        int dimension = 0, x = 0, y = 0;
        if (!in.readInt(dimension) || !in.readInt(x) || !in.readInt(y) || dimension < 0 ||
            dimension >= dimensionCount || placed[static_cast<std::size_t>(dimension)] || x < 0 ||
            x >= width || y < 0 || y >= width)
            return false;
        placed[static_cast<std::size_t>(dimension)] = true;
        read.emplace_back(dimension, Point2d(static_cast<float>(x) * cell + half,
                                             static_cast<float>(y) * cell + half));
    }
    centres = std::move(read);
    return true;
}

bool ReadItemPositions(const std::string& text, int itemCount, std::vector<Point2d>& points) {
    if (itemCount < 1)
        return false;
    NumberScanner in(text);
    int count = 0;
    std::vector<Point2d> read;
    // The stated count must equal itemCount before any point is read.
    if (!in.readInt(count) || count != itemCount ||
        !ReadPoints(in, static_cast<std::size_t>(count), read) || !in.atEnd())
        return false;
    points = std::move(read);
    return true;
}

std::string ItemPositionsText(const std::vector<Point2d>& points) {
    std::string text = FormatInt(static_cast<long long>(points.size())) + "\n";
    AppendPoints(text, points);
    return text;
}

// Skips `row` lines, each ignore stopping after the next '\n'; a missing file or too few lines
// makes getline fail. The negative checks come after the skipping, which skips nothing for a
// negative row.
bool ReadDistanceRow(const std::string& path, int row, int count, std::vector<float>& distances) {
    std::ifstream in(path, std::ios::binary);
    for (int skipped = 0; in && skipped < row; ++skipped)
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    std::string line;
    if (row < 0 || count < 0 || !std::getline(in, line))
        return false;
    NumberScanner numbers(line);
    std::vector<float> read(static_cast<std::size_t>(count));
    for (float& distance : read) {
        double value = 0.0;
        if (!numbers.readDouble(value) || !std::isfinite(value))
            return false;
        distance = static_cast<float>(value);
    }
    // A longer row belongs to a dataset of more items.
    if (!numbers.atEnd())
        return false;
    distances = std::move(read);
    return true;
}
