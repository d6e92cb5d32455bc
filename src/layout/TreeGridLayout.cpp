/*
 * Turns the text of a tree's node list into the grid file's text: readTree parses and checks each
 * node and links it under its parent, collectLeaves walks the finished tree from node 0 to list
 * the leaf items, and layOut sizes the grid with chooseGrid and pairs each listed leaf with the
 * GridCurve cell of its index. The steps share nodes_, declaredLeaves_ and leaves_, which are
 * filled once and never cleared, so one object lays out one tree. On any failure gridText_ stays
 * empty and ok_ false.
 */
#include "layout/TreeGridLayout.h"

#include "basic/NumberScanner.h"
#include "basic/NumberText.h"
#include "basic/ReplacingFile.h"
#include "layout/GridCurve.h"
#include "layout/TextFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

TreeGridLayout::TreeGridLayout(const std::string& treePath, const std::string& outputPath,
                               double tolerance) {
    std::string text;
    // The && chain stops at the first false: an unread file is not laid out, and a failed layout
    // writes nothing.
    ok_ = ReadTextFile(treePath, text) && layOut(text, tolerance) &&
          WriteFileReplacing(outputPath, gridText_);
}

TreeGridLayout TreeGridLayout::fromTreeText(const std::string& treeText, double tolerance) {
    TreeGridLayout layout;
    layout.ok_ = layout.layOut(treeText, tolerance);
    return layout;
}

bool TreeGridLayout::layOut(const std::string& treeText, double tolerance) {
    if (!readTree(treeText) || !collectLeaves(0))
        return false;
    GridSize grid = chooseGrid(declaredLeaves_, tolerance);
    columns_ = grid.columns;
    rows_ = grid.rows;
    // Every leaf index is below columns_ * rows_, since chooseGrid only returns grids of at least
    // declaredLeaves_ cells.
    GridCurve curve(columns_, rows_);
    std::string out;
    // Header line "leaves columns", for example "10 6" for ten leaves on a 6 x 2 grid.
    AppendInt(out, declaredLeaves_);
    out += ' ';
    AppendInt(out, columns_);
    out += '\n';
    for (std::size_t i = 0; i < leaves_.size(); ++i) {
        GridCell cell = curve.cell(static_cast<int>(i));
        AppendInt(out, leaves_[i]);
        out += ' ';
        AppendInt(out, cell.x);
        out += ' ';
        AppendInt(out, cell.y);
        out += '\n';
    }
    gridText_ = std::move(out);
    return true;
}

bool TreeGridLayout::readTree(const std::string& text) {
    NumberScanner in(text);
    int nodeCount = 0;
    if (!in.readInt(nodeCount) || !in.readInt(declaredLeaves_))
        return false;
    // A declared leaf count above the node count could never be met by collectLeaves.
    if (nodeCount < 1 || declaredLeaves_ < 1 || declaredLeaves_ > nodeCount)
        return false;
    // Grown line by line, so a count that the file does not back allocates nothing.
    for (int i = 0; i < nodeCount; ++i) {
        TreeNode node;
        if (!in.readInt(node.id) || !in.readInt(node.parent) || !in.readInt(node.members) ||
            !in.readInt(node.item))
            return false;
        // Nodes come numbered in order, each after its parent, with the root first: so every
        // index is in range and the tree has no cycle.
        bool parentValid = i == 0 ? node.parent == -1 : node.parent >= 0 && node.parent < i;
        // Requiring id == i lets the node's index stand for its id in nodes_ and in the parent and
        // child links.
        if (node.id != i || !parentValid)
            return false;
        nodes_.push_back(node);
        // The order of the lines decides which child is first; a third child is refused.
        if (i > 0 && !linkChild(node.parent, i))
            return false;
    }
    return true;
}

bool TreeGridLayout::linkChild(int parent, int child) {
    TreeNode& node = nodes_[parent];
    if (node.firstChild == -1)
        node.firstChild = child;
    else if (node.secondChild == -1)
        node.secondChild = child;
    else
        return false;
    return true;
}

// Only nodes with members == 1 count as leaves; members > 1 needs both children, and the walk
// fails as soon as an item falls outside 0..declaredLeaves_-1 or the leaves outnumber the count.
bool TreeGridLayout::collectLeaves(int root) {
    // Depth first, the first child before the second, without recursion: a deep chain of
    // nodes must not exhaust the stack.
    std::vector<int> pending{root};
    while (!pending.empty()) {
        const TreeNode& node = nodes_[pending.back()];
        pending.pop_back();
        if (node.members == 1) {
            if (node.item < 0 || node.item >= declaredLeaves_ ||
                static_cast<int>(leaves_.size()) == declaredLeaves_)
                return false;
            leaves_.push_back(node.item);
        } else if (node.members > 1) {
            if (node.firstChild == -1 || node.secondChild == -1)
                return false;
            // Pushed second child first, so the first child pops next and its subtree is listed
            // first.
            pending.push_back(node.secondChild);
            pending.push_back(node.firstChild);
        }
    }
    // Fewer leaves than declared fails as well as more.
    return static_cast<int>(leaves_.size()) == declaredLeaves_;
}

// Example, 10 leaves and tolerance 0.5: s = 4; 16 != 10, so a search over sides 2..6 with best =
// 6; if isEven accepts 2, 4 and 6 but not 3 or 5, 2 x 6 (excess 2) wins and the grid is 6 columns
// by 2 rows.
TreeGridLayout::GridSize TreeGridLayout::chooseGrid(int leafCount, double tolerance) {
    const int s = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(leafCount))));
    // The fallback always holds the leaves, since s * s >= leafCount and (s+1)^2 is larger still.
    GridSize grid = GridCurve::isEven(s) ? GridSize{s, s} : GridSize{s + 1, s + 1};
    // 64-bit products keep a side near the int limit from overflowing.
    if (static_cast<std::int64_t>(s) * s == leafCount && GridCurve::isEven(s))
        return grid;
    // A side below 1 holds nothing, whatever the tolerance.
    const int lo = std::max(1, static_cast<int>(std::ceil(s - s * tolerance)));
    // With tolerance 0 the range is s alone.
    const int hi = static_cast<int>(std::ceil(s + s * tolerance));
    // The bar is the excess of the plain s x s square even when isEven rejects s, so a candidate
    // must leave fewer spare cells than that square.
    std::int64_t best = static_cast<std::int64_t>(s) * s - leafCount;
    for (int a = lo; a <= hi; ++a) {
        for (int b = a; b <= hi; ++b) {
            std::int64_t excess = static_cast<std::int64_t>(a) * b - leafCount;
            // The strict < keeps the first of equally good grids, the one with the smallest a.
            if (excess >= 0 && excess < best && GridCurve::isEven(a) && GridCurve::isEven(b)) {
                // b starts at a, so b >= a and columns never fall below rows.
                grid = {b, a};
                best = excess;
            }
        }
    }
    return grid;
}
