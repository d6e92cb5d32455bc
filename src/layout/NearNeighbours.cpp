#include "layout/NearNeighbours.h"

#include "layout/MdsLayoutResult.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int kMostRounds = 12;
// At most this many new and old partners of a point are compared with each other in a round:
// the old ones have met most of the others already.
constexpr int kNewCandidates = 25, kOldCandidates = 12;
// A round that improves fewer than this share of all neighbour slots ends the descent.
constexpr double kSettled = 0.001;
// The candidates of the point this many ahead are fetched while a point's are joined.
constexpr long kAhead = 2;
// Points joined between two questions to the progress function.
constexpr long kPointsPerReport = 4096;
// The start: this many trees, each down to leaves of at most this many points.
constexpr int kTrees = 6;
constexpr long kLeafSize = 32;
// The start's partners of a point are at most this many places from it.
constexpr long kStartReach = 128;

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

// Whether j is among the first `count` of list, four at a time where the processor can.
bool listed(const int* list, int count, int j) {
    int t = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi32(j);
    __m128i found = _mm_setzero_si128();
    for (; t + 4 <= count; t += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(list + t));
        found = _mm_or_si128(found, _mm_cmpeq_epi32(four, wanted));
    }
    if (_mm_movemask_epi8(found)) {
        return true;
    }
#endif
    for (; t < count; ++t) {
        if (list[t] == j) {
            return true;
        }
    }
    return false;
}

// Flags of a neighbour slot (i, j): the pair came in since it was last a new candidate of i
// (kFresh), and of j (kFreshBack); a round takes each flag away once the candidate got in.
constexpr unsigned char kFresh = 1, kFreshBack = 2;

// Each point's k neighbours found so far, nearest first, with a flag per slot: the
// pair is new to either of its points.
struct NeighbourLists {
    NeighbourLists(long points, int slots)
        : n(points), k(slots), partner(static_cast<size_t>(points) * slots),
          distance(static_cast<size_t>(points) * slots), fresh(static_cast<size_t>(points) * slots),
          farthest(points) {}
    bool made() const {
        return partner.data() && distance.data() && fresh.data() && farthest.data();
    }

    // j joins i's neighbours when it is nearer than the farthest and not among them yet. The
    // distances are kept as floats, as the bonds they become are.
    bool push(long i, int j, float d) {
        if (!(d < farthest[i])) {
            return false;
        }
        const size_t first = static_cast<size_t>(i) * k;
        int* part = &partner[first];
        if (listed(part, k, j)) {
            return false;
        }
        float* dist = &distance[first];
        unsigned char* flag = &fresh[first];
        int s = k - 1;
        for (; s > 0 && dist[s - 1] > d; --s) {
            dist[s] = dist[s - 1];
            part[s] = part[s - 1];
            flag[s] = flag[s - 1];
        }
        dist[s] = d;
        part[s] = j;
        flag[s] = kFresh | kFreshBack;
        farthest[i] = dist[k - 1];
        return true;
    }

    // Takes `flag` from the slot of i that holds j, if any.
    void clearFlag(long i, int j, unsigned char flag) {
        const size_t first = static_cast<size_t>(i) * k;
        const int* part = &partner[first];
        for (int s = 0; s < k; ++s) {
            if (part[s] == j) {
                fresh[first + s] &= static_cast<unsigned char>(~flag);
                return;
            }
        }
    }

    // The points' lists and distances are asked for soon: a point's candidates lie anywhere,
    // and are joined with each other many times over.
    void willJoin(const PointDistances& distances, const int* points, int count) const {
        distances.willAsk(points, count);
        for (int c = 0; c < count; ++c) {
            const size_t first = static_cast<size_t>(points[c]) * k;
            __builtin_prefetch(&farthest[points[c]]);
            __builtin_prefetch(&partner[first]);
            __builtin_prefetch(&partner[first + k - 1]);
            __builtin_prefetch(&distance[first]);
            __builtin_prefetch(&distance[first + k - 1]);
        }
    }

