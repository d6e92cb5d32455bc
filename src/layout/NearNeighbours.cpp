#include "layout/NearNeighbours.h"

#include "basic/MemoryBound.h"
#include "layout/MdsLayoutResult.h"
#include "layout/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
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
        : most(mostPerPoint), partner(static_cast<size_t>(points) * mostPerPoint), count(points) {}
    bool made() const { return partner.data() && count.data(); }

    const int* of(long i) const { return &partner[static_cast<size_t>(i) * most]; }
    // A max-heap by the priority that priorityOf(partner) gives: a full list takes a new
    // partner in place of its root. A priority too low to get in is turned away before the
    // list is searched. The priorities are drawn again where they are compared rather than
    // kept: a quarter of a million points' would take 39 MB.
    template <class Priority> void add(long i, int j, Priority priorityOf) {
        int* list = &partner[static_cast<size_t>(i) * most];
        const float p = priorityOf(j);
        int s = count[i];
        if ((s == most && !(p < priorityOf(list[0]))) || listed(list, s, j)) {
            return;
        }
        if (s < most) {
            ++count[i];
            for (int parent = (s - 1) / 2; s > 0 && priorityOf(list[parent]) < p;
                 s = parent, parent = (s - 1) / 2) {
                list[s] = list[parent];
            }
        } else {
            s = 0;
            for (int child = 1; child < most; s = child, child = 2 * s + 1) {
                float higher = priorityOf(list[child]);
                if (child + 1 < most) {
                    const float right = priorityOf(list[child + 1]);
                    if (right > higher) {
                        ++child;
                        higher = right;
                    }
                }
                if (!(higher > p)) {
                    break;
                }
                list[s] = list[child];
            }
        }
        list[s] = j;
    }

    int most;
    MdsArray<int> partner;
    MdsArray<int> count;
};

// A range of points, or of other units of work, [first, end).
struct Chunk {
    long first, end;
    bool holds(long i) const { return i >= first && i < end; }
    // Part p of `parts` parts about equal in size.
    Chunk part(int p, int parts) const {
        const long size = end - first;
        return {first + size * p / parts, first + size * (p + 1) / parts};
    }
};

// The threads of a descent, and the parts its work is split in.
struct Crew {
    WorkerPool& pool;
    int parts() const { return pool.threads(); }
    template <class Part> void run(Part part) const {
        pool.run(parts(), [&part](int p) { part(p); });
    }
    // Runs part(range) on each part of [0, units).
    template <class Part> void split(long units, Part part) const {
        run([&](int p) { part(Chunk{0, units}.part(p, parts())); });
    }
};

// A draw of its own for each unit of work (a point, a node of a tree, a pair), so that what is
// drawn does not depend on which thread draws it, nor in which order.
MdsPairRandom unit_random(uint64_t seed, uint64_t unit) {
    MdsPairRandom mixed(seed ^ unit);
    return MdsPairRandom(mixed.next());
}

// Every point gets k different random partners among the points numbered near it: where
// the points come in the order of a tree's leaves, those are points alike, and among points
// equally far the start's partners stay, so that their bonds join points near in memory.
void start_lists(const PointDistances& distances, NeighbourLists& lists, uint64_t seed,
                 const Crew& crew) {
    const long n = lists.n;
    const long reach = std::max<long>(kStartReach, 2L * lists.k);
    crew.split(n, [&](Chunk own) {
        const size_t first = static_cast<size_t>(own.first) * lists.k;
        const size_t end = static_cast<size_t>(own.end) * lists.k;
        std::fill(lists.distance.data() + first, lists.distance.data() + end, INFINITY);
        std::fill(lists.partner.data() + first, lists.partner.data() + end, -1);
        std::fill(lists.farthest.data() + own.first, lists.farthest.data() + own.end, INFINITY);
        for (long i = own.first; i < own.end; ++i) {
            MdsPairRandom random = unit_random(seed, static_cast<uint64_t>(i));
            const long from = std::max(0L, std::min(i - reach, n - 1 - 2 * reach));
            const long last = std::min(n - 1, from + 2 * reach);
            for (int placed = 0; placed < lists.k;) {
                long j = from + random.below(last - from);
                j += j >= i;
                placed +=
                    lists.push(i, static_cast<int>(j), static_cast<float>(distances.between(i, j)));
            }
        }
    });
}

