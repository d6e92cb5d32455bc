#include "layout/NearestSampled.h"

#include <algorithm>

namespace {

// The sampled points on either side of a point, in number, that it starts from.
constexpr long kWindow = 2;

} // namespace

NearestSampled nearest_sampled(const PointDistances& distances, long stride,
                               const BondSweeps& sampleNear) {
    const long n = distances.count(), sampleCount = (n - 1) / stride + 1;
    NearestSampled nearest{std::vector<int>(static_cast<size_t>(n)),
                           std::vector<float>(static_cast<size_t>(n))};
    // The point that last looked at each sampled point, so that none is asked for twice.
    std::vector<long> seenBy(static_cast<size_t>(sampleCount), -1);
    std::vector<int> looked, asked;
    std::vector<double> found;
    for (long i = 0; i < n; ++i) {
        looked.clear();
        auto look = [&](long s) {
            if (seenBy[static_cast<size_t>(s)] != i) {
                seenBy[static_cast<size_t>(s)] = i;
                looked.push_back(static_cast<int>(s));
            }
        };
        const long before = i / stride;
        for (long s = std::max(0L, before - kWindow + 1);
             s < std::min(sampleCount, before + kWindow + 1); ++s) {
            look(s);
            for (int k = 0; k < sampleNear.slots; ++k) {
                look(sampleNear.partner[static_cast<size_t>(s) * sampleNear.slots + k]);
            }
        }
        asked.resize(looked.size());
        found.resize(looked.size());
        for (size_t c = 0; c < looked.size(); ++c) {
            asked[c] = static_cast<int>(looked[c] * stride);
        }
        distances.fromPoint(i, asked.data(), static_cast<int>(asked.size()), found.data());
        // The nearest, equal distances by sample number.
        size_t best = 0;
        for (size_t c = 1; c < looked.size(); ++c) {
            if (found[c] < found[best] || (found[c] == found[best] && looked[c] < looked[best])) {
                best = c;
            }
        }
        nearest.sampled[static_cast<size_t>(i)] = looked[best];
        nearest.given[static_cast<size_t>(i)] = static_cast<float>(found[best]);
    }
    return nearest;
}
