/*
 * Tests ClusterTreeBuilder, which reads a distance file (.cov, built with second argument 1) or a
 * feature file (.okc, second argument 0). It splits the objects into a binary tree and writes the
 * tree beside the input as .dims.cg or .cg. The tests check the exact tree for small distance
 * inputs and that a failing build leaves no output. They also check the agreement measure between
 * rows and the per-node feature statistics. Over several random seeds, they check that every item
 * ends in one leaf.
 */
#include "layout/ClusterTreeBuilder.h"

#include "basic/UnitRandom.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

// Splits text into lines without their newline characters; a final newline adds no empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(ClusterTreeBuilder, SplitsDistancesAroundTheCentralAndTheFarthestMember) {
    struct Case {
        const char* name;
        const char* distances;
        const char* tree;
    };
    // After the header (node count, then object count) each line reads id, parent (-1 for the
    // root), member count, then the object index for a leaf or -1 for an inner node; n objects
    // give 2n - 1 nodes.
    const Case cases[] = {
        // Sums 1.1, 1.0, 1.7: seed A is 1, the farthest from it 2; 0 is nearer to 1. In the
        // second split the equal sums keep member 1 as seed A.
        {"three objects", "3 1\n0 0.2 0.9 \n0 0.8 \n0 \n",
         "5 3\n0 -1 3 -1\n1 0 2 -1\n2 0 1 2\n3 1 1 1\n4 1 1 0\n"},
        // Seed A 0 (first of three equal sums), seed B 1; object 2 is 0.5 from both and goes
        // with seed B.
        {"a tie goes to seed B", "4 0\n0 0.9 0.5 0.1 \n0 0.5 0.9 \n0 0.5 \n0 \n",
         "7 4\n0 -1 4 -1\n1 0 2 -1\n2 0 2 -1\n3 1 1 0\n4 1 1 3\n5 2 1 1\n6 2 1 2\n"},
        {"one object", "1 0\n0 \n", "1 1\n0 -1 1 0\n"},
    };
    // Each case gets a fresh folder, so no earlier tree file can be read back.
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write("set.cov", c.distances);
        EXPECT_TRUE(ClusterTreeBuilder().build(folder.path("set.cov"), 1, 1.0)) << c.name;
        EXPECT_EQ(folder.read("set.dims.cg"), c.tree) << c.name;
    }
}

TEST(ClusterTreeBuilder, LeavesTheUsersItemClusterFileAlone) {
    TempFolder folder;
    folder.write("set.cov", "2 0\n0 0.5 \n0 \n");
    folder.write("set.cg", "item clusters\n");
    ASSERT_TRUE(ClusterTreeBuilder().build(folder.path("set.cov"), 1));
    EXPECT_EQ(folder.read("set.cg"), "item clusters\n");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"set.cov", "set.cg", "set.dims.cg"}));
    // The output names replace the input's extension: .cov gives .dims.cg and .okc gives .cg, so a
    // distance tree never overwrites the item cluster file.
    EXPECT_EQ(ClusterTreeBuilder::distanceTreePath("/data/set.cov"), "/data/set.dims.cg");
    EXPECT_EQ(ClusterTreeBuilder::featureTreePath("/data/set.okc"), "/data/set.cg");
}

TEST(ClusterTreeBuilder, WritesNothingWhenItFails) {
    TempFolder folder;
    // Declares three objects but gives only one row of distances.
    folder.write("bad.cov", "3 0\n0 0.2 0.9 \n");
    EXPECT_FALSE(ClusterTreeBuilder().build(folder.path("bad.cov"), 1));
    EXPECT_FALSE(ClusterTreeBuilder().build(folder.path("missing.cov"), 1));
    folder.write("good.cov", "2 0\n0 0.5 \n0 \n");
    // A valid distance file still fails when built with the second argument 2.
    EXPECT_FALSE(ClusterTreeBuilder().build(folder.path("good.cov"), 2));
    // An output that cannot be made.
    std::filesystem::create_directory(folder.path("good.dims.cg"));
    EXPECT_FALSE(ClusterTreeBuilder().build(folder.path("good.cov"), 1));
    // Only the inputs and the blocking directory remain: none of the failed builds left a tree
    // file.
    EXPECT_EQ(folder.names(), (std::set<std::string>{"bad.cov", "good.cov", "good.dims.cg"}));
}

