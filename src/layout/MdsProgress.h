#pragma once

#include <functional>

// Told the share of a layout done so far, from 0 to 1, as the layout goes; returning false
// stops the layout. An empty function is never told and never stops it.
using MdsProgress = std::function<bool(double done)>;

// One stage of a layout, spanning [from, to] of the whole one's progress.
class MdsProgressStage {
public:
    MdsProgressStage(const MdsProgress& whole, double from, double to)
        : whole_(whole), from_(from), to_(to) {}
    // The stage's own share done, from 0 to 1; false when the layout is to stop.
    bool operator()(double done) const { return !whole_ || whole_(from_ + (to_ - from_) * done); }

private:
    const MdsProgress& whole_;
    double from_, to_;
};
