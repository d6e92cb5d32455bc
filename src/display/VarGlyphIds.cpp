/*
 * Turns a glyph builder's dimension ids into its id list by asking the canvas cache, and collects
 * in fetch the dimensions whose textures must still be made.
 */
#include "display/VarGlyphIds.h"

#include "basic/DimensionSet.h"
#include "display/Canvas.h"
#include "display/NodeBuilder.h"
#include "manager/DataManager.h"

std::vector<int> ListGlyphIds(const std::vector<int>& ids, Canvas& canvas, int textureLayer,
                              std::optional<int> sharedKey, const DataManager& dataManager,
                              DimensionSet& fetch) {
    std::vector<int> listed;
    listed.reserve(ids.size());
    bool sharedFetched = false;
    for (int id : ids) {
        TextureRecord cached;
        // With ids {4, 7, 9} and a shared key that is not cached, 4 is fetched and 7 and 9 are
        // then listed without lookups, giving {kNextElement, 7, 9}.
        if (sharedFetched ||
            canvas.findImageTexture(textureLayer, sharedKey.value_or(id), cached)) {
            listed.push_back(id);
        } else if (Dimension* dimension = dataManager.dimensionById(id)) {
            sharedFetched = sharedKey.has_value();
            listed.push_back(NodeBuilder::kNextElement);
            fetch.append(dimension);
        }
    }
    return listed;
}
