#pragma once

#include "display/NodeBuilder.h"
#include "display/VarLayoutPass.h"

class DisplayData;
class VarDisplay;

// Makes the VaR display's dimension-name labels of one frame, one per current dimension: each
// in the label set is anchored at the middle of its glyph's top edge and tilted by the layout's
// label angle; the others are not drawn.
class LabelBuilder : public LabelBuilderBase {
public:
    LabelBuilder(VarDisplay& display, DisplayData* dataManager);

    std::unique_ptr<SceneNode> createNode() override;
    void fillFromItem(SceneNode& node, LabelRecord& record) override;

private:
    VarLayoutPass pass_;
    float angle_;
    float scale_ = 1.0f;
};
