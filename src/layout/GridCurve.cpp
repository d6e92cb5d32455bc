/*
 * Maps each position of a path through every grid cell to its cell. Even squares go to SquareCell,
 * which builds the path's first half from paths of smaller squares and gets the second half by
 * mirroring the first through the centre. Other sizes walk a tree of GridCurveNode blocks, built
 * once in the constructor and cached by size; each block threads its quadrants, or its transpose,
 * into one path entered at its start position.
 */
#include "layout/GridCurve.h"

namespace {

GridCell Mirror(GridCell c, int width, int height) {
    return {width - 1 - c.x, height - 1 - c.y};
}

GridCell Shift(GridCell c, int dx, int dy) {
    return {c.x + dx, c.y + dy};
}

// The first pieces of the shifted path: the s x s square without its cells (0,0) and (0,1).
constexpr GridCell kShiftedPiece4[] = {{0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2}, {2, 2},
                                       {1, 2}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 0}};
constexpr GridCell kShiftedPiece6[] = {
    {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 5}, {1, 4}, {1, 3}, {2, 3}, {2, 4}, {2, 5}, {3, 5}, {3, 4},
    {4, 4}, {4, 5}, {5, 5}, {5, 4}, {5, 3}, {5, 2}, {4, 2}, {4, 3}, {3, 3}, {3, 2}, {2, 2}, {1, 2},
    {1, 1}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {5, 0}, {4, 0}, {3, 0}};

GridCell SquareCell(int i, int s);

// The path of an even square of side s >= 4 that starts at (0,2) and ends at (s-1,0).
GridCell ShiftedPieceCell(int i, int s) {
    if (s == 4)
        return kShiftedPiece4[i];
    if (s == 6)
        return kShiftedPiece6[i];
    int q = s / 4, h = 2 * q, e = h * q, half = s * s / 2;
    if (i < e - 4)
        return ShiftedPieceCell(i, h);
    if (i >= s * s - e - 4)
        return ShiftedPieceCell(i + 2 * e - s * s, h);
    if (i >= half - e - 4 && i < half + e - 4)
        return Shift(SquareCell(i - half + e + 4, h), s - h, s - h);
    if (i >= half - 4)
        return Mirror(SquareCell(i - half + 4, s), s, s);
    if (2 * h == s) {
        GridCell c = SquareCell(half - e - 5 - i, h);
        return {h - 1 - c.x, c.y + h};
    }
    GridCell c = ShiftedPieceCell(half - e - 5 - i, s - h);
    return {s - h - 1 - c.x, c.y + h};
}

// The closed path of an even square of side s from (0,0) to (1,0).
GridCell SquareCell(int i, int s) {
    if (i < 2)
        return {0, i};
    // For s = 4 (h = 2, e = 2, half = 8) the first half runs (0,0), (0,1), then the 2-square
    // reversed and flipped into (0,2), (0,3), (1,3), (1,2), then the 2-square's second half
    // shifted to (2,2), (2,3). The mirrored half goes (3,3), (3,2), (3,1), (3,0), (2,0), (2,1),
    // (1,1), (1,0).
    int q = s / 4, h = 2 * q, e = h * q, half = s * s / 2;
    if (i >= half)
        return Mirror(SquareCell(i - half, s), s, s);
    if (i < e)
        return SquareCell(i, h);
    if (i >= half - e)
        return Shift(SquareCell(i - half + e, h), s - h, s - h);
    // When s is a multiple of four, the upper-left middle part is a reversed h-square. Otherwise
    // it is a reversed shifted piece of side s - h, which is even and at least 4.
    if (2 * h == s) {
        GridCell c = SquareCell(half - e - 1 - i, h);
        return {h - 1 - c.x, c.y + h};
    }
    GridCell c = ShiftedPieceCell(half - e - 1 - i, s - h);
    return {s - h - 1 - c.x, c.y + h};
}

// Packs a into the high 32 bits and b into the low ones; the cast keeps a negative b from
// sign-extending over a.
std::int64_t BlockKey(int a, int b) {
    return (static_cast<std::int64_t>(a) << 32) | static_cast<std::uint32_t>(b);
}

} // namespace

GridCell GridCurveNode::cell(int i) const {
    // One-wide and one-high blocks run straight along their only column or row, so leaves and
    // strips never read their quadrants.
    if (width == 1)
        return {0, i};
    if (height == 1)
        return {i, 0};
    // Half-height split: the path enters q1 at start and runs to its end mirrored, climbs q3
    // reversed above q1, crosses q4 at top right, descends q2 right of q1, then finishes q1's
    // mirrored head.
    if (2 * q1->height == height) {
        int a = q1->count - q1->start;
        if (i < a)
            return Mirror(q1->cell(i + q1->start), q1->width, q1->height);
        if (i < a + q3->count) {
            GridCell c = q3->cell(a + q3->count - 1 - i);
            return {q3->width - 1 - c.x, q1->height + c.y};
        }
        if (i < a + q3->count + q4->count)
            return Shift(q4->cell(i - a - q3->count), q3->width, q2->height);
        if (i < count - q1->start) {
            GridCell c = q2->cell(count - q1->start - 1 - i);
            return {q1->width + c.x, q2->height - 1 - c.y};
        }
        return Mirror(q1->cell(i + q1->start - count), q1->width, q1->height);
    }
    // A block whose q1 is half as wide but not half as high reads its transposed block's path
    // backwards, with x and y swapped.
    if (2 * q1->width == width) {
        GridCell c = extra->cell(count - i);
        return {c.y, c.x};
    }
    if (i < q1->start)
        return q1->cell(i);
    if (i < q1->start + q3->count) {
        GridCell c = q3->cell(q1->start + q3->count - 1 - i);
        return {q3->width - 1 - c.x, q1->height + c.y};
    }
    if (i < q1->start + q3->count + q4->count)
        return Shift(q4->cell(i - q1->start - q3->count), q3->width, q2->height);
    if (i < count - q1->count + q1->start) {
        GridCell c = q2->cell(count - q1->count + q1->start - 1 - i);
        return {q1->width + c.x, q2->height - 1 - c.y};
    }
    return q1->cell(i + q1->count - count);
}

