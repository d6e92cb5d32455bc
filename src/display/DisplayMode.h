#pragma once

// The display ids, shared by the main frame, the mode manager, the canvas projection and the
// displays. The numbers are the ids the displays are known by in their tests and traces.
enum class DisplayMode {
    None = 100,                // the canvas shows nothing
    Var = 101,                 // the Value and Relation display
    ParallelCoordinates = 102, // the parallel-coordinates display
    Image = 111,               // the image display
    Bin = 112,                 // the bin display
};

// The id as a number, for traces.
constexpr int DisplayModeId(DisplayMode mode) {
    return static_cast<int>(mode);
}
