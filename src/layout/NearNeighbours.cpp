#include "layout/NearNeighbours.h"

#include "layout/MdsLayoutResult.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr int kMostRounds = 12;
// At most this many new and old partners of a point are compared with each other in a round:
// the old ones have met most of the others already.
constexpr int kNewCandidates = 25, kOldCandidates = 12;
// A round that improves fewer than this share of all neighbour slots ends the descent.
constexpr double kSettled = 0.001;
// Points joined between two questions to the progress function.
constexpr long kPointsPerReport = 4096;

// The slot where a key that replaces the root of a max-heap of `size` keys comes to rest;
// `move` (to, from) brings each entry on its way one level up.
template <class Key, class Move> int root_sift_slot(const Key* keys, int size, Key key, Move move) {
    int s = 0;
    for (int child = 1; child < size; s = child, child = 2 * s + 1) {
        if (child + 1 < size && keys[child + 1] > keys[child]) {
            ++child;
        }
        if (!(keys[child] > key)) {
            break;
        }
        move(s, child);
    }
    return s;
}

// Each point's k neighbours found so far as a max-heap by distance (the root is the
// farthest), with a flag per slot: the neighbour came in since the point's last round.
struct NeighbourHeaps {
    NeighbourHeaps(long points, int slots)
        : n(points), k(slots), partner(static_cast<size_t>(points) * slots),
          distance(static_cast<size_t>(points) * slots), fresh(static_cast<size_t>(points) * slots),
          gates(points) {}
    bool made() const { return partner.data() && distance.data() && fresh.data() && gates.data(); }

    // One bit of 64 for each partner: a partner whose bit is clear is not among them.
    static uint64_t bit_of(int j) {
        return uint64_t(1) << ((static_cast<uint64_t>(j) * 0x9e3779b97f4a7c15ULL) >> 58);
    }

    // j joins i's neighbours when it is nearer than the farthest and not among them yet.
    bool push(long i, int j, double d) {
        Gate& gate = gates[i];
        if (!(d < gate.farthest)) {
            return false;
        }
        double* dist = &distance[static_cast<size_t>(i) * k];
        int* part = &partner[static_cast<size_t>(i) * k];
        if ((gate.seen & bit_of(j)) && std::find(part, part + k, j) != part + k) {
            return false;
        }
        unsigned char* flag = &fresh[static_cast<size_t>(i) * k];
        const int s = root_sift_slot(dist, k, d, [&](int to, int from) {
            dist[to] = dist[from];
            part[to] = part[from];
            flag[to] = flag[from];
        });
        dist[s] = d;
        part[s] = j;
        flag[s] = 1;
        gate.farthest = dist[0];
        gate.seen = 0;
        for (int t = 0; t < k; ++t) {
            gate.seen |= part[t] >= 0 ? bit_of(part[t]) : 0;
        }
        return true;
    }

    long n;
    int k;
    MdsArray<int> partner;
    MdsArray<double> distance;
    MdsArray<unsigned char> fresh;
    // Each heap's root and the bits of its partners, side by side: most pushes are turned
    // away by them without reading the heap.
    struct Gate {
        double farthest;
        uint64_t seen;
    };
    MdsArray<Gate> gates;
};

// Up to `most` partners per point to be compared in a round, the ones of lowest random
// priority kept, each partner once.
struct Candidates {
    Candidates(long points, int mostPerPoint)
        : most(mostPerPoint), partner(static_cast<size_t>(points) * mostPerPoint),
          priority(static_cast<size_t>(points) * mostPerPoint), count(points) {}
    bool made() const { return partner.data() && priority.data() && count.data(); }
    void clear(long n) { std::fill(count.data(), count.data() + n, 0); }

    const int* of(long i) const { return &partner[static_cast<size_t>(i) * most]; }
    bool holds(long i, int j) const {
        const int* list = of(i);
        return std::find(list, list + count[i], j) != list + count[i];
    }
    // A max-heap by priority: a full list takes a new partner in place of its root.
    void add(long i, int j, float p) {
        if (holds(i, j)) {
            return;
        }
        int* list = &partner[static_cast<size_t>(i) * most];
        float* prio = &priority[static_cast<size_t>(i) * most];
        int s = count[i];
        if (s < most) {
            ++count[i];
            for (int parent = (s - 1) / 2; s > 0 && prio[parent] < p;
                 s = parent, parent = (s - 1) / 2) {
                list[s] = list[parent];
                prio[s] = prio[parent];
            }
        } else {
            if (!(p < prio[0])) {
                return;
            }
            s = root_sift_slot(prio, most, p, [&](int to, int from) {
                list[to] = list[from];
                prio[to] = prio[from];
            });
        }
        list[s] = j;
        prio[s] = p;
    }

    int most;
    MdsArray<int> partner;
    MdsArray<float> priority;
    MdsArray<int> count;
};

// Every point gets k different random partners.
void start_heaps(const PointDistances& distances, NeighbourHeaps& heaps, MdsPairRandom& random) {
    const long n = heaps.n;
    std::fill(heaps.distance.data(), heaps.distance.data() + static_cast<size_t>(n) * heaps.k,
              INFINITY);
    std::fill(heaps.partner.data(), heaps.partner.data() + static_cast<size_t>(n) * heaps.k, -1);
    std::fill(heaps.gates.data(), heaps.gates.data() + n, NeighbourHeaps::Gate{INFINITY, 0});
    for (long i = 0; i < n; ++i) {
        for (int placed = 0; placed < heaps.k;) {
            long j = random.below(n - 1);
            j += j >= i;
            placed += heaps.push(i, static_cast<int>(j), distances.between(i, j));
        }
    }
}

