#pragma once

#include "layout/GivenDistance.h"

// The given distances of a layout's points, asked for pair by pair, so that a layout of many
// points needs no matrix of them: each is computed when the layout reaches it.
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
    // The distance of each point i < count to its own partner[i], into out[i]: the length of
    // a bond, which a float holds closely enough.
    virtual void toPartners(long count, const int* partner, float* out) const {
        for (long i = 0; i < count; ++i) {
            out[i] = static_cast<float>(between(i, partner[i]));
        }
    }
};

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
