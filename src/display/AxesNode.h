#pragma once

#include "display/SceneNodes.h"

#include <vector>

// The axes of the parallel-coordinates display: one vertical line per flagged axis and, for an
// unflagged axis, a band of lines by the band mode (1 one line, 3 a line each side of the
// axis, 4 three lines to its right). Row 0 of the offsets holds each axis's x, rows 1 to 3 the
// offsets of a band's further lines; colours and widths are per row and axis.
class AxesNode : public StructureNode {
public:
    void setCount(int n) override;
    // 1, 3 or 4; other values change nothing.
    void setMode(int rows);
    int rows() const { return rows_; }

    // Setters outside the axes or rows change nothing; getters outside them give 0.
    void setRowOffset(int row, float value);
    void setAxisX(int axis, float x) { setCell(offsets_, axis, 0, x); }
    float axisX(int axis) const;
    // The x of the first axis showing the dimension id; -1 when none does.
    float axisXOfDimension(int id) const;
    void setAxisWidth(int axis, float width) { setCell(widths_, axis, 0, width); }
    void setAxisColor(int axis, const Color& color) { setRowColor(axis, 0, color); }
    void setRowColor(int axis, int row, const Color& color) { setCell(colors_, axis, row, color); }
    void setAxisDimension(int axis, int id);

    // The lines of the axes from their flags, offsets, colours and widths; the offsets of
    // rows 1 to 3 first become 0.01.
    void buildLines();
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // Outside the lines: false, leaving axis and row as they were; x and width 0, and white
    // with alpha 0.
    bool lineOf(int line, int& axis, int& row) const;
    float lineX(int line) const;
    Color lineColor(int line) const;
    float lineWidth(int line) const;

private:
    static constexpr float kBandOffset = 0.01f;

    // One line of the built list: the axis and row it comes from, where and how it is drawn.
    struct Line {
        int axis = 0;
        int row = 0;
        float x = 0.0f;
        Color color;
        float width = 1.0f;
    };

    bool inside(int axis, int row) const {
        return axis >= 0 && axis < count() && row >= 0 && row < rows_;
    }
    size_t cellIndex(int axis, int row) const { return static_cast<size_t>(row * count() + axis); }
    template <class T> void setCell(std::vector<T>& cells, int axis, int row, const T& value) {
        if (inside(axis, row) && !cells.empty())
            cells[cellIndex(axis, row)] = value;
    }
    void allocateRows();
    void addLine(int axis, int row, float x);
    const Line* line(int i) const;

    int rows_ = 0;
    std::vector<float> offsets_;
    std::vector<Color> colors_;
    std::vector<float> widths_;
    std::vector<Line> lines_;
    std::vector<int> axisDimensions_;
};