    long n;
    int k;
    MdsArray<int> partner;
    MdsArray<float> distance;
    MdsArray<unsigned char> fresh;
    // Each list's last distance on its own, side by side: most pushes are turned away by it
    // without reading the list.
    MdsArray<float> farthest;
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
    bool holds(long i, int j) const { return listed(of(i), count[i], j); }
    // A max-heap by priority: a full list takes a new partner in place of its root. A
    // priority too low to get in is turned away before the list is searched.
    void add(long i, int j, float p) {
        int* list = &partner[static_cast<size_t>(i) * most];
        float* prio = &priority[static_cast<size_t>(i) * most];
        int s = count[i];
        if ((s == most && !(p < prio[0])) || listed(list, s, j)) {
            return;
        }
        if (s < most) {
            ++count[i];
            for (int parent = (s - 1) / 2; s > 0 && prio[parent] < p;
                 s = parent, parent = (s - 1) / 2) {
                list[s] = list[parent];
                prio[s] = prio[parent];
            }
        } else {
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

// Every point gets k different random partners among the points numbered near it: where
// the points come in the order of a tree's leaves, those are points alike, and among points
// equally far the start's partners stay, so that their bonds join points near in memory.
void start_lists(const PointDistances& distances, NeighbourLists& lists, MdsPairRandom& random) {
    const long n = lists.n;
    const size_t slots = static_cast<size_t>(n) * lists.k;
    std::fill(lists.distance.data(), lists.distance.data() + slots, INFINITY);
    std::fill(lists.partner.data(), lists.partner.data() + slots, -1);
    std::fill(lists.farthest.data(), lists.farthest.data() + n, INFINITY);
    const long reach = std::max<long>(kStartReach, 2L * lists.k);
    for (long i = 0; i < n; ++i) {
        const long first = std::max(0L, std::min(i - reach, n - 1 - 2 * reach));
        const long last = std::min(n - 1, first + 2 * reach);
        for (int placed = 0; placed < lists.k;) {
            long j = first + random.below(last - first);
            j += j >= i;
            placed +=
                lists.push(i, static_cast<int>(j), static_cast<float>(distances.between(i, j)));
        }
    }
}

// Point p against each of `count` others, both ways; the number of neighbour slots
// improved.
long join_all(const PointDistances& distances, NeighbourLists& lists, int p, const int* others,
              int count, double* scratch) {
    distances.fromPoint(p, others, count, scratch);
    long improved = 0;
    for (int c = 0; c < count; ++c) {
        const float d = static_cast<float>(scratch[c]);
        improved += static_cast<long>(lists.push(p, others[c], d)) + lists.push(others[c], p, d);
    }
    return improved;
}

// The working arrays of the trees: the points in tree order, a second order and two rows
// of distances to split by.
struct TreeTables {
    explicit TreeTables(long points)
        : order(points), split(points), toFirst(points), toSecond(points) {}
    bool made() const { return order.data() && split.data() && toFirst.data() && toSecond.data(); }
    MdsArray<int> order, split;
    MdsArray<double> toFirst, toSecond;
};

// Splits the points [begin, end) of tables.order in two, those nearer the first of two
// random ones of them before those nearer the second, ties going to either side in turn;
// the first of the second part. Half and half when either side would be empty, as among
// points all alike.
long split_in_two(const PointDistances& distances, TreeTables& tables, long begin, long end,
                  MdsPairRandom& random) {
    int* order = &tables.order[static_cast<size_t>(begin)];
    const int count = static_cast<int>(end - begin);
    const long a = random.below(count);
    long b = random.below(count - 1);
    b += b >= a;
    distances.fromPoint(order[a], order, count, tables.toFirst.data());
    distances.fromPoint(order[b], order, count, tables.toSecond.data());
    int* split = tables.split.data();
    int front = 0, back = count;
    bool tieFirst = true;
    for (int p = 0; p < count; ++p) {
        const double first = tables.toFirst[p], second = tables.toSecond[p];
        bool toFirst = first < second;
        if (first == second) {
            toFirst = tieFirst;
            tieFirst = !tieFirst;
        }
        if (toFirst) {
            split[front++] = order[p];
        } else {
            split[--back] = order[p];
        }
    }
    if (front == 0 || front == count) {
        return begin + count / 2;
    }
    std::copy(split, split + count, order);
    return begin + front;
}

// The points of tables.order split in two again and again down to leaves of at most kLeafSize
// points, each leaf (its first and its end in tables.order) handed to `leaf` as it comes.
template <class Leaf>
void split_down(const PointDistances& distances, TreeTables& tables, MdsPairRandom& random,
                Leaf leaf) {
    const long n = distances.count();
    std::iota(tables.order.data(), tables.order.data() + n, 0);
    std::vector<std::pair<long, long>> pending{{0, n}};
    while (!pending.empty()) {
        const auto [begin, end] = pending.back();
        pending.pop_back();
        if (end - begin > kLeafSize) {
            const long middle = split_in_two(distances, tables, begin, end, random);
            pending.emplace_back(middle, end);
            pending.emplace_back(begin, middle);
            continue;
        }
        leaf(begin, end);
    }
}

// One tree, all pairs of each leaf compared. Points alike tend to share a leaf, so a few trees
// give most points near partners before the first round.
void join_tree(const PointDistances& distances, NeighbourLists& lists, TreeTables& tables,
               MdsPairRandom& random) {
    split_down(distances, tables, random, [&](long begin, long end) {
        const int* leaf = &tables.order[static_cast<size_t>(begin)];
        for (long p = 0; p + 1 < end - begin; ++p) {
            join_all(distances, lists, leaf[p], leaf + p + 1, static_cast<int>(end - begin - p - 1),
                     tables.toFirst.data());
        }
    });
}

// The points of one chunk, [first, end), whose candidates are gathered and joined together:
// a million points' candidates at once would take some 300 MB.
struct Chunk {
    long first, end;
    bool holds(long i) const { return i >= first && i < end; }
};

// The partners of the chunk's points to compare in this round, both ways round: those new to
// them (which then are not, once they got in) and, for the points that have new ones to
// compare them with, the others. Candidates are kept by point - chunk.first.
void gather(NeighbourLists& lists, Candidates& fresh, Candidates& old, Chunk chunk,
            MdsPairRandom& random) {
    const long n = lists.n;
    const int k = lists.k;
    const long first = chunk.first;
    fresh.clear(chunk.end - first);
    old.clear(chunk.end - first);
    for (long i = 0; i < n; ++i) {
        const bool own = chunk.holds(i);
        for (int s = 0; s < k; ++s) {
            const size_t slot = static_cast<size_t>(i) * k + s;
            const int j = lists.partner[slot];
            const bool forward = own && (lists.fresh[slot] & kFresh);
            const bool back = (lists.fresh[slot] & kFreshBack) && chunk.holds(j);
            if (!forward && !back) {
                continue;
            }
            const float p = static_cast<float>(random.unit());
            if (forward) {
                fresh.add(i - first, j, p);
            }
            if (back) {
                fresh.add(j - first, static_cast<int>(i), p);
            }
        }
    }
    for (long i = 0; i < n; ++i) {
        const bool own = chunk.holds(i) && fresh.count[i - first] > 0;
        for (int s = 0; s < k; ++s) {
            const size_t slot = static_cast<size_t>(i) * k + s;
            const int j = lists.partner[slot];
            const bool toI = own && !(lists.fresh[slot] & kFresh);
            const bool toJ =
                !(lists.fresh[slot] & kFreshBack) && chunk.holds(j) && fresh.count[j - first] > 0;
            if (!toI && !toJ) {
                continue;
            }
            const float p = static_cast<float>(random.unit());
            if (toI) {
                old.add(i - first, j, p);
            }
            if (toJ) {
                old.add(j - first, static_cast<int>(i), p);
            }
        }
    }
    // The pairs that got in are new no more, on both sides: looked up from the candidates, so
    // that no pass over every list is needed for it.
    for (long i = chunk.first; i < chunk.end; ++i) {
        const int* taken = fresh.of(i - first);
        for (int c = 0; c < fresh.count[i - first]; ++c) {
            lists.clearFlag(i, taken[c], kFresh);
            lists.clearFlag(taken[c], static_cast<int>(i), kFreshBack);
        }
    }
}

// Compares the new partners of every point of the chunk with each other and with its old
// ones; the number of neighbour slots improved, or -1 when the progress function stops it.
long join_chunk(const PointDistances& distances, NeighbourLists& lists, const Candidates& fresh,
                const Candidates& old, Chunk chunk, int round, const MdsProgress& progress) {
    const long n = lists.n;
    long improved = 0;
    int others[kNewCandidates + kOldCandidates];
    double scratch[kNewCandidates + kOldCandidates];
    for (long i = chunk.first; i < chunk.end; ++i) {
        const long c = i - chunk.first;
        if (i + kAhead < chunk.end) {
            lists.willJoin(distances, fresh.of(c + kAhead), fresh.count[c + kAhead]);
            lists.willJoin(distances, old.of(c + kAhead), old.count[c + kAhead]);
        }
        const int* news = fresh.of(c);
        const int* olds = old.of(c);
        for (int a = 0; a < fresh.count[c]; ++a) {
            int count = 0;
            for (int b = a + 1; b < fresh.count[c]; ++b) {
                others[count++] = news[b];
            }
            for (int b = 0; b < old.count[c]; ++b) {
                if (news[a] != olds[b]) {
                    others[count++] = olds[b];
                }
            }
            improved += join_all(distances, lists, news[a], others, count, scratch);
        }
        if (progress && (i + 1) % kPointsPerReport == 0 &&
            !progress((round + 1 + static_cast<double>(i + 1) / n) / (kMostRounds + 1))) {
            return -1;
        }
    }
    return improved;
}

// One round, chunk by chunk: the points of a later chunk see what the earlier ones found, and
// a pair that came in after its point's chunk is new to it in the next round.
// The number of neighbour slots improved, or -1 when the progress function stops it.
long join_round(const PointDistances& distances, NeighbourLists& lists, Candidates& fresh,
                Candidates& old, long chunkPoints, int round, MdsPairRandom& random,
                const MdsProgress& progress) {
    const long n = lists.n;
    long improved = 0;
    for (long first = 0; first < n; first += chunkPoints) {
        const Chunk chunk{first, std::min(n, first + chunkPoints)};
        gather(lists, fresh, old, chunk, random);
        const long found = join_chunk(distances, lists, fresh, old, chunk, round, progress);
        if (found < 0) {
            return -1;
        }
        improved += found;
    }
    return improved;
}

// Each point's neighbours nearest first, equal distances by partner, in place; the lists'
// partners and distances then become the bonds.
void store_sorted(NeighbourLists& lists, BondSweeps& near) {
    const long n = lists.n;
    const int k = lists.k;
    int order[256], partners[256];
    float given[256];
    for (long i = 0; i < n; ++i) {
        float* dist = &lists.distance[static_cast<size_t>(i) * k];
        int* part = &lists.partner[static_cast<size_t>(i) * k];
        std::iota(order, order + k, 0);
        std::sort(order, order + k, [&](int a, int b) {
            return dist[a] < dist[b] || (dist[a] == dist[b] && part[a] < part[b]);
        });
        for (int s = 0; s < k; ++s) {
            partners[s] = part[order[s]];
            given[s] = dist[order[s]];
        }
        std::copy(partners, partners + k, part);
        std::copy(given, given + k, dist);
    }
    near.partner = std::move(lists.partner);
    near.given = std::move(lists.distance);
}

// The trees of the start and then the rounds, into lists.
int descend(const PointDistances& distances, NeighbourLists& lists, MdsPairRandom& random,
            const MdsProgress& progress, long chunkPoints) {
    const long n = lists.n;
    const int k = lists.k;
    start_lists(distances, lists, random);
    {
        TreeTables trees(n);
        if (!trees.made()) {
            return MDS_LAYOUT_OUT_OF_MEMORY;
        }
        for (int tree = 0; tree < kTrees; ++tree) {
            join_tree(distances, lists, trees, random);
            if (progress && !progress((tree + 1.0) / kTrees / (kMostRounds + 1))) {
                return MDS_LAYOUT_CANCELLED;
            }
        }
    }
    const long chunk = std::min(n, chunkPoints);
    Candidates fresh(chunk, std::min(k, kNewCandidates)), old(chunk, std::min(k, kOldCandidates));
    if (!fresh.made() || !old.made()) {
        return MDS_LAYOUT_OUT_OF_MEMORY;
    }
    for (int round = 0; round < kMostRounds; ++round) {
        const long improved =
            join_round(distances, lists, fresh, old, chunk, round, random, progress);
        if (improved < 0) {
            return MDS_LAYOUT_CANCELLED;
        }
        if (improved <= kSettled * n * k) {
            break;
        }
    }
    return MDS_LAYOUT_OK;
}

} // namespace

int near_bonds_by_descent(const PointDistances& distances, BondSweeps& near, MdsPairRandom& random,
                          const MdsProgress& progress, long chunkPoints) {
    const long n = near.n;
    const int k = near.slots;
    // Too few points to descend among, or too many slots for the sort: compare all pairs.
    if (n <= 4L * k || k > 256) {
        return near.make() && near_bonds_of_all_pairs(distances, near) ? MDS_LAYOUT_OK
                                                                       : MDS_LAYOUT_OUT_OF_MEMORY;
    }
    NeighbourLists lists(n, k);
    if (!lists.made()) {
        return MDS_LAYOUT_OUT_OF_MEMORY;
    }
    const int result = descend(distances, lists, random, progress, std::max(1L, chunkPoints));
    if (result == MDS_LAYOUT_OK) {
        store_sorted(lists, near);
    }
    return result;
}

std::vector<int> leaf_order(const PointDistances& distances, MdsPairRandom& random) {
    const long n = distances.count();
    if (n <= kLeafSize) {
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        return order;
    }
    TreeTables tables(n);
    if (!tables.made()) {
        return {};
    }
    split_down(distances, tables, random, [](long, long) {});
    return std::vector<int>(tables.order.data(), tables.order.data() + n);
}
