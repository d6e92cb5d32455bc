#include "basic/ClusterHierarchy.h"

#include "OkcFixture.h"
#include "basic/FailureReasons.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One node record of a cluster file, as both forms write it.
struct NodeRecord {
    int parent;
    int count;
    std::vector<double> sums, mins, maxs;
    double radius;
};

// Two dimensions: a ranges over 10..20, b over 0..1.
const char* kDataset = "2 0\na\nb\n10 20 5\n0 1 5\n";

std::string textFile(const std::vector<NodeRecord>& nodes, int dimensions) {
    std::ostringstream out;
    out << nodes.size() << ' ' << dimensions << '\n';
    for (size_t k = 0; k < nodes.size(); ++k) {
        const NodeRecord& node = nodes[k];
        out << k << ' ' << node.parent << ' ' << node.count;
        for (double v : node.sums)
            out << ' ' << v;
        out << ' ' << node.radius;
        for (double v : node.mins)
            out << ' ' << v;
        for (double v : node.maxs)
            out << ' ' << v;
        out << '\n';
    }
    return out.str();
}

template <class Word> void putLittleEndian(std::string& out, Word word) {
    for (size_t i = 0; i < sizeof(Word); ++i)
        out += static_cast<char>((word >> (8 * i)) & 0xFF);
}
void putInt(std::string& out, int v) {
    putLittleEndian(out, static_cast<std::uint32_t>(v));
}
void putDouble(std::string& out, double v) {
    std::uint64_t word;
    std::memcpy(&word, &v, sizeof word);
    putLittleEndian(out, word);
}

std::string binaryFile(const std::vector<NodeRecord>& nodes, int dimensions) {
    std::string out;
    putLittleEndian(out, std::uint32_t{0xCECFCECFu});
    putInt(out, static_cast<int>(nodes.size()));
    putInt(out, dimensions);
    for (size_t k = 0; k < nodes.size(); ++k) {
        const NodeRecord& node = nodes[k];
        putInt(out, static_cast<int>(k));
        putInt(out, node.parent);
        putInt(out, node.count);
        for (double v : node.sums)
            putDouble(out, v);
        putDouble(out, node.radius);
        for (double v : node.mins)
            putDouble(out, v);
        for (double v : node.maxs)
            putDouble(out, v);
    }
    return out;
}

// A root of 4 items with three children: an inner node A over two leaves, and leaves B and C.
// File order: root, A, B, C, A1, A2.
std::vector<NodeRecord> sampleTree() {
    return {
        {-1, 4, {2.0, 2.0}, {0.0, 0.0}, {1.0, 1.0}, 1.0}, // root: a's mean 10 + 10 * 2/4 = 15
        {0, 2, {0.4, 1.0}, {0.1, 0.2}, {0.3, 0.8}, 0.3},  // A
        {0, 1, {0.5, 0.5}, {0.9, 0.9}, {0.9, 0.9}, 0.0},  // B: its minima and maxima dropped
        {0, 1, {0.7, 0.1}, {0.0, 0.0}, {0.0, 0.0}, 0.0},  // C
        {1, 1, {0.1, 0.2}, {0.0, 0.0}, {0.0, 0.0}, 0.0},  // A1
        {1, 1, {0.3, 0.8}, {0.0, 0.0}, {0.0, 0.0}, 0.0},  // A2
    };
}

std::vector<std::string> namesOf(const ClusterHierarchy& hierarchy,
                                 RecordIterator<ItemRecord>& nodes) {
    const char* names[] = {"root", "A", "B", "C", "A1", "A2"};
    std::vector<std::string> result;
    while (auto* record = nodes.next()) {
        // The extra value is the radius, the first value the normalized mean of a: enough to
        // tell the sample nodes apart.
        for (int k = 0; k < hierarchy.nodeCount(); ++k) {
            const ClusterNode& node = *hierarchy.nodes()[k];
            if (node.radius() == record->extraValue() && node.isLeaf() == record->isLeaf() &&
                std::abs((node.mean(0) - 10) / 10 - record->value(0, 0, 0)) < 1e-12)
                result.push_back(names[k]);
        }
    }
    return result;
}

