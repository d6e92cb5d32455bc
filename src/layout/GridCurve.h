#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

struct GridCell {
    int x;
    int y;
};

// One rectangular block of the curve: its path is made of the paths of its four quadrant
// blocks (or of its transposed block), entered at position `start` of its own path.
struct GridCurveNode {
    int width = 0;
    int height = 0;
    int count = 0;
    int start = 0;
    const GridCurveNode* q1 = nullptr;
    const GridCurveNode* q2 = nullptr;
    const GridCurveNode* q3 = nullptr;
    const GridCurveNode* q4 = nullptr;
    const GridCurveNode* extra = nullptr;

    GridCell cell(int i) const;
    int x(int i) const { return cell(i).x; }
    int y(int i) const { return cell(i).y; }
};

// A path through every cell of a grid of W columns and H rows: consecutive positions are side
// neighbours, and every cell is visited once. The positions are stored in .tre files, so the
// construction must not change. Square grids of even side follow a direct recursion; every
// other grid a tree of block nodes, one per distinct block size, built once per curve.
class GridCurve {
public:
    GridCurve(int columns, int rows);

    // Position i in 0 .. W*H - 1.
    GridCell cell(int i) const;
    int x(int i) const { return cell(i).x; }
    int y(int i) const { return cell(i).y; }

    static bool isEven(int v) { return v % 2 == 0; }

private:
    const GridCurveNode* stripNode(int n);
    const GridCurveNode* blockNode(int a, int b);
    void chooseQuadrants(GridCurveNode& node, int wA, int hA);

    int columns_;
    bool square_;
    const GridCurveNode* root_ = nullptr;
    // Keyed by size; the nodes refer to each other, so they stay where they were made.
    std::unordered_map<std::int64_t, std::unique_ptr<GridCurveNode>> blocks_;
    std::unordered_map<int, std::unique_ptr<GridCurveNode>> strips_;
};
