#pragma once

#include "basic/ItemIterator.h"
#include "display/BuildIterator.h"
#include "display/Layer.h"

#include <memory>

class DisplayData;
class Display;
class VarLayoutNode;

// The private layout pass with which every VaR builder learns the placement of its frame: the
// display's builder of a layout layer, the data manager's layout source for it, and the build
// iterator whose one node, once filled, carries the layout. It lives as long as its builder.
class VarLayoutPass {
public:
    VarLayoutPass(Display& display, DisplayData* dataManager);
    VarLayoutPass(const VarLayoutPass&) = delete;
    VarLayoutPass& operator=(const VarLayoutPass&) = delete;
    ~VarLayoutPass();

    // The filled layout node; null when the data manager gave no layout.
    VarLayoutNode* node() const { return node_; }

private:
    Layer layer_;
    std::unique_ptr<NodeBuilder> builder_;
    std::unique_ptr<ItemIterator> source_; // may read the builder's request
    std::unique_ptr<BuildIterator> nodes_; // owns the node
    VarLayoutNode* node_ = nullptr;
};
