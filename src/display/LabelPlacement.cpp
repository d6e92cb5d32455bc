/*
 * Places a frame's labels greedily after start: each taken box is listed in a hash grid of
 * 64-pixel cells, so overlap and crowding tests look only at boxes that share cells. place tries
 * the asked spot and then whole-line shifts, and the number of boxes in each cell decides which
 * labels are dropped.
 */
#include "display/LabelPlacement.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// The room kept clear between neighbouring labels, as a share of a label's height: a pixel
// or two.
constexpr double kGapShare = 0.1;

// The start that keeps the span [start + low, start + high] within [0, room]; a span longer
// than the room starts at the room's beginning.
double Inside(double start, double low, double high, double room) {
    // For example, with room 100, span [0, 30] and start 80, the span ends past 100, so start
    // becomes 70; when the span is wider than the room, the second test wins and start is -low.
    if (start + high > room)
        start = room - high;
    if (start + low < 0.0)
        start = -low;
    return start;
}

int GridCellOf(double pixels) {
    // floor keeps negative pixels in negative cells: -10 falls in cell -1, and 130 in cell 2.
    return static_cast<int>(std::floor(pixels / LabelPlacement::kCellSide));
}

} // namespace

void LabelPlacement::start(double windowWidth, double windowHeight) {
    width_ = windowWidth;
    height_ = windowHeight;
    placed_.clear();
    cells_.clear();
}

std::optional<Point2d> LabelPlacement::place(Point2d over, double width, double height,
                                             double radians) {
    const double c = std::cos(radians), s = std::sin(radians);
    // Stepping back half the width along the turned baseline puts the baseline's centre on over:
    // with no turn, width 40 and over (100, 50) give (80, 50).
    Point2d anchor(over.x - width / 2.0 * c, over.y - width / 2.0 * s);
    if (width_ <= 0.0 || height_ <= 0.0 || over.x < 0.0 || over.y < 0.0 || over.x > width_ ||
        over.y > height_)
        return anchor;
    if (isCrowdedAt(over))
        return std::nullopt;
    // The turned box's extent about its anchor.
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    // The origin corner is covered by the zero start values; for radians pi/2 the corner (width,
    // 0) goes to (0, width) and (0, height) goes to (-height, 0).
    for (const auto& [u, v] :
         {std::pair{width, 0.0}, std::pair{0.0, height}, std::pair{width, height}}) {
        const double x = u * c - v * s, y = u * s + v * c;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    anchor.x = Inside(anchor.x, minX, maxX, width_);
    anchor.y = Inside(anchor.y, minY, maxY, height_);
    const auto boxAt = [&](double y) {
        return Box{anchor.x + minX, y + minY, anchor.x + maxX, y + maxY};
    };
    const double gap = kGapShare * height;
    // Lines of labels lie twice the gap apart, clear of one another with room to spare.
    const double line = maxY - minY + 2.0 * gap;
    std::vector<double> tried{anchor.y};
    for (int lines = 1; lines <= kMostLinesUp; ++lines)
        tried.push_back(anchor.y + lines * line);
    for (int lines = 1; lines <= kMostLinesDown; ++lines)
        tried.push_back(anchor.y - lines * line);
    for (double y : tried) {
        const Box box = boxAt(y);
        // Only y changes between tries, so each try checks just the vertical window edges and the
        // gap to earlier boxes.
        if (box.bottom < 0.0 || box.top > height_ || !isFree(box, gap))
            continue;
        take(box);
        return Point2d(anchor.x, y);
    }
    // No try was clear: the label overlaps others at its in-window spot and keeps that spot unless
    // a cell it covers is full.
    const Box asked = boxAt(anchor.y);
    if (isCrowded(asked))
        return std::nullopt;
    take(asked);
    return anchor;
}

bool LabelPlacement::isFree(const Box& box, double gap) const {
    // Widening by the gap, together with the strict overlaps test, lets boxes exactly one gap
    // apart count as free.
    const Box kept{box.left - gap, box.bottom - gap, box.right + gap, box.top + gap};
    bool free = true;
    forCells(kept, [&](std::int64_t key) {
        const auto found = cells_.find(key);
        if (found == cells_.end())
            return;
        for (int index : found->second)
            free = free && !placed_[static_cast<std::size_t>(index)].overlaps(kept);
    });
    return free;
}

bool LabelPlacement::isCrowdedAt(Point2d over) const {
    return width_ > 0.0 && height_ > 0.0 && over.x >= 0.0 && over.y >= 0.0 && over.x <= width_ &&
           over.y <= height_ && isCrowded(Box{over.x, over.y, over.x, over.y});
}

bool LabelPlacement::isCrowded(const Box& box) const {
    bool crowded = false;
    forCells(box, [&](std::int64_t key) {
        const auto found = cells_.find(key);
        crowded = crowded || (found != cells_.end() &&
                              found->second.size() >= static_cast<std::size_t>(kMostCrowded));
    });
    return crowded;
}

void LabelPlacement::take(const Box& box) {
    const int index = static_cast<int>(placed_.size());
    placed_.push_back(box);
    // The unwidened box is listed in every cell it meets, so one label counts toward the crowding
    // of each of those cells.
    forCells(box, [&](std::int64_t key) { cells_[key].push_back(index); });
}

template <class Visit> void LabelPlacement::forCells(const Box& box, Visit visit) const {
    for (int column = GridCellOf(box.left); column <= GridCellOf(box.right); ++column)
        for (int row = GridCellOf(box.bottom); row <= GridCellOf(box.top); ++row)
            visit(CellKey(column, row));
}

std::int64_t LabelPlacement::CellKey(int column, int row) {
    // Casting through uint32 keeps negative values distinct: column -1 and row 2 give
    // 0xFFFFFFFF00000002.
    return static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(column)) << 32) |
        static_cast<std::uint32_t>(row));
}
