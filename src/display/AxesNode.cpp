/*
 * Keeps the axes' geometry in row-major grids of rows_ × count() cells and turns it into a flat
 * list of lines, which the line getters then read. setCount and setMode each call allocateRows,
 * which resets every offset, colour and width and drops the built lines, so the setters only take
 * effect when called after both. buildLines rewrites the band offsets before it reads the grids.
 */
#include "display/AxesNode.h"

// The base count is set first because allocateRows, inside and cellIndex all read count(); a count
// of zero or less keeps the old grids, which inside() then never reaches.
void AxesNode::setCount(int n) {
    StructureNode::setCount(n);
    if (n <= 0)
        return;
    axisDimensions_.assign(static_cast<size_t>(n), -1);
    allocateRows();
}

void AxesNode::setMode(int rows) {
    if (rows != 1 && rows != 3 && rows != 4)
        return;
    rows_ = rows;
    allocateRows();
}

// rows_ is 0 until setMode runs, so setCount alone allocates nothing. For example, mode 3 with 5
// axes gives 15 cells, each starting at offset 0, width 1 and white with alpha 0.
void AxesNode::allocateRows() {
    if (count() <= 0 || rows_ <= 0)
        return;
    const size_t cells = static_cast<size_t>(rows_) * count();
    offsets_.assign(cells, 0.0f);
    colors_.assign(cells, Color(1.0f, 1.0f, 1.0f, 0.0f));
    widths_.assign(cells, 1.0f);
    lines_.clear();
}

void AxesNode::setRowOffset(int row, float value) {
    for (int axis = 0; axis < count(); ++axis)
        setCell(offsets_, axis, row, value);
}

float AxesNode::axisX(int axis) const {
    return inside(axis, 0) && !offsets_.empty() ? offsets_[cellIndex(axis, 0)] : 0.0f;
}

// The first matching axis wins; no match gives -1, unlike the 0 that axisX gives outside the axes.
float AxesNode::axisXOfDimension(int id) const {
    for (int axis = 0; axis < static_cast<int>(axisDimensions_.size()); ++axis) {
        if (axisDimensions_[axis] == id)
            return axisX(axis);
    }
    return -1.0f;
}

void AxesNode::setAxisDimension(int axis, int id) {
    if (axis >= 0 && axis < static_cast<int>(axisDimensions_.size()))
        axisDimensions_[axis] = id;
}

void AxesNode::buildLines() {
    lines_.clear();
    if (count() <= 0 || rows_ <= 0)
        return;
    // Every band offset becomes 0.01 on each call, so offsets set earlier with setRowOffset do not
    // survive a rebuild.
    for (int row = 1; row < rows_; ++row)
        setRowOffset(row, kBandOffset);
    for (int axis = 0; axis < count(); ++axis) {
        const float x = offsets_[cellIndex(axis, 0)];
        // For example, x = 0.5 in mode 3 gives lines at 0.49 (row 1), 0.5 and 0.51 (row 2). Mode 4
        // gives 0.5, 0.51, 0.51 and 0.51.
        if (flag(axis) || rows_ == 1) {
            addLine(axis, 0, x);
        } else if (rows_ == 3) {
            addLine(axis, 1, x - offsets_[cellIndex(axis, 1)]);
            addLine(axis, 0, x);
            addLine(axis, 2, x + offsets_[cellIndex(axis, 2)]);
        } else {
            addLine(axis, 0, x);
            addLine(axis, 1, x + offsets_[cellIndex(axis, 1)]);
            addLine(axis, 2, x + offsets_[cellIndex(axis, 2)]);
            // The fourth line takes row 3's offset but row 0's colour and width.
            addLine(axis, 0, x + offsets_[cellIndex(axis, 3)]);
        }
    }
}

// Colour and width are copied into the line, so later setter calls change nothing drawn until the
// next buildLines.
void AxesNode::addLine(int axis, int row, float x) {
    const size_t cell = cellIndex(axis, row);
    lines_.push_back(Line{axis, row, x, colors_[cell], widths_[cell]});
}

const AxesNode::Line* AxesNode::line(int i) const {
    return i >= 0 && i < lineCount() ? &lines_[static_cast<size_t>(i)] : nullptr;
}

bool AxesNode::lineOf(int i, int& axis, int& row) const {
    const Line* found = line(i);
    if (!found)
        return false;
    axis = found->axis;
    row = found->row;
    return true;
}

float AxesNode::lineX(int i) const {
    const Line* found = line(i);
    return found ? found->x : 0.0f;
}

Color AxesNode::lineColor(int i) const {
    const Line* found = line(i);
    return found ? found->color : Color(1.0f, 1.0f, 1.0f, 0.0f);
}

float AxesNode::lineWidth(int i) const {
    const Line* found = line(i);
    return found ? found->width : 0.0f;
}
