#include "layout/TreeGridLayout.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(TreeGridLayout, ChoosesTheSmallestEvenGridWithinTheTolerance) {
    struct Case {
        int leaves, columns, rows;
    };
    const Case cases[] = {
        {16, 4, 4}, // a square of even side: no search
        {20, 6, 4}, // 4 x 6 wastes 4 cells, less than 5 x 5 would
        {10, 4, 4}, // 4 x 4 is not beaten by 4 x 5 (odd)
        {7, 4, 4},  // odd 3 becomes 4; nothing within 3..4 beats it
        {1, 2, 2},
    };
    for (const Case& c : cases) {
        TreeGridLayout::GridSize grid = TreeGridLayout::chooseGrid(c.leaves, 0.2);
        EXPECT_EQ(grid.columns, c.columns) << c.leaves;
        EXPECT_EQ(grid.rows, c.rows) << c.leaves;
    }
    // However wide the tolerance, no side drops below one cell.
    TreeGridLayout::GridSize wide = TreeGridLayout::chooseGrid(3, 5.0);
    EXPECT_GE(wide.rows, 1);
    EXPECT_GE(wide.columns * wide.rows, 3);
}

TEST(TreeGridLayout, PlacesTheLeavesInDepthFirstOrderAlongTheCurve) {
    struct Case {
        const char* name;
        const char* tree;
        const char* grid;
    };
    const Case cases[] = {
        {"three leaves on 2 x 2", "5 3\n0 -1 3 -1\n1 0 2 -1\n2 0 1 2\n3 1 1 1\n4 1 1 0\n",
         "3 2\n1 0 0\n0 0 1\n2 1 1\n"},
        {"a one-leaf root", "1 1\n0 -1 1 0\n", "1 2\n0 0 0\n"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write("set.dims.cg", c.tree);
        TreeGridLayout layout(folder.path("set.dims.cg"), folder.path("set.tre"), 0.2);
        EXPECT_TRUE(layout.ok()) << c.name;
        EXPECT_EQ(folder.read("set.tre"), c.grid) << c.name;
    }
}

TEST(TreeGridLayout, RejectsAMalformedTreeAndWritesNothing) {
    const char* cases[] = {
        "",
        "0 0\n",
        "3 0\n0 -1 2 -1\n1 0 1 0\n2 0 1 1\n",                    // no leaves declared
        "3 4\n0 -1 2 -1\n1 0 1 0\n2 0 1 1\n",                    // more leaves than nodes
        "3 2\n0 -1 2 -1\n1 0 1 0\n",                             // a node line missing
        "3 2\n0 -1 2 -1\n1 0 1 0\n2 0 1\n",                      // a line cut short
        "3 2\n0 -1 2 -1\n2 0 1 0\n1 0 1 1\n",                    // numbered out of order
        "3 2\n0 -1 2 -1\n1 0 1 0\n2 7 1 1\n",                    // parent beyond the nodes
        "3 2\n0 -1 2 -1\n1 -3 1 0\n2 0 1 1\n",                   // negative parent
        "3 2\n0 -1 2 -1\n1 1 1 0\n2 0 1 1\n",                    // its own parent
        "3 2\n0 2 2 -1\n1 0 1 0\n2 0 1 1\n",                     // a root with a parent
        "3 2\n0 -1 2 -1\n1 2 2 -1\n2 1 1 1\n",                   // parent after the child
        "4 2\n0 -1 2 -1\n1 0 1 0\n2 0 1 1\n3 0 1 1\n",           // a third child
        "3 2\n0 -1 2 -1\n1 0 1 0\n2 1 1 1\n",                    // inner node with one child
        "3 2\n0 -1 2 -1\n1 0 1 -1\n2 0 1 1\n",                   // leaf without an item
        "3 2\n0 -1 2 -1\n1 0 1 0\n2 0 1 2\n",                    // item beyond the leaves
        "5 2\n0 -1 3 -1\n1 0 2 -1\n2 0 1 1\n3 1 1 0\n4 1 1 1\n", // more leaves than declared
        "5 3\n0 -1 3 -1\n1 0 1 0\n2 0 1 1\n3 1 1 2\n4 1 1 2\n",  // fewer leaves than declared
        "3 2\n0 -1 2 -1\n1 0 one 0\n2 0 1 1\n",                  // not a number
        "2147483647 2\n0 -1 2 -1\n",                             // counts the file does not back
    };
    TempFolder folder;
    for (const char* tree : cases) {
        folder.write("set.dims.cg", tree);
        TreeGridLayout layout(folder.path("set.dims.cg"), folder.path("set.tre"), 0.2);
        EXPECT_FALSE(layout.ok()) << tree;
    }
    EXPECT_FALSE(TreeGridLayout(folder.path("missing.dims.cg"), folder.path("set.tre"), 0.2).ok());
    EXPECT_EQ(folder.names(), std::set<std::string>{"set.dims.cg"});
}

TEST(TreeGridLayout, WalksADeepChainWithoutRecursion) {
    // Every inner node has one leaf and the rest of the chain: as deep as it has leaves.
    const int leaves = 200000;
    std::ostringstream tree;
    tree << 2 * leaves - 1 << ' ' << leaves << '\n' << "0 -1 " << leaves << " -1\n";
    int id = 1;
    for (int spine = 0, members = leaves; members > 1; --members) {
        tree << id << ' ' << spine << " 1 " << leaves - members << '\n';
        int next = id + 1;
        tree << next << ' ' << spine << ' ' << members - 1 << ' '
             << (members - 1 == 1 ? leaves - 1 : -1) << '\n';
        spine = next;
        id += 2;
    }
    TempFolder folder;
    folder.write("chain.dims.cg", tree.str());
    TreeGridLayout layout(folder.path("chain.dims.cg"), folder.path("chain.tre"), 0.2);
    ASSERT_TRUE(layout.ok());
    std::istringstream grid(folder.read("chain.tre"));
    int count = 0, width = 0, item = -1, x = -1, y = -1;
    grid >> count >> width;
    EXPECT_EQ(count, leaves);
    EXPECT_EQ(width, layout.columns());
    for (int i = 0; i < leaves && grid >> item >> x >> y; ++i)
        ASSERT_EQ(item, i);
    EXPECT_EQ(item, leaves - 1);
}
