#pragma once

#include "display/Canvas.h"

#include <map>

// What a display's textures of one texture layer were made from, per canvas: the revisions of
// the data, settings and style behind them. Before the display draws on a canvas it tells the
// key it would make the textures under now; a canvas whose textures were made under another
// key drops the layer, so that nothing has to clear them by hand when what they show moves.
// A canvas met for the first time holds none of the layer's textures yet. A canvas is only
// compared, never reached through the map: it may be gone.
template <class Key> class CanvasTextureKeys {
public:
    explicit CanvasTextureKeys(int textureLayer) : textureLayer_(textureLayer) {}

    void keep(Canvas& canvas, const Key& key) {
        const auto entry = keys_.try_emplace(&canvas, key);
        if (entry.second || entry.first->second == key)
            return;
        canvas.clearImageTextures(textureLayer_);
        entry.first->second = key;
    }
    void forget(const Canvas* canvas) { keys_.erase(canvas); }

private:
    int textureLayer_;
    std::map<const Canvas*, Key> keys_;
};
