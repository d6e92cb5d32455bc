/*
 * Makes one label node per dimension record, tilted by the angle read when the builder is made and
 * placed from the frame's layout node.
 */
#include "display/VarLabelBuilder.h"

#include "basic/LabelRecord.h"
#include "display/VarDisplay.h"
#include "display/VarNodes.h"

LabelBuilder::LabelBuilder(VarDisplay& display, DisplayData* dataManager)
    : pass_(display, dataManager), angle_(display.layout().labelAngle()) {}

std::unique_ptr<SceneNode> LabelBuilder::createNode() {
    auto label = std::make_unique<LabelNode>();
    label->setAngle(angle_);
    label->setScale(scale_);
    return label;
}

void LabelBuilder::fillFromItem(SceneNode& node, LabelRecord& record) {
    auto& label = static_cast<LabelNode&>(node);
    label.setText(record.text());
    const VarLayoutNode* layout = pass_.node();
    // Without a layout node, every label is hidden.
    const bool visible = layout && layout->isLabelVisible(record.id());
    label.setVisible(visible);
    if (!visible)
        return;
    GlyphQuad quad;
    layout->place(record.id(), quad);
    label.setX(quad.x);
    // With y down, subtracting half the height gives the glyph's top edge.
    label.setY(quad.y - quad.halfHeight);
    label.setZ(quad.z);
}
