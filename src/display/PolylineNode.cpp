/*
 * Keeps a polyline's x per point and its y per row and point in one flat row-major vector, with
 * setters and getters that ignore or default any index outside the current size.
 */
#include "display/PolylineNode.h"

void PolylineNode::setPointCount(int n) {
    if (n <= 0)
        return;
    pointCount_ = n;
    // Both arrays are rebuilt, so coordinates must be set after the point count.
    x_.assign(static_cast<size_t>(n), 0.0f);
    y_.assign(static_cast<size_t>(rows_) * n, 0.0f);
}

void PolylineNode::setRows(int rows) {
    if (rows != 1 && rows != 3)
        return;
    rows_ = rows;
    // rowColors_ keeps the colours of rows that survive. y is row-major, so with 3 rows of 4
    // points, y(2, 1) is entry 9.
    y_.assign(static_cast<size_t>(rows_) * pointCount_, 0.0f);
    rowColors_.resize(static_cast<size_t>(rows_));
}

void PolylineNode::setX(int point, float x) {
    if (insidePoints(point))
        x_[static_cast<size_t>(point)] = x;
}

float PolylineNode::x(int point) const {
    return insidePoints(point) ? x_[static_cast<size_t>(point)] : 0.0f;
}

void PolylineNode::setY(int row, int point, float y) {
    if (insideRows(row) && insidePoints(point))
        y_[yIndex(row, point)] = y;
}

float PolylineNode::y(int row, int point) const {
    return insideRows(row) && insidePoints(point) ? y_[yIndex(row, point)] : 0.0f;
}

void PolylineNode::setRowColor(int row, const Color& color) {
    if (insideRows(row))
        rowColors_[static_cast<size_t>(row)] = color;
}

Color PolylineNode::rowColor(int row) const {
    return insideRows(row) ? rowColors_[static_cast<size_t>(row)] : Color(1.0f, 1.0f, 1.0f, 0.0f);
}