// The partners to compare in this round, both ways round: those that came in since the
// last round (which are then no longer new) and, for the points that have new ones to
// compare them with, the others.
void gather(NeighbourHeaps& heaps, Candidates& fresh, Candidates& old, MdsPairRandom& random) {
    const long n = heaps.n;
    const int k = heaps.k;
    fresh.clear(n);
    old.clear(n);
    for (long i = 0; i < n; ++i) {
        for (int s = 0; s < k; ++s) {
            const size_t slot = static_cast<size_t>(i) * k + s;
            if (heaps.fresh[slot]) {
                const int j = heaps.partner[slot];
                const float p = static_cast<float>(random.unit());
                fresh.add(i, j, p);
                fresh.add(j, static_cast<int>(i), p);
            }
        }
    }
    for (long i = 0; i < n; ++i) {
        for (int s = 0; s < k; ++s) {
            const size_t slot = static_cast<size_t>(i) * k + s;
            const int j = heaps.partner[slot];
            const bool toI = fresh.count[i] > 0, toJ = fresh.count[j] > 0;
            if (heaps.fresh[slot] || !(toI || toJ)) {
                continue;
            }
            const float p = static_cast<float>(random.unit());
            if (toI) {
                old.add(i, j, p);
            }
            if (toJ) {
                old.add(j, static_cast<int>(i), p);
            }
        }
    }
    for (long i = 0; i < n; ++i) {
        for (int s = 0; s < k; ++s) {
            const size_t slot = static_cast<size_t>(i) * k + s;
            if (heaps.fresh[slot] && fresh.holds(i, heaps.partner[slot])) {
                heaps.fresh[slot] = 0;
            }
        }
    }
}

long join(const PointDistances& distances, NeighbourHeaps& heaps, int u, int v) {
    const double d = distances.between(u, v);
    return static_cast<long>(heaps.push(u, v, d)) + heaps.push(v, u, d);
}

// Compares the new partners of every point with each other and with its old ones; the
// number of neighbour slots improved, or -1 when the progress function stops it.
long join_round(const PointDistances& distances, NeighbourHeaps& heaps, const Candidates& fresh,
                const Candidates& old, int round, const MdsProgress& progress) {
    const long n = heaps.n;
    long improved = 0;
    for (long i = 0; i < n; ++i) {
        const int* news = fresh.of(i);
        const int* olds = old.of(i);
        for (int a = 0; a < fresh.count[i]; ++a) {
            for (int b = a + 1; b < fresh.count[i]; ++b) {
                improved += join(distances, heaps, news[a], news[b]);
            }
            for (int b = 0; b < old.count[i]; ++b) {
                if (news[a] != olds[b]) {
                    improved += join(distances, heaps, news[a], olds[b]);
                }
            }
        }
        if (progress && (i + 1) % kPointsPerReport == 0 &&
            !progress((round + static_cast<double>(i + 1) / n) / kMostRounds)) {
            return -1;
        }
    }
    return improved;
}

// Each point's neighbours nearest first, equal distances by partner, into the bond slots.
void store_sorted(NeighbourHeaps& heaps, BondSweeps& near) {
    const long n = heaps.n;
    const int k = heaps.k;
    int order[256];
    for (long i = 0; i < n; ++i) {
        const double* dist = &heaps.distance[static_cast<size_t>(i) * k];
        const int* part = &heaps.partner[static_cast<size_t>(i) * k];
        std::iota(order, order + k, 0);
        std::sort(order, order + k, [&](int a, int b) {
            return dist[a] < dist[b] || (dist[a] == dist[b] && part[a] < part[b]);
        });
        for (int s = 0; s < k; ++s) {
            near.partner[static_cast<size_t>(s) * n + i] = part[order[s]];
            near.given[static_cast<size_t>(s) * n + i] = dist[order[s]];
        }
    }
}

} // namespace

int near_bonds_by_descent(const PointDistances& distances, BondSweeps& near, MdsPairRandom& random,
                          const MdsProgress& progress) {
    const long n = near.n;
    const int k = near.slots;
    // Too few points to descend among, or too many slots for the sort: compare all pairs.
    if (n <= 4L * k || k > 256) {
        return near_bonds_of_all_pairs(distances, near) ? MDS_LAYOUT_OK : MDS_LAYOUT_OUT_OF_MEMORY;
    }
    NeighbourHeaps heaps(n, k);
    Candidates fresh(n, std::min(k, kNewCandidates)), old(n, std::min(k, kOldCandidates));
    if (!heaps.made() || !fresh.made() || !old.made()) {
        return MDS_LAYOUT_OUT_OF_MEMORY;
    }
    start_heaps(distances, heaps, random);
    for (int round = 0; round < kMostRounds; ++round) {
        gather(heaps, fresh, old, random);
        const long improved = join_round(distances, heaps, fresh, old, round, progress);
        if (improved < 0) {
            return MDS_LAYOUT_CANCELLED;
        }
        if (improved <= kSettled * n * k) {
            break;
        }
    }
    store_sorted(heaps, near);
    return MDS_LAYOUT_OK;
}