TEST(ClusterTreeBuilder, AgreementComparesTheSetPositionsOfTwoRows) {
    struct Case {
        std::vector<double> a, b;
        double expected;
    };
    // Agreement averages the shared set count over each row's set count: {1,1,0,0} and {1,0,1,1}
    // share one position out of 2 and 3, giving (1/2 + 1/3) / 2. Two rows with nothing set agree
    // fully, and one empty row gives 0.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 1.0},
        {{1, 0, 0}, {0, 0, 0}, 0.0},
        {{0, 0, 0}, {0, 1, 1}, 0.0},
        {{1, 1, 0, 0}, {1, 0, 1, 1}, (1.0 / 2 + 1.0 / 3) * 0.5},
        {{0.9, 1, 1}, {1, 1, 1}, (2.0 / 2 + 2.0 / 3) * 0.5}, // only exactly 1 counts as set
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(
            ClusterTreeBuilder::agreement(c.a.data(), c.b.data(), static_cast<int>(c.a.size())),
            c.expected);
}

TEST(ClusterTreeBuilder, WritesTheFeatureStatisticsOfEveryNode) {
    TempFolder folder;
    folder.write("pair.okc", "2 2\na\nb\n0 1 2\n0 1 2\n1 0\n0 1\n");
    // Seeding makes the run repeatable, yet the two leaves may come in either order, so both
    // orders are accepted below.
    SeedUnitRandom(7);
    ASSERT_TRUE(ClusterTreeBuilder().build(folder.path("pair.okc"), 0, 1.0));
    std::vector<std::string> lines = Lines(folder.read("pair.cg"));
    // A header and three nodes: the root with both items and one leaf for each.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "3 2");
    // Means, -1, maxima, minima.
    EXPECT_EQ(lines[1], "0 -1 2 0.500000 0.500000 -1.000000 1.000000 1.000000 0.000000 0.000000 ");
    const std::string first =
        " 0 1 1.000000 0.000000 -1.000000 1.000000 0.000000 1.000000 0.000000 ";
    const std::string second =
        " 0 1 0.000000 1.000000 -1.000000 0.000000 1.000000 0.000000 1.000000 ";
    bool inOrder = lines[2] == "1" + first && lines[3] == "2" + second;
    bool swapped = lines[2] == "1" + second && lines[3] == "2" + first;
    EXPECT_TRUE(inOrder || swapped) << lines[2] << "\n" << lines[3];
}

TEST(ClusterTreeBuilder, FeatureSeedsStayAmongTheMembers) {
    // The seeds are drawn over the members of each split; with any generator width they must
    // name members, so every item ends in exactly one leaf.
    const int items = 40, features = 6;
    // 40 items with 6 features, each feature set with probability 0.4 from the seeded generator.
    std::ostringstream flat;
    flat << features << ' ' << items << '\n';
    for (int j = 0; j < features; ++j)
        flat << "f" << j << '\n';
    for (int j = 0; j < features; ++j)
        flat << "0 1 2\n";
    SeedUnitRandom(11);
    for (int i = 0; i < items; ++i) {
        for (int j = 0; j < features; ++j)
            flat << (UnitRandom() < 0.4 ? 1 : 0) << ' ';
        flat << '\n';
    }
    TempFolder folder;
    folder.write("items.okc", flat.str());
    for (unsigned seed : {1u, 2u, 3u}) {
        SeedUnitRandom(seed);
        ASSERT_TRUE(ClusterTreeBuilder().build(folder.path("items.okc"), 0));
        std::vector<std::string> lines = Lines(folder.read("items.cg"));
        // 40 items give 79 nodes, plus the header line.
        ASSERT_EQ(lines.size(), 1u + 2 * items - 1);
        EXPECT_EQ(lines[0], "79 6");
        // One leaf per item, and every inner node split into its two children.
        std::vector<int> members(lines.size() - 1), childMembers(lines.size() - 1, 0);
        int leaves = 0;
        // Ids must run 0, 1, 2 in file order, so childMembers can be indexed by the parent field.
        for (std::size_t k = 1; k < lines.size(); ++k) {
            std::istringstream node(lines[k]);
            int id = -1, parent = -1;
            node >> id >> parent >> members[k - 1];
            EXPECT_EQ(id, static_cast<int>(k - 1));
            if (parent >= 0)
                childMembers[parent] += members[k - 1];
            leaves += members[k - 1] == 1;
        }
        EXPECT_EQ(leaves, items);
        // Leaves have one member and no children, so only inner nodes are compared with the sum of
        // their children.
        for (std::size_t id = 0; id < members.size(); ++id) {
            if (members[id] > 1) {
                EXPECT_EQ(childMembers[id], members[id]) << "node " << id;
            }
        }
    }
}