GridCurve::GridCurve(int columns, int rows)
    : columns_(columns), square_(columns == rows && isEven(columns)) {
    if (!square_)
        root_ = blockNode(columns, rows);
}

GridCell GridCurve::cell(int i) const {
    return square_ ? SquareCell(i, columns_) : root_->cell(i);
}

// Builds a 1-high strip of n cells entered at position 1. It is kept apart from blockNode's n-by-1
// leaves, whose start is their last cell.
const GridCurveNode* GridCurve::stripNode(int n) {
    std::unique_ptr<GridCurveNode>& slot = strips_[n];
    if (!slot) {
        slot = std::make_unique<GridCurveNode>();
        const GridCurveNode* empty = blockNode(0, 0);
        *slot = {n, 1, n, 1, empty, empty, empty, empty, nullptr};
    }
    return slot.get();
}

const GridCurveNode* GridCurve::blockNode(int a, int b) {
    // The slot reference stays valid while the recursive calls below insert other sizes, because
    // unordered_map rehashing keeps references to its elements.
    std::unique_ptr<GridCurveNode>& slot = blocks_[BlockKey(a, b)];
    if (slot)
        return slot.get();
    // Registered before its parts are built: the empty block is its own quadrant.
    slot = std::make_unique<GridCurveNode>();
    GridCurveNode& node = *slot;
    node.width = a;
    node.height = b;
    node.count = a * b;
    // wA is whichever half of a is odd when one is: a = 9 gives 5, a = 10 gives 5, and a = 4 gives
    // 2.
    int wA = a / 2;
    if (isEven(wA))
        wA = a - wA;
    int hA = b / 2;
    if (isEven(hA))
        hA = b - hA;
    // Blocks one cell wide or high are leaves (a = 1 gives wA = 1, so a - wA = 0). Their path is
    // their row or column, entered at its last cell.
    if ((a - wA) * (b - hA) == 0) {
        node.start = node.count == 0 ? 0 : node.count - 1;
        const GridCurveNode* empty = blockNode(0, 0);
        node.q1 = node.q2 = node.q3 = node.q4 = empty;
    } else {
        chooseQuadrants(node, wA, hA);
        const GridCurveNode& q1 = *node.q1;
        node.start =
            (2 * q1.height == b ? q1.count - q1.start : q1.start) + node.q3->count + node.q4->start;
        if (a == 3 && isEven(hA) && 2 * hA == b)
            node.start = node.start - node.q3->start + 1;
    }
    if (2 * node.q1->width == a && 2 * node.q1->height != b) {
        node.extra = blockNode(b, a);
        node.start = node.extra->count - node.extra->start;
    }
    return &node;
}

void GridCurve::chooseQuadrants(GridCurveNode& node, int wA, int hA) {
    int a = node.width, b = node.height;
    // Three-wide blocks whose height halves unevenly peel off a 3-cell strip as q1 and the
    // 3-by-(b-1) rest as q4; the zero-wide q2 and q3 add no cells.
    if (a == 3 && 2 * hA != b) {
        node.q1 = stripNode(3);
        node.q2 = blockNode(0, 1);
        node.q3 = blockNode(0, b - 1);
        node.q4 = blockNode(3, b - 1);
    } else if (a == 3 && !isEven(hA)) {
        node.q1 = blockNode(3, hA);
        node.q2 = blockNode(0, hA);
        node.q3 = blockNode(0, hA);
        node.q4 = blockNode(3, hA);
    } else if (a == 3) {
        node.q1 = blockNode(3, hA);
        node.q2 = blockNode(0, hA);
        node.q3 = blockNode(3, hA);
        node.q4 = blockNode(0, hA);
    } else if (a == 2 && 2 * hA == b) {
        node.q1 = blockNode(2, hA);
        node.q2 = blockNode(0, hA);
        node.q3 = blockNode(0, b - hA);
        node.q4 = blockNode(2, b - hA);
    } else if (b == 3 && 2 * wA != a) {
        node.q1 = stripNode(a);
        node.q2 = blockNode(0, 1);
        node.q3 = blockNode(0, b - 1);
        node.q4 = blockNode(a, b - 1);
    } else {
        node.q1 = blockNode(wA, hA);
        node.q2 = blockNode(a - wA, hA);
        node.q3 = blockNode(wA, b - hA);
        node.q4 = blockNode(a - wA, b - hA);
    }
}