class ClusterHierarchyTest : public ::testing::Test {
protected:
    bool load(const std::string& content, ClusterHierarchy& hierarchy) {
        folder.write("items.cg", content);
        return hierarchy.load(folder.path("items.cg"), &dataset.dims);
    }

    OkcDataset dataset{kDataset};
    TempFolder folder;
};

TEST_F(ClusterHierarchyTest, BothFormsLoadTheSameTree) {
    ASSERT_TRUE(dataset.loaded);
    ClusterHierarchy text, binary;
    ASSERT_TRUE(load(textFile(sampleTree(), 2), text));
    ASSERT_TRUE(load(binaryFile(sampleTree(), 2), binary));

    for (const ClusterHierarchy* h : {&text, &binary}) {
        ASSERT_EQ(h->nodeCount(), 6);
        EXPECT_EQ(h->leafCount(), 4);
        EXPECT_EQ(h->maximumLevel(), 3);
        EXPECT_EQ(h->root(), h->nodes()[0].get());
        EXPECT_EQ(h->rootRadius(), 1.0);
        const auto& n = h->nodes();
        EXPECT_EQ(n[4]->parent(), n[1].get());
        EXPECT_EQ(n[1]->childCount(), 2);
        EXPECT_EQ(n[4]->level(), 3);
        EXPECT_DOUBLE_EQ(n[0]->mean(0), 15.0);
        EXPECT_DOUBLE_EQ(n[1]->mean(1), 0.5);
        EXPECT_DOUBLE_EQ(n[1]->min(0), 11.0);
        EXPECT_DOUBLE_EQ(n[1]->max(1), 0.8);
        EXPECT_TRUE(n[2]->isLeaf());
        EXPECT_EQ(n[2]->max(0), 0.0);
        const double colours[] = {0.5, 1.0 / 6, 0.5, 5.0 / 6, 1.0 / 12, 0.25};
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(n[k]->colourValue(), colours[k], 1e-12) << k;
    }
    const auto leaves = text.leafList();
    ASSERT_EQ(leaves.size(), 4u);
    EXPECT_EQ(leaves[2].level, 3);
    EXPECT_DOUBLE_EQ(leaves[3].colourValue, 0.25);
}

TEST_F(ClusterHierarchyTest, CutsAndColourRangeChooseTheNodesYielded) {
    ClusterHierarchy hierarchy;
    ASSERT_TRUE(load(textFile(sampleTree(), 2), hierarchy));
    // The cut at 0.5 holds A, B and C. In the range [0.25, 0.75]: B (0.5) and A2 (0.25 exactly);
    // A is not, since not all of its children are.
    auto first = hierarchy.createIterator(&dataset.dims, false, true, false);
    EXPECT_EQ(namesOf(hierarchy, *first), (std::vector<std::string>{"A", "C"}));
    auto second = hierarchy.createIterator(&dataset.dims, false, true, true);
    EXPECT_EQ(namesOf(hierarchy, *second), (std::vector<std::string>{"B"}));

    // An inner node in a three-row record: rows 1 and 2 hold its normalized maxima and minima.
    auto rows = hierarchy.createIterator(&dataset.dims, false, true, false);
    auto* a = rows->next();
    EXPECT_DOUBLE_EQ(a->value(0, 0, 0), 0.2);
    EXPECT_DOUBLE_EQ(a->value(1, 0, 0), 0.3);
    EXPECT_DOUBLE_EQ(a->value(2, 0, 1), 0.2);

    hierarchy.cutParams()->setCombineMode(HierarchyCutParams::AnyChild);
    auto any = hierarchy.createIterator(&dataset.dims, false, true, true);
    EXPECT_EQ(namesOf(hierarchy, *any), (std::vector<std::string>{"A", "B"}));

    hierarchy.cutParams()->setSecondFactor(0.2); // below A's radius: A2 and A1 instead of A
    auto deeper = hierarchy.createIterator(&dataset.dims, false, true, true);
    EXPECT_EQ(namesOf(hierarchy, *deeper), (std::vector<std::string>{"B", "A2"}));
}

