// Quality of the spring-model layouts against SMACOF on the same distances: for each data set,
// size and seed the time, stress-1 after optimal scaling of the layout's distances and, for the
// Gaussian mixture and the presence sets (digits among them), trustworthiness at 10 neighbours.
// Two roads of the engine: mds_layout on the distance matrix (the dimension layouts), and, at the
// item budget of 50 bonds / 200 iterations, mds_layout_of_distances, which asks for the distances
// as it needs them (the item layouts; with presence distances, those of the items). Above 8,192
// points the second finds its near bonds by descent, below it is the first draw for draw. The item
// road is also measured on a fixed random subsample of 5,000 points (all of them when there are
// fewer), with exact neighbours among the subsample, so that sizes whose pairs are too many to
// measure, such as 100,000, are measured too; above 16,000 points only the item road runs and only
// on the subsample. The data sets are Gaussian mixtures, a swiss roll, the unit square, generated
// presence sets and scikit-learn's digits as presence sets (a pixel above 8 present: the first n
// of its 1,797 items, all of them once, at the first size as large; skipped without scikit-learn).
// SMACOF runs through the shipped smacof.py when the system's Python has scikit-learn; the column
// is skipped otherwise. Flags: --no-smacof-8000 skips SMACOF from n = 8000 on (minutes per seed),
// --no-smacof skips it everywhere, --sizes=1000,2000 picks the sizes (1,000, 2,000, 8,000 and
// 16,000 by default; the matrix of 16,000 takes 1 GB), --data=swiss the data sets whose names
// begin so, --item-budget-only runs 50 bonds / 200 iterations only. The layouts' figures are taken
// from their output, which the program shows; SMACOF's from its positions.

#include "basic/UnitRandom.h"
#include "layout/MdsLayout.h"
#include "layout/PresenceSets.h"
#include "support/LayoutMeasures.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Points = std::vector<std::vector<double>>;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class Normal {
public:
    explicit Normal(std::mt19937_64& random) : random_(random) {}
    // Box-Muller, so the data are the same with every standard library.
    double operator()() {
        double u = (random_() >> 11) * 0x1.0p-53, v = (random_() >> 11) * 0x1.0p-53;
        return std::sqrt(-2.0 * std::log(1.0 - u)) * std::cos(2.0 * M_PI * v);
    }

private:
    std::mt19937_64& random_;
};

double uniform(std::mt19937_64& random) {
    return (random() >> 11) * 0x1.0p-53;
}

Points gaussian_clusters(int n, int dims, int clusters, double centreSpread, unsigned seed) {
    std::mt19937_64 random(seed);
    Normal normal(random);
    Points centres(clusters, std::vector<double>(dims));
    for (auto& centre : centres) {
        for (double& x : centre) {
            x = centreSpread * normal();
        }
    }
    Points points(n, std::vector<double>(dims));
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < dims; ++k) {
            points[i][k] = centres[i % clusters][k] + normal();
        }
    }
    return points;
}

Points swiss_roll(int n, unsigned seed) {
    std::mt19937_64 random(seed);
    Points points(n, std::vector<double>(3));
    for (auto& point : points) {
        double t = 1.5 * M_PI * (1 + 2 * uniform(random));
        point = {t * std::cos(t), 21 * uniform(random), t * std::sin(t)};
    }
    return points;
}

Points unit_square(int n, unsigned seed) {
    std::mt19937_64 random(seed);
    Points points(n, std::vector<double>(2));
    for (auto& point : points) {
        point = {uniform(random), uniform(random)};
    }
    return points;
}

// Items over `features` features in clusters: each cluster has its own chance of each
// feature (`common` for `perCluster` features of its own, `rare` for the rest), and every
// item draws its features from its cluster's chances.
PresenceSets presence_clusters(int n, int features, int clusters, int perCluster, double common,
                               double rare, unsigned seed) {
    std::mt19937_64 random(seed);
    std::vector<std::vector<double>> chance(clusters, std::vector<double>(features, rare));
    for (auto& chances : chance) {
        for (int f = 0; f < perCluster; ++f) {
            chances[random() % features] = common;
        }
    }
    PresenceSets sets(n, features);
    for (int i = 0; i < n; ++i) {
        for (int f = 0; f < features; ++f) {
            if (uniform(random) < chance[i % clusters][f]) {
                sets.markPresent(i, f);
            }
        }
    }
    return sets;
}

// The distances of a data set, computed when asked for.
class EuclideanPoints : public PointDistances {
public:
    explicit EuclideanPoints(Points points) : points_(std::move(points)) {}
    long count() const override { return static_cast<long>(points_.size()); }
    double between(long i, long j) const override {
        double sum = 0;
        for (size_t k = 0; k < points_[i].size(); ++k) {
            double d = points_[i][k] - points_[j][k];
            sum += d * d;
        }
        return std::sqrt(sum);
    }

private:
    Points points_;
};