// A pair to offer to one point's list: `other` at distance d.
struct Offer {
    int point, other;
    float d;
};

// The offers of one thread's share of a block of work, by the part of the points whose lists
// take them.
struct OfferBins {
    OfferBins(long points, int parts)
        : n(points), bins(static_cast<size_t>(parts)),
          scratch(std::max<long>(kLeafSize, kNewCandidates + kOldCandidates)) {}
    // Point p against each of `count` others: the pairs that may improve either list as it
    // stood when the block began. May throw bad_alloc.
    void offer(const PointDistances& distances, const NeighbourLists& lists, int p,
               const int* others, int count) {
        distances.fromPoint(p, others, count, scratch.data());
        for (int o = 0; o < count; ++o) {
            const float d = static_cast<float>(scratch[static_cast<size_t>(o)]);
            if (d < lists.farthest[p]) {
                binOf(p).push_back({p, others[o], d});
            }
            if (d < lists.farthest[others[o]]) {
                binOf(others[o]).push_back({others[o], p, d});
            }
        }
    }
    std::vector<Offer>& binOf(int point) {
        return bins[static_cast<size_t>(static_cast<long>(point) * bins.size() / n)];
    }

    long n;
    std::vector<std::vector<Offer>> bins;
    std::vector<double> scratch;
};

// The join of many pairs, block by block: every pair of a block is compared against the lists
// as they stood when the block began, so that the threads only read them, and then the pairs
// that may improve a list are offered to it, each thread taking those of a part of the points
// in the same order; so the lists end the same for any number of threads. offer(unit, bins)
// offers the pairs of one unit of work; done(units) is told after each block how many units
// are done, and stops the join by returning false. The number of neighbour slots improved, -1
// when stopped, -2 when memory runs out.
template <class OfferUnit, class Done>
long join_in_blocks(NeighbourLists& lists, long units, long blockUnits, const Crew& crew,
                    OfferUnit offer, Done done) {
    std::vector<OfferBins> shares(static_cast<size_t>(crew.parts()),
                                  OfferBins(lists.n, crew.parts()));
    std::vector<long> taken(static_cast<size_t>(crew.parts()));
    std::vector<char> made(static_cast<size_t>(crew.parts()));
    long improved = 0;
    for (long first = 0; first < units; first += blockUnits) {
        const Chunk block{first, std::min(units, first + blockUnits)};
        crew.run([&](int p) {
            OfferBins& share = shares[static_cast<size_t>(p)];
            const Chunk own = block.part(p, crew.parts());
            try {
                for (std::vector<Offer>& bin : share.bins) {
                    bin.clear();
                }
                for (long unit = own.first; unit < own.end; ++unit) {
                    offer(unit, own, share);
                }
                made[static_cast<size_t>(p)] = 1;
            } catch (const std::bad_alloc&) {
                made[static_cast<size_t>(p)] = 0;
            }
        });
        if (std::find(made.begin(), made.end(), 0) != made.end()) {
            return -2;
        }
        crew.run([&](int p) {
            long found = 0;
            for (const OfferBins& share : shares) {
                for (const Offer& pair : share.bins[static_cast<size_t>(p)]) {
                    found += lists.push(pair.point, pair.other, pair.d);
                }
            }
            taken[static_cast<size_t>(p)] = found;
        });
        improved += std::accumulate(taken.begin(), taken.end(), 0L);
        if (!done(block.end)) {
            return -1;
        }
    }
    return improved;
}

// The working arrays of the trees: the points in tree order and a second order to split into,
// each range of points using its own stretch of them.
struct TreeTables {
    explicit TreeTables(long points) : order(points), split(points) {}
    bool made() const { return order.data() && split.data(); }
    MdsArray<int> order, split;
};

