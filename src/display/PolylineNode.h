#pragma once

#include "display/SceneNodes.h"

#include <vector>

// One item's polyline across the parallel axes: one point per axis line, with one row of y
// values for the item and, for a cluster node drawn as a band, two more rows (its maximum and
// minimum), each row with its colour. Setters outside the points or rows change nothing;
// getters outside them give 0, and white with alpha 0 for a colour.
class PolylineNode : public ItemNode {
public:
    // For n > 0; every x and y becomes 0.
    void setPointCount(int n);
    int pointCount() const { return pointCount_; }
    // 1 or 3; every y becomes 0.
    void setRows(int rows);
    int rows() const { return rows_; }

    void setX(int point, float x);
    float x(int point) const;
    void setY(int row, int point, float y);
    float y(int row, int point) const;
    void setRowColor(int row, const Color& color);
    Color rowColor(int row) const;
    void setBanded(bool banded) { banded_ = banded; }
    bool isBanded() const { return banded_; }

private:
    bool insidePoints(int point) const { return point >= 0 && point < pointCount_; }
    bool insideRows(int row) const { return row >= 0 && row < rows_; }
    size_t yIndex(int row, int point) const {
        return static_cast<size_t>(row) * pointCount_ + point;
    }

    int pointCount_ = 0;
    int rows_ = 1;
    std::vector<float> y_;
    std::vector<float> x_;
    std::vector<Color> rowColors_ = std::vector<Color>(1);
    bool banded_ = false;
};
