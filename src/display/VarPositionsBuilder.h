#pragma once

#include "display/NodeBuilder.h"

class VarLayout;

// The builder of the VaR display's layout pass: from the data manager's layout record it
// copies the dimension positions into the VaR layout when a reload is requested, hands the
// layout the dimension selection as its filter and the label filter as its label set, and
// fills a VarLayoutNode with the layout.
//
// A current dimension that the record has no position for (a flat file opened without the
// database has no distances to scale) is placed on a grid over the unit square by its index
// in the current list, so that every dimension still gets its glyph.
class VarPositionsBuilder : public LayoutBuilderBase {
public:
    explicit VarPositionsBuilder(VarLayout& layout);

    std::unique_ptr<SceneNode> createNode() override;
    void fillFromItem(SceneNode& node, LayoutRecord& record) override;

private:
    VarLayout& layout_;
};
