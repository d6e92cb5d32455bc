#pragma once

// Results of the layout entries (MdsLayout.h) and of their stages. Every failure leaves
// the caller's arrays untouched.
constexpr int MDS_LAYOUT_OK = 0;
// Bad counts, null arrays, or a distance (or given start coordinate) that is not finite.
constexpr int MDS_LAYOUT_INVALID_INPUT = 1;
constexpr int MDS_LAYOUT_OUT_OF_MEMORY = 2;
// The iteration ran off to infinity (distances too large for the layout's arithmetic).
constexpr int MDS_LAYOUT_DIVERGED = 3;
// The progress function asked the layout to stop.
constexpr int MDS_LAYOUT_CANCELLED = 4;
