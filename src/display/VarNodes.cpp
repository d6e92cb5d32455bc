/*
 * Answers VarLayoutNode's queries from the GlyphLayout it carries, and gathers them into a
 * GlyphQuad. The plain glyph node is drawn by a VarDisplay alone.
 */
#include "display/VarNodes.h"

#include "display/GlyphLayout.h"
#include "display/VarDisplay.h"

std::vector<int> VarLayoutNode::ids() const {
    return layout_ ? layout_->ids() : std::vector<int>();
}

void VarLayoutNode::position(int id, float& x, float& y) const {
    layout_->position(id, x, y);
}

bool VarLayoutNode::isLabelVisible(int id) const {
    return layout_ && layout_->isLabelVisible(id);
}

float VarLayoutNode::depth(int id) const {
    return layout_->depth(id);
}

void VarLayoutNode::size(int id, float& halfWidth, float& halfHeight) const {
    layout_->size(id, halfWidth, halfHeight);
}

// Fills only the geometry and the id; the quad's texture fields are left as they were.
void VarLayoutNode::place(int id, GlyphQuad& quad) const {
    position(id, quad.x, quad.y);
    quad.z = depth(id);
    size(id, quad.halfWidth, quad.halfHeight);
    quad.dimensionId = id;
}

void PlainGlyphNode::accept(Display& display) {
    // Any display other than a VarDisplay does nothing for this node.
    if (auto* var = dynamic_cast<VarDisplay*>(&display))
        var->drawPlainGlyph(*this);
}
