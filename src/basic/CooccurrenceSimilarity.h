#pragma once

#include "basic/DimensionSimilarity.h"

// Distances of dimensions whose values mean presence (|value| >= 0.5) or absence: one minus
// the weighted mean of the two conditional shares "present together / present".
class CooccurrenceSimilarity final : public DimensionSimilarity {
public:
    CooccurrenceSimilarity() = default;
    // Followed by init(n, 2).
    explicit CooccurrenceSimilarity(int n);

    // Bins are ignored.
    bool init(int n, int bins) override;
    std::uint64_t bytesFor(int n, int bins) const override;
    bool addRow(const std::vector<double>& values) override;
    bool finish() override;

    // Clamped to [0,1]; 0.5 weighs both shares alike.
    void setWeight(double w);
    double weight() const { return weight_; }

private:
    double distanceOf(double together, double b, double c) const;

    // In how many items each dimension was present.
    std::vector<double> counts_;
    double weight_ = 0.5;
    // The dimensions present in the row being added, kept between rows to spare allocations.
    std::vector<int> present_;
};