// Points whose distances to the two points a range is split by are asked for at a time.
constexpr int kSplitBlock = 256;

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
    const int first = order[a], second = order[b];
    int* split = &tables.split[static_cast<size_t>(begin)];
    int front = 0, back = count;
    bool tieFirst = true;
    double toFirst[kSplitBlock], toSecond[kSplitBlock];
    for (int from = 0; from < count; from += kSplitBlock) {
        const int size = std::min(kSplitBlock, count - from);
        distances.fromPoint(first, order + from, size, toFirst);
        distances.fromPoint(second, order + from, size, toSecond);
        for (int c = 0; c < size; ++c) {
            bool nearerFirst = toFirst[c] < toSecond[c];
            if (toFirst[c] == toSecond[c]) {
                nearerFirst = tieFirst;
                tieFirst = !tieFirst;
            }
            if (nearerFirst) {
                split[front++] = order[from + c];
            } else {
                split[--back] = order[from + c];
            }
        }
    }
    if (front == 0 || front == count) {
        return begin + count / 2;
    }
    std::copy(split, split + count, order);
    return begin + front;
}

using Leaves = std::vector<std::pair<long, long>>;

// One node of a tree, the points [from, to) of tables.order, split with a draw of its own;
// the first of its second part.
long split_node(const PointDistances& distances, TreeTables& tables, uint64_t seed, long from,
                long to) {
    MdsPairRandom random =
        unit_random(seed, static_cast<uint64_t>(from) << 32 | static_cast<uint32_t>(to));
    return split_in_two(distances, tables, from, to, random);
}

// A range of at most kLeafSize points into `leaves`; a larger one split, its two parts into
// `parts`. May throw bad_alloc.
void split_or_keep(const PointDistances& distances, TreeTables& tables, uint64_t seed,
                   std::pair<long, long> range, Leaves& leaves, Leaves& parts) {
    const auto [from, to] = range;
    if (to - from <= kLeafSize) {
        leaves.push_back(range);
        return;
    }
    const long middle = split_node(distances, tables, seed, from, to);
    parts.emplace_back(from, middle);
    parts.emplace_back(middle, to);
}

// The points [begin, end) of tables.order split in two again and again down to leaves of at
// most kLeafSize points; the leaves (their first and end in tables.order) into `leaves`. May
// throw bad_alloc.
void split_range(const PointDistances& distances, TreeTables& tables, uint64_t seed, long begin,
                 long end, Leaves& leaves) {
    Leaves pending{{begin, end}};
    while (!pending.empty()) {
        const std::pair<long, long> range = pending.back();
        pending.pop_back();
        split_or_keep(distances, tables, seed, range, leaves, pending);
    }
}

