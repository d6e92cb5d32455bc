#pragma once

#include <string>
#include <vector>

class DistanceMatrixFile;
class FlatMatrixFile;

// Splits a set of objects top-down into two clusters at a time and writes the binary tree,
// breadth first from the root, as a text file beside its input. The distance kind works on a
// .cov distance matrix and writes the dimension tree that TreeGridLayout reads; the feature
// kind works on a flat file of 0/1 features.
//
// Dimension tree file: "nodes leaves", then per node "id parent members item" (item: the
// object of a one-member node, else -1).
// Feature tree file: "nodes features", then per node "id parent members" and, written "%f ",
// the members' per-feature means, -1, the per-feature maxima and the per-feature minima.
class ClusterTreeBuilder {
public:
    static constexpr int kFeatureKind = 0;
    static constexpr int kDistanceKind = 1;

    using MemberList = std::vector<int>;

    // Reads the input of the kind and writes its tree to the kind's output path. False, with
    // no output written, for an unknown kind, an unreadable input or an unwritable output.
    // The last argument is not used.
    bool build(const std::string& path, int kind, double = 1.0) const;

    // The input path with its last four characters (".cov") replaced by ".dims.cg": not the
    // ".cg" name of the user's item cluster file, which this tree must not replace.
    static std::string distanceTreePath(const std::string& inputPath);
    // The input path with its last four characters (".okc") replaced by ".cg".
    static std::string featureTreePath(const std::string& inputPath);

    bool bisectDistances(const DistanceMatrixFile& distances, const std::string& outputPath) const;
    // The dimension tree file's text.
    std::string distanceTree(const DistanceMatrixFile& distances) const;
    // Draws the two seeds of every split with UnitRandom().
    bool bisectFeatures(const FlatMatrixFile& features, const std::string& outputPath) const;

    // How alike two 0/1 rows are: the mean of the shares of either row's set positions that
    // the other row shares; 1 when neither has one set, 0 when only one has.
    static double agreement(const double* a, const double* b, int count);
};