// Presence distances as the item layouts compute them.
class PresenceItems : public PointDistances {
public:
    explicit PresenceItems(PresenceSets sets) : sets_(std::move(sets)), distances_(sets_, 1.0) {}
    long count() const override { return sets_.count(); }
    double between(long i, long j) const override { return distances_.between(i, j); }

private:
    PresenceSets sets_;
    PresenceDistances distances_;
};

// The lower triangle of the distances in one block, rows as mds_layout reads them.
class Matrix {
public:
    explicit Matrix(const PointDistances& distances)
        : n_(static_cast<int>(distances.count())), cells_(static_cast<size_t>(n_) * (n_ - 1) / 2),
          rows_(n_) {
        for (int i = 0; i < n_; ++i) {
            rows_[i] = cells_.data() + (i > 0 ? static_cast<size_t>(i) * (i - 1) / 2 : 0);
            for (int j = 0; j < i; ++j) {
                rows_[i][j] = distances.between(i, j);
            }
        }
    }
    int size() const { return n_; }
    double** rows() { return rows_.data(); }
    double at(int i, int j) const { return i == j ? 0.0 : i > j ? rows_[i][j] : rows_[j][i]; }

private:
    int n_;
    std::vector<double> cells_;
    std::vector<double*> rows_;
};

using bench::SubsetDistances;
using Layout = bench::PlaneLayout;

// Up to this many points the matrix road runs, and the measures take all pairs.
constexpr int kAllPairsUpTo = 16000;

struct Measure {
    double seconds = 0, stress = -1, trust = -1, subsampleStress = -1, subsampleTrust = -1;
};

// One layout by `road`, which fills the output arrays and gives the engine's result.
template <class Road>
Measure spring_layout(const PointDistances& distances, const SubsetDistances& subset, long seed,
                      bool trust, Road road) {
    const int n = static_cast<int>(distances.count());
    Layout layout{std::vector<double>(n), std::vector<double>(n)};
    double* out[] = {layout.x.data(), layout.y.data()};
    SeedUnitRandom(seed);
    auto start = Clock::now();
    int result = road(out);
    Measure measure;
    measure.seconds = seconds_since(start);
    if (result != MDS_LAYOUT_OK) {
        std::printf("the layout failed with %d\n", result);
        std::exit(1);
    }
    if (n <= kAllPairsUpTo) {
        measure.stress = bench::StressAfterScaling(distances, layout);
        if (trust) {
            measure.trust = bench::Trustworthiness(distances, layout, 10);
        }
    }
    const Layout part = layout.of(subset.members());
    measure.subsampleStress = bench::StressAfterScaling(subset, part);
    if (trust) {
        measure.subsampleTrust = bench::Trustworthiness(subset, part, 10);
    }
    return measure;
}

const char* kPython = "/usr/bin/python3";

bool smacof_available() {
    std::string command = std::string(kPython) + " -c 'import sklearn' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

class Smacof {
public:
    Smacof() {
        char folder[] = "/tmp/layout-quality-XXXXXX";
        if (mkdtemp(folder)) {
            folder_ = folder;
        }
    }
    ~Smacof() {
        std::remove(matrix_file().c_str());
        std::remove(positions_file().c_str());
        if (!folder_.empty()) {
            rmdir(folder_.c_str());
        }
    }
    Smacof(const Smacof&) = delete;
    Smacof& operator=(const Smacof&) = delete;

    bool write(const Matrix& matrix) {
        FILE* file = folder_.empty() ? nullptr : std::fopen(matrix_file().c_str(), "wb");
        if (!file) {
            return false;
        }
        std::vector<double> row(matrix.size());
        bool written = true;
        for (int i = 0; i < matrix.size() && written; ++i) {
            for (int j = 0; j < matrix.size(); ++j) {
                row[j] = matrix.at(i, j);
            }
            written = std::fwrite(row.data(), sizeof(double), row.size(), file) == row.size();
        }
        return std::fclose(file) == 0 && written;
    }

    bool run(const Matrix& matrix, const PointDistances& distances, long seed, bool trust,
             Measure* measure) {
        std::string command = std::string(kPython) + " " + NURK_SOURCE_DIR +
                              "/bench/layout/smacof.py " + matrix_file() + " " +
                              std::to_string(matrix.size()) + " " + std::to_string(seed) + " " +
                              positions_file();
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            return false;
        }
        double seconds = -1;
        bool read = std::fscanf(pipe, "%lf", &seconds) == 1;
        if (pclose(pipe) != 0 || !read) {
            return false;
        }
        const int n = matrix.size();
        std::vector<double> positions(2 * static_cast<size_t>(n));
        FILE* file = std::fopen(positions_file().c_str(), "rb");
        bool complete = file && std::fread(positions.data(), sizeof(double), positions.size(),
                                           file) == positions.size();
        if (file) {
            std::fclose(file);
        }
        if (!complete) {
            return false;
        }
        Layout layout{std::vector<double>(n), std::vector<double>(n)};
        for (int i = 0; i < n; ++i) {
            layout.x[i] = positions[2 * i];
            layout.y[i] = positions[2 * i + 1];
        }
        measure->seconds = seconds;
        measure->stress = bench::StressAfterScaling(distances, layout);
        measure->trust = trust ? bench::Trustworthiness(distances, layout, 10) : -1;
        return true;
    }

private:
    std::string matrix_file() const { return folder_ + "/matrix.f64"; }
    std::string positions_file() const { return folder_ + "/positions.f64"; }
    std::string folder_;
};

