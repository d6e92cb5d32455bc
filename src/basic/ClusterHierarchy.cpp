/*
 * Loads an item cluster tree from either file form and keeps per-node flags for cuts and a colour
 * range. load looks at the first four bytes and hands a ClusterFieldSource of the matching form to
 * read. read checks the counts against the dataset and the file size before allocating nodes, then
 * reads each node in file order and links it to an earlier parent, and colour values are spread
 * over the tree top-down. markCut and markRange set the node flags that ClusterNodeIterator
 * filters on while it iterates, so they must run before an iterator is used for the cut it
 * selects.
 */
#include "basic/ClusterHierarchy.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/NumberText.h"
#include "basic/ReadFailure.h"
#include "basic/TextTokens.h"
#include "basic/TokenReader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

// The fields of a cluster file in order, from either form. Before any node is allocated the
// reader asks whether the file is long enough to hold the nodes it announces.
class ClusterFieldSource {
public:
    virtual ~ClusterFieldSource() = default;
    virtual bool readInt(int& value) = 0;
    virtual bool readDouble(double& value) = 0;
    virtual bool canHold(long long nodeCount, int dimensionCount) const = 0;
};

namespace {

// Leaves the stream at its start; a failed tellg counts as an empty file, so the sources then find
// no fields.
long long fileSize(std::ifstream& in) {
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    return size < 0 ? 0 : static_cast<long long>(size);
}

// Little-endian words straight from the file's bytes.
class BinaryFields : public ClusterFieldSource {
public:
    // Takes the whole file into memory at once; bytes_ is shrunk to what was actually read, so a
    // short read only makes the fields run out sooner.
    explicit BinaryFields(std::ifstream& in) : bytes_(static_cast<size_t>(fileSize(in))) {
        in.read(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
        bytes_.resize(static_cast<size_t>(in.gcount()));
        // Skips the first four bytes, or all of a shorter file.
        pos_ = std::min<size_t>(4, bytes_.size()); // past the magic, in a file that holds one
    }

    bool readInt(int& value) override {
        std::uint32_t word;
        if (!take(word))
            return false;
        // Reads the word as two's complement, so bytes FF FF FF FF give -1.
        value = static_cast<int>(static_cast<std::int32_t>(word));
        return true;
    }
    bool readDouble(double& value) override {
        std::uint64_t word;
        if (!take(word))
            return false;
        // The eight bytes, assembled little-endian whatever the host order, are the double's bit
        // pattern.
        std::memcpy(&value, &word, sizeof value);
        return true;
    }
    bool canHold(long long nodeCount, int dimensionCount) const override {
        // Per node: id, parent and count as three four-byte ints, then d means, the radius, d
        // minima and d maxima as eight-byte doubles, so 12 + 8 + 24d bytes; with 2 dimensions that
        // is 68 bytes a node.
        const long long nodeBytes = 20 + 24LL * dimensionCount;
        return static_cast<long long>(bytes_.size() - pos_) >= nodeCount * nodeBytes;
    }

private:
    template <class Word> bool take(Word& word) {
        if (bytes_.size() - pos_ < sizeof(Word))
            return false;
        word = 0;
        for (size_t i = 0; i < sizeof(Word); ++i)
            word |= static_cast<Word>(static_cast<unsigned char>(bytes_[pos_ + i])) << (8 * i);
        pos_ += sizeof(Word);
        return true;
    }

    std::vector<char> bytes_;
    size_t pos_;
};

// Whitespace-separated decimal numbers, read in the "C" locale.
class TextFields : public ClusterFieldSource {
public:
    explicit TextFields(std::ifstream& in) : size_(fileSize(in)), reader_(in) {
        SkipByteOrderMark(in); // before the reader takes its first chunk
    }

