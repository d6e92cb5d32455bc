/*
 * Each node's accept calls the display's visit method for its kind, so the display picks the
 * drawing operation by the node's dynamic type; a label is visited only while visible.
 */
#include "display/SceneNodes.h"

#include "display/Display.h"

void ItemNode::accept(Display& display) {
    display.visitItem(*this);
}

void GlyphNodeBase::accept(Display& display) {
    display.visitGlyph(*this);
}

void HistogramGlyphNodeBase::accept(Display& display) {
    display.visitHistogramGlyph(*this);
}

void BinGlyphNodeBase::accept(Display& display) {
    display.visitBinGlyph(*this);
}

void StructureNode::accept(Display& display) {
    display.visitStructure(*this);
}

void StructureNode::setCount(int n) {
    if (n <= 0)
        return;
    count_ = n;
    // assign replaces every old flag, so flags set before the call are lost even when n equals the
    // old count.
    flags_.assign(static_cast<size_t>(n), 1);
}

void SegmentNode::accept(Display& display) {
    display.visitSegment(*this);
}

void LabelNode::accept(Display& display) {
    if (visible_)
        display.visitLabel(*this);
}
