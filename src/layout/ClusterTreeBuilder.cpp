/*
 * Builds a binary cluster tree by repeated bisection and writes it as text. build reads the input
 * matrix of the chosen kind. BisectTopDown then walks a queue of member lists breadth first,
 * calling a split function for each list of two or more members and a write function for every
 * node. The finished text goes out through WriteFileReplacing. Distance splits are deterministic
 * seed-and-assign passes over a distance matrix; feature splits draw two random seeds and reassign
 * members over 15 passes by agreement with rounded running centres.
 */
#include "layout/ClusterTreeBuilder.h"

#include "basic/NumberText.h"
#include "basic/ReplacingFile.h"
#include "basic/UnitRandom.h"
#include "layout/DistanceMatrixFile.h"
#include "layout/FlatMatrixFile.h"
#include "layout/TextFile.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <numeric>
#include <utility>

namespace {

using MemberList = ClusterTreeBuilder::MemberList;

std::string ReplaceExtension(const std::string& path, const char* suffix) {
    // Only a path of at least four characters loses its last four: "a.cov" becomes "a" plus the
    // suffix, while a shorter path is kept whole.
    std::size_t keep = path.size() >= 4 ? path.size() - 4 : path.size();
    return path.substr(0, keep) + suffix;
}

void AppendHeader(std::string& out, int objectCount, int secondValue) {
    // Every split yields two non-empty parts, so n leaves give a full binary tree of 2n - 1 nodes;
    // 5 objects give 9. The product is formed in 64 bits.
    AppendInt(out, 2 * static_cast<std::int64_t>(objectCount) - 1);
    out += ' ';
    AppendInt(out, secondValue);
    out += '\n';
}

void AppendNodeStart(std::string& out, const MemberList& members, int id, int parent) {
    AppendInt(out, id);
    out += ' ';
    AppendInt(out, parent);
    out += ' ';
    AppendInt(out, static_cast<std::int64_t>(members.size()));
    out += ' ';
}

// The frame shared by both kinds: the root holds every object; each list of two or more
// members is split in two, and the parts are written as the next two nodes.
template <class Split, class WriteNode>
void BisectTopDown(int objectCount, Split split, WriteNode writeNode) {
    MemberList all(static_cast<std::size_t>(objectCount));
    std::iota(all.begin(), all.end(), 0);
    // The root, holding every object, gets id 0 and parent -1 and is written even when there is a
    // single object.
    writeNode(all, 0, -1);
    std::deque<MemberList> lists;
    std::deque<int> parents;
    if (all.size() > 1) {
        lists.push_back(std::move(all));
        parents.push_back(0);
    }
    // Ids follow the order in which parts are written, and lists and parents are pushed and popped
    // together, so parents.front() is always the id of lists.front(). Root 0 splits into 1 and 2,
    // then list 1 into 3 and 4.
    int nextId = 0;
    while (!lists.empty()) {
        auto parts = split(lists.front());
        for (MemberList* part : {&parts.first, &parts.second}) {
            ++nextId;
            writeNode(*part, nextId, parents.front());
            if (part->size() > 1) {
                // The part is moved only after writeNode has written it; one-member parts are
                // leaves and never queued.
                lists.push_back(std::move(*part));
                parents.push_back(nextId);
            }
        }
        lists.pop_front();
        parents.pop_front();
    }
}

// The running mean of a cluster that has just grown to `size` members by `row`.
void AddToMean(std::vector<double>& mean, const double* row, std::size_t size) {
    // With a mean of 2, size now 3 and a row value of 5: (2 * 2 + 5) / 3 = 3.
    for (std::size_t j = 0; j < mean.size(); ++j)
        mean[j] = ((size - 1) * mean[j] + row[j]) / size;
}

void RoundToBits(std::vector<double>& values) {
    // For values in [0, 1] this rounds half up, 0.5 to 1 and 0.49 to 0, giving the 0/1 bits that
    // agreement compares with 1.0.
    for (double& v : values)
        v = std::trunc(v + 0.5);
}

void AppendFeatureStatistics(std::string& out, const MemberList& members,
                             const FlatMatrixFile& features) {
    int d = features.featureCount();
    // The starting extremes are replaced by the first member's values for any feature between -999
    // and 999999, as 0/1 features are.
    std::vector<double> sum(d, 0.0), maximum(d, -999.0), minimum(d, 999999.0);
    for (int m : members) {
        const double* row = features.row(m);
        for (int j = 0; j < d; ++j) {
            sum[j] += row[j];
            if (row[j] > maximum[j])
                maximum[j] = row[j];
            if (row[j] < minimum[j])
                minimum[j] = row[j];
        }
    }
    auto appendAll = [&out](const std::vector<double>& values) {
        for (double v : values) {
            AppendFixed(out, v);
            out += ' ';
        }
    };
    for (double& s : sum)
        s /= static_cast<double>(members.size());
    appendAll(sum);
    // The -1 separates the means from the maxima on the node's line.
    AppendFixed(out, -1.0);
    out += ' ';
    appendAll(maximum);
    appendAll(minimum);
}

using Parts = std::pair<MemberList, MemberList>;

Parts SplitByDistance(const DistanceMatrixFile& distances, const MemberList& members) {
    const int n = distances.count();
    const double* matrix = distances.matrix().data();
    auto row = [matrix, n](int m) { return matrix + static_cast<std::size_t>(m) * n; };

    // Seed A: the most central member (the first of equal sums).
    int seedA = members[0];
    // A member becomes seed A only if its distance sum is below 99999; if no sum is, seed A stays
    // members[0].
    double bestSum = 99999.0;
    for (int m : members) {
        const double* distance = row(m);
        double sum = 0.0;
        for (int other : members)
            sum += distance[other];
        if (sum < bestSum) {
            bestSum = sum;
            seedA = m;
        }
    }
    // Seed B: the member farthest from seed A.
    const double* fromA = row(seedA);
    // Lists reaching here have at least two members, and this default differs from seed A, so the
    // seeds differ even if no distance exceeds the starting value.
    int seedB = members[0] == seedA ? members[1] : members[0];
    double farthest = -999999.0;
    for (int m : members) {
        if (m != seedA && fromA[m] > farthest) {
            farthest = fromA[m];
            seedB = m;
        }
    }
    const double* fromB = row(seedB);
    // Each part starts with its seed, so neither part can be empty.
    Parts parts{{seedA}, {seedB}};
    // Every other member joins the seed it is nearer to.
    for (int m : members) {
        if (m == seedA || m == seedB)
            continue;
        // A member as far from both seeds goes with seed B.
        (fromA[m] >= fromB[m] ? parts.second : parts.first).push_back(m);
    }
    return parts;
}

Parts SplitByFeatures(const FlatMatrixFile& features, const MemberList& members) {
    const int d = features.featureCount();
    const std::size_t k = members.size();
    auto drawPosition = [k] { return static_cast<std::size_t>(UnitRandom() * k); };
    std::size_t u = drawPosition(), v = drawPosition();
    // v is redrawn until it differs from u, so the two seeds are distinct members.
    while (v == u)
        v = drawPosition();
    const double* rowU = features.row(members[u]);
    const double* rowV = features.row(members[v]);
    std::vector<double> centreA(rowU, rowU + d), centreB(rowV, rowV + d);

    Parts parts;
    // Each pass restarts both parts from the same two seeds. The running means of one pass,
    // rounded at the start of the next, become that pass's bit centres. Only the parts from the
    // last pass are returned.
    for (int pass = 0; pass < 15; ++pass) {
        parts = {{members[u]}, {members[v]}};
        RoundToBits(centreA);
        RoundToBits(centreB);
        // The bits are frozen for the pass, so every member in it is compared with the same
        // centres while centreA and centreB keep moving.
        const std::vector<double> bitsA = centreA, bitsB = centreB;
        for (std::size_t p = 0; p < k; ++p) {
            if (p == u || p == v)
                continue;
            const double* row = features.row(members[p]);
            double a = ClusterTreeBuilder::agreement(bitsA.data(), row, d);
            // An equal agreement with both centres sends the member to B.
            bool toB = ClusterTreeBuilder::agreement(bitsB.data(), row, d) >= a;
            MemberList& part = toB ? parts.second : parts.first;
            part.push_back(members[p]);
            AddToMean(toB ? centreB : centreA, row, part.size());
        }
    }
    return parts;
}

} // namespace

