#pragma once

#include "layout/GivenDistance.h"

#include <memory>
#include <utility>
#include <vector>

// The given distances of a layout's points, asked for pair by pair, so that a layout of many
// points needs no matrix of them: each is computed when the layout reaches it. A layout may ask
// from several threads at once.
class PointDistances {
public:
    virtual ~PointDistances() = default;

    // The points are 0 .. count() - 1.
    virtual long count() const = 0;
    // The distance of points i and j: finite, the same both ways, 0 for a point and itself.
    virtual double between(long i, long j) const = 0;
    // The distances of point i to each of `count` points, into out: the searches that ask for
    // many pairs of one point at a time spare a virtual call per pair.
    virtual void fromPoint(long i, const int* others, int count, double* out) const {
        for (int c = 0; c < count; ++c) {
            out[c] = between(i, others[c]);
        }
    }
    // The distance of each point first + c (c < count) to its own partner[c], into out[c]: the
    // length of a bond, which a float holds closely enough.
    virtual void toPartners(long first, long count, const int* partner, float* out) const {
        for (long c = 0; c < count; ++c) {
            out[c] = static_cast<float>(between(first + c, partner[c]));
        }
    }
    // The distances of these points will be asked for soon: their data may be fetched now.
    virtual void willAsk(const int* /*points*/, int /*count*/) const {}
    // The same distances with point p being point order[p] of these: a layout renumbers its
    // points so that points alike lie side by side in memory. This one must outlive the copy,
    // which keeps the points' data in the new order where it can.
    virtual std::unique_ptr<PointDistances> renumbered(std::vector<int> order) const;
};

// The distances of another's points in another order, each pair looked up through it.
class RenumberedDistances : public PointDistances {
public:
    RenumberedDistances(const PointDistances& points, std::vector<int> order)
        : points_(points), order_(std::move(order)) {}

    long count() const override { return static_cast<long>(order_.size()); }
    double between(long i, long j) const override {
        return points_.between(order_[static_cast<size_t>(i)], order_[static_cast<size_t>(j)]);
    }

private:
    const PointDistances& points_;
    std::vector<int> order_;
};

inline std::unique_ptr<PointDistances> PointDistances::renumbered(std::vector<int> order) const {
    return std::make_unique<RenumberedDistances>(*this, std::move(order));
}

// The distances of an n x n matrix of which only the lower triangle (dist[i][j], j < i) is
// read.
class LowerTriangleDistances : public PointDistances {
public:
    LowerTriangleDistances(long n, double** dist) : n_(n), dist_(dist) {}

    long count() const override { return n_; }
    double between(long i, long j) const override { return given_distance(dist_, i, j); }

private:
    long n_;
    double** dist_;
};
