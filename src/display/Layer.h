#pragma once

#include "manager/LayerType.h"

#include <memory>

class DisplayData;
class Display;
class NodeBuilder;

// One kind of data that a display draws, named by its LayerType code.
class Layer {
public:
    explicit Layer(LayerType type);

    LayerType type() const { return type_; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    // As the layer table says: cluster rows, dimension names, tick labels and dimension glyphs.
    bool isBlended() const { return blended_; }

    // The display's builder for this layer's type; null for a type it has no factory for.
    std::unique_ptr<NodeBuilder> createBuilder(Display& display, DisplayData* dataManager) const;

private:
    LayerType type_;
    bool hidden_ = false;
    bool blended_;
};
