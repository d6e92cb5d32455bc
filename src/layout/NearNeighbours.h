#pragma once

#include "layout/MdsPairRandom.h"
#include "layout/MdsPairSprings.h"
#include "layout/MdsProgress.h"
#include "layout/PointDistances.h"

#include <vector>

// The near bonds of every point found by neighbour descent, which asks for the distances of
// a few hundred pairs per point and round instead of all pairs: every point starts with random
// partners among the points numbered near it (points in leaf_order are alike) and the points it
// shares a leaf with in a few trees that split the points in two, again and again, by which of
// two random ones they are nearer; then each round compares the partners of every point, and the
// points that have it as a partner, with one another, each point keeping the nearest found so
// far, since the neighbours of a neighbour are likely neighbours. Only what is new to a point is
// compared again, and the descent ends when a round improves almost nothing. A round gathers and
// joins the candidates of `chunkPoints` points at a time, which bounds their memory (some 39 MB
// at kDescentChunk); later points of a round see what the earlier ones found. The gathering and
// the joining run on up to `threads` threads (0: one per core) and find the same partners on
// any number of them; `distances` is then asked from all of them at once. Each point gets
// `near.slots` partners, nearest first: its nearest for most points, near ones for the rest. The
// random draws decide the partners where distances are equal. MDS_LAYOUT_OK,
// MDS_LAYOUT_OUT_OF_MEMORY or MDS_LAYOUT_CANCELLED; `progress` is told the share done of the
// start and of the most rounds the descent may take. `near` may come without its arrays
// (BondSweeps::Later): the descent's own lists become them.
constexpr long kDescentChunk = 1L << 18;
int near_bonds_by_descent(const PointDistances& distances, BondSweeps& near, MdsPairRandom& random,
                          const MdsProgress& progress, long chunkPoints = kDescentChunk,
                          int threads = 0);

// The points in the order of the leaves of one such tree, so that points alike come side by
// side; empty when memory runs out.
std::vector<int> leaf_order(const PointDistances& distances, MdsPairRandom& random);
