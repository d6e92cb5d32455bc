#pragma once

class ClusterNode;
class HierarchyBase;

// The cut settings of a hierarchy: two cuts at fractions of the root's radius and a range of
// colour values. Attached to a hierarchy, it re-marks the hierarchy whenever a setting changes.
class HierarchyCutParams {
public:
    // Combine modes: an inner node is in the colour range when all of its children are, or
    // when any of them is.
    enum { AllChildren = 0, AnyChild = 1 };

    // Hands itself to the hierarchy (which then owns it) and marks the range and both cuts.
    void attach(HierarchyBase* hierarchy);

    void setFirstFactor(double factor);
    void setSecondFactor(double factor);
    void setRangeLow(double value);
    void setRangeHigh(double value);
    // Moves both ends of the range by `delta`.
    void shiftRange(double delta);
    void setCombineMode(int mode);

    double firstFactor() const { return firstFactor_; }
    double secondFactor() const { return secondFactor_; }
    double rangeLow() const { return rangeLow_; }
    double rangeHigh() const { return rangeHigh_; }
    int combineMode() const { return combineMode_; }
    // The node's colour value lies in [range low, range high].
    bool contains(const ClusterNode& node) const;

private:
    void markCut(double factor, int flag);
    void remarkRange();

    double firstFactor_ = 0.5;
    double secondFactor_ = 0.5;
    int combineMode_ = AllChildren;
    double rangeLow_ = 0.25;
    double rangeHigh_ = 0.75;
    HierarchyBase* observer_ = nullptr;
};
