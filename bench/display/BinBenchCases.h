#pragma once

#include <filesystem>
#include <functional>

class Canvas;

// The bin display's benchmark cases, shared by the headless and the OpenGL benchmark: datasets
// of 100,000 items (4 and 6 numeric dimensions of 5 bins, and a nominal of 20,000 categories
// beside a numeric of 5 bins), each timed for its first frame, which counts the bins and makes
// every occupied bin's glyph texture, and for its later frames, which draw the cached glyphs.
namespace bench {

// Runs every case on the canvas; `frame` renders it once and waits for the drawing to end.
// False, with a message, when a generated dataset does not open.
bool TimeBinCases(Canvas& canvas, const std::function<void()>& frame,
                  const std::filesystem::path& folder);

} // namespace bench