    bool readInt(int& value) override {
        std::string_view token;
        if (!reader_.next(token))
            return false;
        const char* last = token.data() + token.size();
        auto [end, error] = std::from_chars(token.data(), last, value);
        // Rejects a token with trailing characters, such as "12x", and an int that overflows.
        return error == std::errc() && end == last;
    }
    bool readDouble(double& value) override {
        std::string_view token;
        return reader_.next(token) && ParseWholeDouble(token, value);
    }
    // Every number takes at least one character and one separator.
    bool canHold(long long nodeCount, int dimensionCount) const override {
        // The two header counts plus, per node, three ints and 3d doubles; 2 nodes in 1 dimension
        // make 14 numbers and need at least 27 bytes.
        const long long numbers = 2 + nodeCount * (3 + 3LL * dimensionCount);
        return size_ >= 2 * numbers - 1;
    }

private:
    long long size_;
    TokenReader reader_;
};

bool startsWithMagic(std::istream& in) {
    unsigned char bytes[4] = {0, 0, 0, 0};
    in.read(reinterpret_cast<char*>(bytes), 4);
    // Assembled little-endian as BinaryFields reads its words; a file shorter than four bytes is
    // taken as text.
    const bool magic = in.gcount() == 4 &&
                       (bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                        static_cast<unsigned>(bytes[3]) << 24) == ClusterHierarchy::kBinaryMagic;
    return magic;
}

} // namespace

bool ClusterHierarchy::load(const std::string& path, DimensionSet* dataset) {
    const ReadingFile reading(std::filesystem::path(path).filename().string());
    bool binary;
    {
        // Opened only to look at the first four bytes; the chosen reader reopens the file from its
        // start.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            ReportReadFailure(0, "the cluster file cannot be opened");
            return false;
        }
        binary = startsWithMagic(in);
    }
    if (!(binary ? readBinary(path, dataset) : readText(path, dataset)))
        return false;
    // Only reached on success; read's clear() has dropped any earlier parameters, so a failed load
    // leaves cutParams_ null.
    cutParams_ = std::make_unique<HierarchyCutParams>();
    cutParams_->attach(this);
    return true;
}

bool ClusterHierarchy::readBinary(const std::string& path, DimensionSet* dataset) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    BinaryFields fields(in);
    return read(fields, dataset);
}

bool ClusterHierarchy::readText(const std::string& path, DimensionSet* dataset) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    TextFields fields(in);
    return read(fields, dataset);
}

void ClusterHierarchy::clear() {
    cutParams_.reset();
    nodes_.clear();
    parents_.clear();
    root_ = nullptr;
    maximumLevel_ = 0;
    dimensionCount_ = 0;
    leafCount_ = 0;
}

bool ClusterHierarchy::read(ClusterFieldSource& in, DimensionSet* dataset) {
    // Clears first, so any failure below leaves an empty hierarchy.
    clear();
    int nodeCount = 0, dimensionCount = 0;
    if (!in.readInt(nodeCount) || !in.readInt(dimensionCount)) {
        ReportReadFailure(0, "the file does not begin with the node and dimension counts");
        return false;
    }
    if (!dataset)
        return false;
    if (dimensionCount != dataset->count()) {
        ReportReadFailure(0, "the file has " + std::to_string(dimensionCount) +
                                 " dimensions, the dataset " + std::to_string(dataset->count()));
        return false;
    }
    // Both checks come before any node is allocated, so a huge announced count in a short file
    // costs no memory.
    if (nodeCount < 1 || !in.canHold(nodeCount, dimensionCount)) {
        ReportReadFailure(0, "the node count " + std::to_string(nodeCount) +
                                 " is not one that the file can hold");
        return false;
    }
    dimensionCount_ = dimensionCount;
    if (!readNodes(in, dataset, nodeCount)) {
        clear();
        return false;
    }
    // Node 0 is the root; its parent field is read but never used.
    root_ = nodes_[0].get();
    assignColourValues();
    return true;
}

