#pragma once

#include <string>
#include <vector>

// Places the leaves of a dimension tree (the file ClusterTreeBuilder writes) on a grid: the
// leaves in depth-first order take the cells along the GridCurve of a W x H grid that holds
// them, so that neighbours in the tree get neighbouring cells. Writes the .tre file:
// "leaves W", then per leaf "item x y". All the work is done by the constructor; ok() tells
// whether the .tre file was written. A tree file that is malformed in any way (counts,
// numbering, a parent or child index out of range, more or fewer leaves than it declares)
// writes nothing.
class TreeGridLayout {
public:
    struct GridSize {
        int columns;
        int rows;
    };

    TreeGridLayout(const std::string& treePath, const std::string& outputPath, double tolerance);
    // Lays out the tree of that text, writing no file: ok() tells whether gridText() holds
    // the .tre file's text.
    static TreeGridLayout fromTreeText(const std::string& treeText, double tolerance);

    bool ok() const { return ok_; }
    const std::string& gridText() const { return gridText_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // The smallest grid of even sides within the tolerance around the square one that holds
    // the leaves; rows <= columns.
    static GridSize chooseGrid(int leafCount, double tolerance);

private:
    struct TreeNode {
        int id = -1;
        int parent = -1;
        int members = -1;
        int item = -1;
        int firstChild = -1;
        int secondChild = -1;
    };

    TreeGridLayout() = default;
    bool layOut(const std::string& treeText, double tolerance);
    bool readTree(const std::string& text);
    bool linkChild(int parent, int child);
    bool collectLeaves(int root);

    std::string gridText_;
    int columns_ = 0;
    int rows_ = 0;
    int declaredLeaves_ = 0;
    std::vector<TreeNode> nodes_;
    std::vector<int> leaves_;
    bool ok_ = false;
};