TEST_F(ClusterHierarchyTest, MalformedFilesFailWithoutNodes) {
    auto withParent = [](int node, int parent) {
        auto tree = sampleTree();
        tree[node].parent = parent;
        return tree;
    };
    const std::string fine = textFile(sampleTree(), 2);
    const std::string fineBinary = binaryFile(sampleTree(), 2);
    auto malformed = [](int node) {
        return "items.cg: node " + std::to_string(node) +
               " is malformed (a field missing or not a number, or a parent that is not an "
               "earlier node)";
    };
    struct Case {
        const char* what;
        std::string content;
        std::string reason; // what the message box shows
    } cases[] = {
        {"empty file", "", "items.cg: the file does not begin with the node and dimension counts"},
        {"dimension count of another dataset", textFile(sampleTree(), 3),
         "items.cg: the file has 3 dimensions, the dataset 2"},
        {"no nodes", "0 2\n", "items.cg: the node count 0 is not one that the file can hold"},
        {"parent beyond the nodes", textFile(withParent(4, 60), 2), malformed(4)},
        {"negative parent", textFile(withParent(3, -1), 2), ""},
        {"parent is the node itself", binaryFile(withParent(1, 1), 2), ""},
        {"parent comes later (a cycle)", textFile(withParent(1, 4), 2), ""},
        {"text ends early", fine.substr(0, fine.size() - 6), malformed(5)},
        {"binary ends early", fineBinary.substr(0, fineBinary.size() - 3), ""},
        {"a word where a number belongs", fine.substr(0, 20) + " x " + fine.substr(20), ""},
        {"text node count beyond the file", "2000000000 2\n0 -1 4 1 1 1 0 0 1 1\n",
         "items.cg: the node count 2000000000 is not one that the file can hold"},
        {"binary node count beyond the file",
         fineBinary.substr(0, 4) + std::string("\xff\xff\xff\x7f", 4) + fineBinary.substr(8), ""},
    };
    for (const Case& c : cases) {
        ClusterHierarchy hierarchy;
        FailureCollector why;
        EXPECT_FALSE(load(c.content, hierarchy)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
        if (!c.reason.empty()) {
            EXPECT_EQ(why.text(), c.reason) << c.what;
        }
        EXPECT_EQ(hierarchy.nodeCount(), 0) << c.what;
        EXPECT_EQ(hierarchy.root(), nullptr) << c.what;
        EXPECT_TRUE(hierarchy.createIterator(&dataset.dims, false, true, false)->isDone());
    }
    ClusterHierarchy missing;
    EXPECT_FALSE(missing.load(folder.path("none.cg"), &dataset.dims));
}

TEST_F(ClusterHierarchyTest, BinaryReaderFailsOnAFileShorterThanItsMagic) {
    // The binary reader is public: called on a file that does not even hold the magic (or one
    // cut short after the magic was seen), it must fail rather than read past the end.
    for (const std::string& content : {std::string(), std::string("\xcf\xce", 2)}) {
        folder.write("short.cg", content);
        ClusterHierarchy hierarchy;
        EXPECT_FALSE(hierarchy.readBinary(folder.path("short.cg"), &dataset.dims))
            << content.size();
        EXPECT_EQ(hierarchy.nodeCount(), 0);
    }
}

TEST_F(ClusterHierarchyTest, DeepTreeLoadsAndMarks) {
    // A chain as deep as it is long: marking or colouring by recursion would exhaust the stack.
    const int depth = 300000;
    std::vector<NodeRecord> chain;
    for (int k = 0; k < depth; ++k)
        chain.push_back({k - 1, depth - k, {0.5, 0.5}, {0, 0}, {1, 1}, 1.0 - 1.0 * k / depth});
    ClusterHierarchy hierarchy;
    ASSERT_TRUE(load(binaryFile(chain, 2), hierarchy));
    EXPECT_EQ(hierarchy.maximumLevel(), depth);
    EXPECT_EQ(hierarchy.leafCount(), 1);
    EXPECT_DOUBLE_EQ(hierarchy.nodes()[depth - 1]->colourValue(), 0.5);
    // Every node has colour 0.5, inside the range: the second cut is the one node whose parent
    // lies above half the root's radius and which does not reach below it.
    auto second = hierarchy.createIterator(&dataset.dims, false, true, true);
    int yielded = 0;
    while (second->next())
        ++yielded;
    EXPECT_EQ(yielded, 1);
}

} // namespace