bool ClusterHierarchy::readNodes(ClusterFieldSource& in, DimensionSet* dataset, int nodeCount) {
    std::vector<double> low, high; // each dimension's range in value units
    for (int d = 0; d < dimensionCount_; ++d) {
        Dimension* dimension = dataset->at(d);
        // The file stores positions as fractions of this range, and readNode maps them back into
        // value units.
        low.push_back(dimension->parse(dimension->minText()));
        high.push_back(dimension->parse(dimension->maxText()));
    }
    nodes_.reserve(static_cast<size_t>(nodeCount));
    // All nodes exist before any is read, so readNode can reach nodes_[k] and nodes_[parent] by
    // index.
    for (int k = 0; k < nodeCount; ++k)
        nodes_.push_back(std::make_unique<ClusterNode>(dimensionCount_));
    parents_.assign(static_cast<size_t>(nodeCount), -1);
    // The root is level 1, and every other node is one level below its parent.
    nodes_[0]->setLevel(1);
    maximumLevel_ = 1;
    for (int k = 0; k < nodeCount; ++k) {
        if (!readNode(in, k, low, high)) {
            ReportReadFailure(0, "node " + std::to_string(k) +
                                     " is malformed (a field missing or not a number, or a "
                                     "parent that is not an earlier node)");
            return false;
        }
    }
    return true;
}

bool ClusterHierarchy::readNode(ClusterFieldSource& in, int k, const std::vector<double>& low,
                                const std::vector<double>& high) {
    ClusterNode& node = *nodes_[k];
    int id = 0, parent = 0, count = 0;
    if (!in.readInt(id) || !in.readInt(parent) || !in.readInt(count))
        return false;
    if (k > 0) {
        // A parent must be an earlier node, which keeps the file order top-down and excludes
        // cycles and self-links.
        if (parent < 0 || parent >= k)
            return false;
        parents_[k] = parent;
        ClusterNode& up = *nodes_[parent];
        node.setParent(&up);
        up.addChild(&node);
        node.setLevel(up.level() + 1);
        maximumLevel_ = std::max(maximumLevel_, node.level());
    }
    // Must come before setMin and setMax, since it decides whether the node is a leaf and sizes
    // their storage.
    node.setItemCount(count);

    auto scaled = [&](int d, double fraction) { return low[d] + (high[d] - low[d]) * fraction; };
    double v = 0.0;
    for (int d = 0; d < dimensionCount_; ++d) {
        if (!in.readDouble(v))
            return false;
        // The file holds per-dimension sums of fractions, and dividing by the count gives the mean
        // fraction: a sum of 2.0 over 4 items in a range of 10 to 20 gives 0.5, so a mean of 15. A
        // count of 0 or less leaves the mean at 0 but still consumes the field.
        if (count > 0)
            node.setMean(d, scaled(d, v / count));
    }
    if (!in.readDouble(v))
        return false;
    node.setRadius(v);
    for (int d = 0; d < dimensionCount_; ++d) {
        if (!in.readDouble(v))
            return false;
        // Minima and maxima are stored as plain fractions; a leaf discards them, but the fields
        // are still read to keep later nodes aligned.
        node.setMin(d, scaled(d, v));
    }
    for (int d = 0; d < dimensionCount_; ++d) {
        if (!in.readDouble(v))
            return false;
        node.setMax(d, scaled(d, v));
    }
    // Counted after setItemCount, so leafCount_ matches the nodes whose count is 1.
    if (node.isLeaf())
        ++leafCount_;
    return true;
}

void ClusterHierarchy::assignColourValues() {
    // Parents come before their children, so a parent's interval is known when a child is met;
    // children split it in file order.
    const size_t n = nodes_.size();
    std::vector<double> from(n, 0.0), to(n, 1.0);
    std::vector<int> childrenSeen(n, 0);
    for (size_t k = 0; k < n; ++k) {
        if (k > 0) {
            const int p = parents_[k];
            // childCount is at least 1 here because node k is a child of p. A root spanning [0,1]
            // with three children gives them [0,1/3], [1/3,2/3] and [2/3,1], and colour values
            // 1/6, 1/2 and 5/6.
            const double a = from[p], width = (to[p] - a) / nodes_[p]->childCount();
            const int i = childrenSeen[p]++;
            from[k] = a + i * width;
            to[k] = a + (i + 1) * width;
        }
        nodes_[k]->setColourValue((from[k] + to[k]) / 2);
    }
}

