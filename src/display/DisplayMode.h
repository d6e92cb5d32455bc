#pragma once

// The display ids, shared by the main frame, the mode manager, the canvas projection and the
// displays.
namespace DisplayMode {
constexpr int None = 100;                // the canvas shows nothing
constexpr int Var = 101;                 // the Value and Relation display
constexpr int ParallelCoordinates = 102; // the parallel-coordinates display
constexpr int Image = 111;               // the image display
constexpr int Bin = 112;                 // the bin display
} // namespace DisplayMode
