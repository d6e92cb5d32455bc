/*
 * Keeps a hierarchy's cut factors and colour range and passes each change on to the attached
 * hierarchy. Cut factors become cut levels through markCut, while range and mode changes hand the
 * whole object over again through setCutParams. Before attach, every setter only stores its value.
 */
#include "basic/HierarchyCutParams.h"

#include "basic/ClusterNode.h"
#include "basic/HierarchyBase.h"

void HierarchyCutParams::attach(HierarchyBase* hierarchy) {
    observer_ = hierarchy;
    observer_->setCutParams(this);
    markCut(firstFactor_, ClusterNode::FirstCut);
    markCut(secondFactor_, ClusterNode::SecondCut);
}

void HierarchyCutParams::markCut(double factor, int flag) {
    // The factor is relative to the root: with a root radius of 2 and a factor of 0.5, the cut is
    // marked at level 1.
    if (observer_)
        observer_->markCut(observer_->rootRadius() * factor, flag);
}

void HierarchyCutParams::remarkRange() {
    if (observer_)
        observer_->setCutParams(this);
}

void HierarchyCutParams::setFirstFactor(double factor) {
    firstFactor_ = factor;
    markCut(factor, ClusterNode::FirstCut);
}

void HierarchyCutParams::setSecondFactor(double factor) {
    secondFactor_ = factor;
    markCut(factor, ClusterNode::SecondCut);
}

void HierarchyCutParams::setRangeLow(double value) {
    rangeLow_ = value;
    remarkRange();
}

void HierarchyCutParams::setRangeHigh(double value) {
    rangeHigh_ = value;
    remarkRange();
}

void HierarchyCutParams::shiftRange(double delta) {
    rangeLow_ += delta;
    rangeHigh_ += delta;
    remarkRange();
}

void HierarchyCutParams::setCombineMode(int mode) {
    combineMode_ = mode;
    remarkRange();
}

bool HierarchyCutParams::contains(const ClusterNode& node) const {
    return rangeLow_ <= node.colourValue() && node.colourValue() <= rangeHigh_;
}
