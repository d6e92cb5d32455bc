#pragma once

#include <optional>
#include <vector>

class Canvas;
class DataManager;
class DimensionSet;

// The id list of a VaR glyph builder: per dimension id, in order, the id itself when the canvas
// has its texture cached in the texture layer under the id, or the next element of the source
// otherwise, with the dimension appended to the list to fetch. A texture that all ids share
// (under `sharedKey`) is made from one column: when it is not cached, only the first id's
// column is fetched and the others take the texture made from it. An id that names no
// dimension is left out.
std::vector<int> ListGlyphIds(const std::vector<int>& ids, Canvas& canvas, int textureLayer,
                              std::optional<int> sharedKey, const DataManager& dataManager,
                              DimensionSet& fetch);