// Needs cutParams_ to be set; setCutParams only calls it when it is.
void ClusterHierarchy::markRange() {
    // Children come after their parents, so in reverse file order every child is marked
    // before its parent combines it.
    const size_t n = nodes_.size();
    // Any mode other than AllChildren takes an inner node as in range when at least one child is.
    const bool any = cutParams_->combineMode() != HierarchyCutParams::AllChildren;
    std::vector<char> anyChildIn(n, 0), allChildrenIn(n, 1);
    for (size_t k = n; k-- > 0;) {
        ClusterNode& node = *nodes_[k];
        // Leaves are tested against the cut parameters, and an inner node only through its
        // children, whose flags are final by now.
        const bool in = node.childCount() > 0 ? (any ? anyChildIn[k] : allChildrenIn[k])
                                              : cutParams_->contains(node);
        node.setFlag(ClusterNode::InRange, in);
        if (k > 0) {
            anyChildIn[parents_[k]] |= in;
            allChildrenIn[parents_[k]] &= in;
        }
    }
}

void ClusterHierarchy::setCutParams(HierarchyCutParams* params) {
    // Takes ownership of a new pointer and deletes the old one. Passing the owned pointer again
    // only recomputes the range, and null drops the parameters and leaves the flags as they were.
    if (params != cutParams_.get())
        cutParams_.reset(params);
    if (cutParams_)
        markRange();
}

void ClusterHierarchy::markCut(double level, int flag) {
    for (const auto& node : nodes_) {
        const ClusterNode* parent = node->parent();
        const double above = parent ? parent->radius() : std::numeric_limits<double>::infinity();
        // An inner node whose radius exceeds the level is split further, so its children are
        // tested instead; a leaf is never split.
        const bool reachesLevel = level < node->radius() && node->childCount() > 0;
        // Flagged when the parent is split at this level (the root counts as having an infinitely
        // large parent) and the node itself is not. At level 0.5 under a parent of radius 0.8, a
        // node of radius 0.3 is flagged; an inner node of radius 0.6 is not, but its children are
        // flagged unless they are inner nodes with radius above 0.5.
        node->setFlag(flag, above > level && !reachesLevel);
    }
}

double ClusterHierarchy::rootRadius() const {
    // Falls back to the base value when nothing is loaded.
    return root_ ? root_->radius() : HierarchyBase::rootRadius();
}

std::vector<LeafRecord> ClusterHierarchy::leafList() const {
    std::vector<LeafRecord> leaves;
    leaves.reserve(static_cast<size_t>(leafCount_));
    for (const auto& node : nodes_) {
        if (node->isLeaf())
            leaves.push_back({node->level(), node->colourValue()});
    }
    return leaves;
}

std::unique_ptr<RecordIterator<ItemRecord>> ClusterHierarchy::createIterator(DimensionSet* dims,
                                                                             bool threeColumns,
                                                                             bool threeRows,
                                                                             bool secondCut) {
    // Passes the flags in the order the constructor takes them, threeRows before threeColumns.
    return std::make_unique<ClusterNodeIterator>(&nodes_, secondCut, dims, threeRows, threeColumns);
}

ClusterNodeIterator::ClusterNodeIterator(const ClusterNodes* nodes, bool secondCut,
                                         DimensionSet* dims, bool threeRows, bool threeColumns)
    : nodes_(nodes), count_(static_cast<int>(nodes->size())), secondCut_(secondCut),
      record_(dims, threeRows, threeColumns) {
    // Moves from -1 to the first accepted node, so isDone is correct before the first call to
    // next.
    advance();
}

bool ClusterNodeIterator::accepts(int index) const {
    const ClusterNode& node = *(*nodes_)[index];
    if (secondCut_)
        return node.hasFlags(ClusterNode::SecondCut | ClusterNode::InRange);
    return node.hasFlags(ClusterNode::FirstCut) && !node.hasFlags(ClusterNode::InRange);
}

void ClusterNodeIterator::advance() {
    // Steps at least once, so next never yields the same node twice.
    do
        ++index_;
    while (index_ < count_ && !accepts(index_));
}

ItemRecord* ClusterNodeIterator::next() {
    if (index_ >= count_)
        return nullptr;
    // record_ is reused, so the contents behind the returned pointer change on the next call.
    record_.fillFromNode(*(*nodes_)[index_]);
    advance();
    return &record_;
}