// The points of tables.order split down to leaves as split_range does; the leaves in order,
// none when memory runs out. The top of the tree is split on one thread, until there are ranges
// enough for every thread.
Leaves split_down(const PointDistances& distances, TreeTables& tables, uint64_t seed,
                  const Crew& crew) {
    const long n = distances.count();
    std::iota(tables.order.data(), tables.order.data() + n, 0);
    try {
        Leaves ranges{{0, n}}, leaves;
        const size_t enough = 4 * static_cast<size_t>(crew.parts());
        while (ranges.size() < enough) {
            Leaves next;
            for (const std::pair<long, long>& range : ranges) {
                split_or_keep(distances, tables, seed, range, leaves, next);
            }
            if (next.empty()) {
                break;
            }
            ranges = std::move(next);
        }
        std::vector<Leaves> found(ranges.size());
        std::vector<char> made(ranges.size(), 1);
        crew.split(static_cast<long>(ranges.size()), [&](Chunk own) {
            for (long r = own.first; r < own.end; ++r) {
                const auto [from, to] = ranges[static_cast<size_t>(r)];
                try {
                    split_range(distances, tables, seed, from, to, found[static_cast<size_t>(r)]);
                } catch (const std::bad_alloc&) {
                    made[static_cast<size_t>(r)] = 0;
                }
            }
        });
        if (std::find(made.begin(), made.end(), 0) != made.end()) {
            return {};
        }
        for (const Leaves& more : found) {
            leaves.insert(leaves.end(), more.begin(), more.end());
        }
        std::sort(leaves.begin(), leaves.end());
        return leaves;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// One tree, all pairs of each leaf compared. Points alike tend to share a leaf, so a few trees
// give most points near partners before the first round. -2 when memory runs out.
long join_tree(const PointDistances& distances, NeighbourLists& lists, TreeTables& tables,
               uint64_t seed, const Crew& crew) {
    const Leaves leaves = split_down(distances, tables, seed, crew);
    if (leaves.empty()) {
        return -2;
    }
    constexpr long kLeavesPerBlock = 64;
    return join_in_blocks(
        lists, static_cast<long>(leaves.size()), kLeavesPerBlock, crew,
        [&](long unit, Chunk, OfferBins& bins) {
            const auto [begin, end] = leaves[static_cast<size_t>(unit)];
            const int* leaf = &tables.order[static_cast<size_t>(begin)];
            for (long p = 0; p + 1 < end - begin; ++p) {
                bins.offer(distances, lists, leaf[p], leaf + p + 1,
                           static_cast<int>(end - begin - p - 1));
            }
        },
        [](long) { return true; });
}

// The random priority of candidate j of point i in a round: drawn from the pair, so that it is
// the same whichever thread meets the pair first.
float candidate_priority(uint64_t roundSeed, long i, int j) {
    MdsPairRandom draw =
        unit_random(roundSeed, static_cast<uint64_t>(i) << 32 | static_cast<uint32_t>(j));
    return static_cast<float>(draw.next() >> 40) * 0x1.0p-24f;
}

// The partners of the points of `own` (a part of the chunk) to compare in this round, both
// ways round: those new to them and, for the points that have new ones to compare them with,
// the others. Candidates are kept by point - chunk.first. Each list takes its candidates in the
// order of the slots they come from, however the chunk is split.
void gather_part(const NeighbourLists& lists, Candidates& fresh, Candidates& old, Chunk chunk,
                 Chunk own, uint64_t roundSeed) {
    const long n = lists.n;
    const int k = lists.k;
    const long first = chunk.first;
    for (long i = own.first; i < own.end; ++i) {
        fresh.count[i - first] = 0;
        old.count[i - first] = 0;
    }
    for (long i = 0; i < n; ++i) {
        const bool mine = own.holds(i);
        for (int s = 0; s < k; ++s) {
            const size_t slot = static_cast<size_t>(i) * k + s;
            const int j = lists.partner[slot];
            if (mine && (lists.fresh[slot] & kFresh)) {
                fresh.add(i - first, j, [&](int x) { return candidate_priority(roundSeed, i, x); });
            }
            if ((lists.fresh[slot] & kFreshBack) && own.holds(j)) {
                fresh.add(j - first, static_cast<int>(i),
                          [&](int x) { return candidate_priority(roundSeed, j, x); });
            }
        }
    }
    const uint64_t oldSeed = ~roundSeed;
    for (long i = 0; i < n; ++i) {
        const bool mine = own.holds(i) && fresh.count[i - first] > 0;
        for (int s = 0; s < k; ++s) {
            const size_t slot = static_cast<size_t>(i) * k + s;
            const int j = lists.partner[slot];
            if (mine && !(lists.fresh[slot] & kFresh)) {
                old.add(i - first, j, [&](int x) { return candidate_priority(oldSeed, i, x); });
            }
            if (!(lists.fresh[slot] & kFreshBack) && own.holds(j) && fresh.count[j - first] > 0) {
                old.add(j - first, static_cast<int>(i),
                        [&](int x) { return candidate_priority(oldSeed, j, x); });
            }
        }
    }
}

// The candidates of the chunk's points, each thread gathering those of a part of them. The
// pairs that got in are new no more, on both sides: looked up from the candidates, so that no
// pass over every list is needed for it. A slot's flags are cleared in two steps, as one slot
// may lose its new flag to one thread and its new-back flag to another.
void gather(NeighbourLists& lists, Candidates& fresh, Candidates& old, Chunk chunk,
            uint64_t roundSeed, const Crew& crew) {
    const long first = chunk.first;
    crew.run([&](int p) {
        gather_part(lists, fresh, old, chunk, chunk.part(p, crew.parts()), roundSeed);
    });
    for (const unsigned char flag : {kFresh, kFreshBack}) {
        crew.run([&](int p) {
            const Chunk own = chunk.part(p, crew.parts());
            for (long i = own.first; i < own.end; ++i) {
                const int* taken = fresh.of(i - first);
                for (int c = 0; c < fresh.count[i - first]; ++c) {
                    if (flag == kFresh) {
                        lists.clearFlag(i, taken[c], kFresh);
                    } else {
                        lists.clearFlag(taken[c], static_cast<int>(i), kFreshBack);
                    }
                }
            }
        });
    }
}

// Points of a chunk whose candidates are joined in one block.
constexpr long kJoinBlock = 2048;

// Compares the new candidates of every point of the chunk with each other and with its old
// ones; the number of neighbour slots improved, -1 when the progress function stops it, -2
// when memory runs out.
long join_chunk(const PointDistances& distances, NeighbourLists& lists, const Candidates& fresh,
                const Candidates& old, Chunk chunk, int round, const MdsProgress& progress,
                const Crew& crew) {
    const long n = lists.n;
    long reported = chunk.first / kPointsPerReport;
    return join_in_blocks(
        lists, chunk.end - chunk.first, kJoinBlock, crew,
        [&](long c, Chunk share, OfferBins& bins) {
            if (c + kAhead < share.end) {
                lists.willJoin(distances, fresh.of(c + kAhead), fresh.count[c + kAhead]);
                lists.willJoin(distances, old.of(c + kAhead), old.count[c + kAhead]);
            }
            const int* news = fresh.of(c);
            const int* olds = old.of(c);
            int others[kNewCandidates + kOldCandidates];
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
                bins.offer(distances, lists, news[a], others, count);
            }
        },
        [&](long done) {
            const long point = chunk.first + done;
            if (!progress || point / kPointsPerReport == reported) {
                return true;
            }
            reported = point / kPointsPerReport;
            return progress((round + 1 + static_cast<double>(point) / n) / (kMostRounds + 1));
        });
}

// One round, chunk by chunk: the points of a later chunk see what the earlier ones found, and
// a pair that came in after its point's chunk is new to it in the next round.
// The number of neighbour slots improved, -1 when the progress function stops it, -2 when
// memory runs out.
long join_round(const PointDistances& distances, NeighbourLists& lists, Candidates& fresh,
                Candidates& old, long chunkPoints, int round, MdsPairRandom& random,
                const MdsProgress& progress, const Crew& crew) {
    const long n = lists.n;
    long improved = 0;
    for (long first = 0; first < n; first += chunkPoints) {
        const Chunk chunk{first, std::min(n, first + chunkPoints)};
        gather(lists, fresh, old, chunk, random.next(), crew);
        const long found = join_chunk(distances, lists, fresh, old, chunk, round, progress, crew);
        if (found < 0) {
            return found;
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
            const MdsProgress& progress, long chunkPoints, int threads) {
    const long n = lists.n;
    const int k = lists.k;
    WorkerPool pool(threads);
    const Crew crew{pool};
    start_lists(distances, lists, random.next(), crew);
    {
        TreeTables trees(n);
        if (!trees.made()) {
            return MDS_LAYOUT_OUT_OF_MEMORY;
        }
        for (int tree = 0; tree < kTrees; ++tree) {
            if (join_tree(distances, lists, trees, random.next(), crew) < 0) {
                return MDS_LAYOUT_OUT_OF_MEMORY;
            }
            if (progress && !progress((tree + 1.0) / kTrees / (kMostRounds + 1))) {
                return MDS_LAYOUT_CANCELLED;
            }
        }
    }
    // The trees' tables came from the heap, whose freed pages the candidates' blocks would not
    // reuse.
    ReturnFreedMemory();
    const long chunk = std::min(n, chunkPoints);
    Candidates fresh(chunk, std::min(k, kNewCandidates)), old(chunk, std::min(k, kOldCandidates));
    if (!fresh.made() || !old.made()) {
        return MDS_LAYOUT_OUT_OF_MEMORY;
    }
    for (int round = 0; round < kMostRounds; ++round) {
        const long improved =
            join_round(distances, lists, fresh, old, chunk, round, random, progress, crew);
        if (improved < 0) {
            return improved == -1 ? MDS_LAYOUT_CANCELLED : MDS_LAYOUT_OUT_OF_MEMORY;
        }
        if (improved <= kSettled * n * k) {
            break;
        }
    }
    return MDS_LAYOUT_OK;
}

} // namespace

int near_bonds_by_descent(const PointDistances& distances, BondSweeps& near, MdsPairRandom& random,
                          const MdsProgress& progress, long chunkPoints, int threads) {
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
    const int result =
        descend(distances, lists, random, progress, std::max(1L, chunkPoints), threads);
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
    WorkerPool pool;
    if (split_down(distances, tables, random.next(), Crew{pool}).empty()) {
        return {};
    }
    return std::vector<int>(tables.order.data(), tables.order.data() + n);
}
