#include "display/VarLayoutPass.h"

#include "display/Display.h"
#include "display/VarNodes.h"
#include "manager/DisplayData.h"
#include "manager/LayerType.h"

VarLayoutPass::VarLayoutPass(Display& display, DisplayData* dataManager)
    : layer_(LayerType::Layout) {
    builder_ = layer_.createBuilder(display, dataManager);
    if (!builder_ || !dataManager)
        return;
    source_ = dataManager->createSource(layer_.type(), &builder_->request());
    nodes_ = std::make_unique<BuildIterator>(builder_.get(), source_.get());
    auto* node = dynamic_cast<VarLayoutNode*>(nodes_->nextNode());
    if (node && node->layout())
        node_ = node;
}

// The iterator and its node go first, then the source, then the builder it was made for.
VarLayoutPass::~VarLayoutPass() {
    nodes_.reset();
    source_.reset();
    builder_.reset();
}