struct DataSet {
    const char* name;
    bool trust;
    std::unique_ptr<PointDistances> (*make)(int n);
};

std::unique_ptr<PointDistances> euclidean(Points points) {
    return std::make_unique<EuclideanPoints>(std::move(points));
}

std::unique_ptr<PointDistances> presence(PresenceSets sets) {
    return std::make_unique<PresenceItems>(std::move(sets));
}

// The first n of the digits (all when n is larger) as digits.py writes them; none without
// scikit-learn.
std::unique_ptr<PointDistances> digits(int n) {
    char file[] = "/tmp/layout-digits-XXXXXX";
    const int descriptor = mkstemp(file);
    if (descriptor < 0) {
        return nullptr;
    }
    close(descriptor);
    const std::string command = std::string(kPython) + " " + NURK_SOURCE_DIR +
                                "/bench/layout/digits.py " + file + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    int items = 0, pixels = 0;
    const bool told = pipe && std::fscanf(pipe, "%d %d", &items, &pixels) == 2;
    const bool ran = pipe && pclose(pipe) == 0 && told;
    std::vector<unsigned char> present(static_cast<size_t>(items) * pixels);
    FILE* bytes = ran ? std::fopen(file, "rb") : nullptr;
    const bool read =
        bytes && std::fread(present.data(), 1, present.size(), bytes) == present.size();
    if (bytes) {
        std::fclose(bytes);
    }
    std::remove(file);
    if (!read) {
        return nullptr;
    }
    const int kept = std::min(n, items);
    PresenceSets sets(kept, pixels);
    for (int i = 0; i < kept; ++i) {
        for (int f = 0; f < pixels; ++f) {
            if (present[static_cast<size_t>(i) * pixels + f]) {
                sets.markPresent(i, f);
            }
        }
    }
    return presence(std::move(sets));
}

const DataSet kDataSets[] = {
    {"mixture 10x50-d", true,
     [](int n) { return euclidean(gaussian_clusters(n, 50, 10, 1.0, 11)); }},
    {"blobs 6x10-d", false, [](int n) { return euclidean(gaussian_clusters(n, 10, 6, 5.0, 12)); }},
    {"swiss roll 3-d", false, [](int n) { return euclidean(swiss_roll(n, 13)); }},
    {"unit square", false, [](int n) { return euclidean(unit_square(n, 14)); }},
    // 30 dimensions, 10 kinds of item of 15 common dimensions each.
    {"presence 30", true,
     [](int n) { return presence(presence_clusters(n, 30, 10, 15, 0.8, 0.2, 15)); }},
    // 300 sparse terms, 20 topics of 20 terms each.
    {"terms 300", true,
     [](int n) { return presence(presence_clusters(n, 300, 20, 20, 0.5, 0.02, 16)); }},
    {"digits", true, digits},
};

const long kSeeds[] = {1, 2, 3};