bool ClusterTreeBuilder::build(const std::string& path, int kind, double) const {
    if (kind == kDistanceKind) {
        DistanceMatrixFile distances(path);
        // A failed read short-circuits, so no tree is written for that input.
        return distances.ok() && bisectDistances(distances, distanceTreePath(path));
    }
    if (kind == kFeatureKind) {
        FlatMatrixFile features(path);
        return features.ok() && bisectFeatures(features, featureTreePath(path));
    }
    return false;
}

std::string ClusterTreeBuilder::distanceTreePath(const std::string& inputPath) {
    return ReplaceExtension(inputPath, ".dims.cg");
}

std::string ClusterTreeBuilder::featureTreePath(const std::string& inputPath) {
    return ReplaceExtension(inputPath, ".cg");
}

bool ClusterTreeBuilder::bisectDistances(const DistanceMatrixFile& distances,
                                         const std::string& outputPath) const {
    return WriteFileReplacing(outputPath, distanceTree(distances));
}

std::string ClusterTreeBuilder::distanceTree(const DistanceMatrixFile& distances) const {
    std::string out;
    AppendHeader(out, distances.count(), distances.count());
    BisectTopDown(
        distances.count(),
        [&distances](const MemberList& members) { return SplitByDistance(distances, members); },
        [&out](const MemberList& members, int id, int parent) {
            AppendNodeStart(out, members, id, parent);
            // Leaves carry their object index; internal nodes write -1.
            AppendInt(out, members.size() == 1 ? members[0] : -1);
            out += '\n';
        });
    return out;
}

bool ClusterTreeBuilder::bisectFeatures(const FlatMatrixFile& features,
                                        const std::string& outputPath) const {
    std::string out;
    AppendHeader(out, features.itemCount(), features.featureCount());
    BisectTopDown(
        features.itemCount(),
        [&features](const MemberList& members) { return SplitByFeatures(features, members); },
        [&out, &features](const MemberList& members, int id, int parent) {
            AppendNodeStart(out, members, id, parent);
            AppendFeatureStatistics(out, members, features);
            out += '\n';
        });
    return WriteFileReplacing(outputPath, out);
}

// Only an exact 1.0 counts as set. For a = 1,1,0,0 and b = 1,0,1,0: both = 1, inA = inB = 2,
// giving (0.5 + 0.5) / 2 = 0.5.
double ClusterTreeBuilder::agreement(const double* a, const double* b, int count) {
    int both = 0, inA = 0, inB = 0;
    for (int j = 0; j < count; ++j) {
        bool setA = a[j] == 1.0, setB = b[j] == 1.0;
        both += setA && setB;
        inA += setA;
        inB += setB;
    }
    if (inA == 0 && inB == 0)
        return 1.0;
    if (inA == 0 || inB == 0)
        return 0.0;
    return (static_cast<double>(both) / inA + static_cast<double>(both) / inB) * 0.5;
}