std::string figure(double value, const char* format) {
    if (value < 0) {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    bool smacofAt8000 = true, smacofAtAll = true, itemBudgetOnly = false;
    const char* only = nullptr;
    std::vector<int> sizes{1000, 2000, 8000, 16000};
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--no-smacof-8000") == 0) {
            smacofAt8000 = false;
        } else if (std::strcmp(argv[a], "--no-smacof") == 0) {
            smacofAtAll = false;
        } else if (std::strncmp(argv[a], "--data=", 7) == 0) {
            only = argv[a] + 7;
        } else if (std::strcmp(argv[a], "--item-budget-only") == 0) {
            itemBudgetOnly = true;
        } else if (std::strncmp(argv[a], "--sizes=", 8) == 0) {
            sizes.clear();
            for (const char* p = argv[a] + 8; *p;) {
                char* end = nullptr;
                sizes.push_back(static_cast<int>(std::strtol(p, &end, 10)));
                p = *end == ',' ? end + 1 : end;
                if (end == p && *p) {
                    break;
                }
            }
        } else {
            std::fprintf(stderr,
                         "usage: %s [--no-smacof | --no-smacof-8000] [--sizes=1000,2000] "
                         "[--data=swiss] [--item-budget-only]\n",
                         argv[0]);
            return 2;
        }
    }
    const bool smacof = smacofAtAll && smacof_available();
    std::printf("spring-model layouts (mds_layout on the matrix; mds_layout_of_distances at the "
                "item budget) against SMACOF (max_iter 300, n_init 1)\n");
    std::printf("stress: stress-1 after optimal scaling; trust: trustworthiness at 10 "
                "neighbours\n");
    if (!smacof) {
        std::printf("SMACOF skipped: %s has no scikit-learn\n", kPython);
    }
    std::printf("5k: on a subsample of 5,000 points (all when there are fewer)\n");
    std::printf("\n%-16s %6s %7s %4s  %7s %6s %6s  %9s %6s %6s %6s %6s  %8s %6s %6s\n", "data", "n",
                "bnd/its", "seed", "matrix s", "stress", "trust", "distanc s", "stress", "trust",
                "5k str", "5k tr", "SMACOF s", "stress", "trust");
    const std::pair<int, int> budgets[] = {{50, 200}, {40, 40}, {30, 100}, {20, 20}};
    std::vector<long> measuredCount(std::size(kDataSets), -1);
    for (int requested : sizes) {
        for (size_t s = 0; s < std::size(kDataSets); ++s) {
            const DataSet& set = kDataSets[s];
            if (only && std::strncmp(set.name, only, std::strlen(only)) != 0) {
                continue;
            }
            const std::unique_ptr<PointDistances> distances = set.make(requested);
            // A data set smaller than the size asked for is measured once at its own size.
            if (!distances || distances->count() == measuredCount[s]) {
                continue;
            }
            measuredCount[s] = distances->count();
            const int n = static_cast<int>(distances->count());
            const SubsetDistances subset(*distances, bench::Subsample(n));
            std::unique_ptr<Matrix> matrix =
                n <= kAllPairsUpTo ? std::make_unique<Matrix>(*distances) : nullptr;
            Smacof runner;
            const bool withSmacof =
                smacof && matrix && (smacofAt8000 || n < 8000) && runner.write(*matrix);
            for (long seed : kSeeds) {
                Measure reference;
                reference.seconds = -1;
                if (withSmacof && !runner.run(*matrix, *distances, seed, set.trust, &reference)) {
                    reference = Measure();
                    reference.seconds = -1;
                }
                for (const auto& budget : budgets) {
                    // Plain names, which the layouts' lambdas can capture.
                    const int bonds = budget.first, iterations = budget.second;
                    if (itemBudgetOnly && bonds != 50) {
                        continue;
                    }
                    Measure own;
                    own.seconds = -1;
                    if (matrix) {
                        own = spring_layout(*distances, subset, seed, set.trust, [&](double** out) {
                            return mds_layout(n, 1, matrix->rows(), 2, out, bonds, iterations, 0);
                        });
                    }
                    const bool first = bonds == 50;
                    Measure asked;
                    asked.seconds = -1;
                    if (first) {
                        asked =
                            spring_layout(*distances, subset, seed, set.trust, [&](double** out) {
                                return mds_layout_of_distances(*distances, 2, out, bonds,
                                                               iterations, {});
                            });
                    } else if (!matrix) {
                        continue;
                    }
                    std::printf(
                        "%-16s %6d %3d/%-3d %4ld  %7s %6s %6s  %9s %6s %6s %6s %6s  %8s %6s "
                        "%6s\n",
                        set.name, n, bonds, iterations, seed, figure(own.seconds, "%.3f").c_str(),
                        figure(own.stress, "%.3f").c_str(), figure(own.trust, "%.3f").c_str(),
                        figure(asked.seconds, "%.3f").c_str(), figure(asked.stress, "%.3f").c_str(),
                        figure(asked.trust, "%.3f").c_str(),
                        figure(asked.subsampleStress, "%.3f").c_str(),
                        figure(asked.subsampleTrust, "%.3f").c_str(),
                        first ? figure(reference.seconds, "%.2f").c_str() : "",
                        first ? figure(reference.stress, "%.3f").c_str() : "",
                        first ? figure(reference.trust, "%.3f").c_str() : "");
                    std::fflush(stdout);
                }
            }
        }
    }
    return 0;
}
