/*
 * Derived modes and the sampling window of the settings: layoutMode and maskMode drop to 0 when
 * their dimensions or value are missing, and each reset or window move bumps both revisions, since
 * which rows are sampled changes.
 */
#include "basic/QuerySettings.h"

#include "basic/UnitRandom.h"

void QuerySettings::reset() {
    layoutMode_ = NoLayout;
    sortDimension_ = positionDimension_ = xDimension_ = yDimension_ = -1;
    maskDimension_ = timeDimension_ = -1;
    maskValue_.clear();
    ++revision_;
    ++itemsRevision_;
}

int QuerySettings::layoutMode() const {
    if (layoutMode_ == PositionLayout)
        return positionDimension_ >= 0 ? PositionLayout : NoLayout;
    if (layoutMode_ == XYLayout)
        return xDimension_ >= 0 && yDimension_ >= 0 ? XYLayout : NoLayout;
    return layoutMode_;
}

int QuerySettings::maskMode() const {
    return maskDimension_ < 0 || maskValue_.empty() ? 0 : maskingMode_;
}

bool QuerySettings::usesMaskFlags() const {
    return maskDimension_ >= 0 && !maskValue_.empty() && (maskingMode_ == 0 || maskingMode_ == 1);
}

void QuerySettings::setSampleSize(int n) {
    sampleSize_ = n;
    redrawWindow();
}

void QuerySettings::setTotalCount(int total) {
    itemTotal_ = total;
    redrawWindow();
}

void QuerySettings::redrawWindow() {
    // The width is sample size over total: 500 of 2000 items gives 0.25, so the low end is
    // UnitRandom() times 0.75.
    placeWindow(itemTotal_ > 0 ? static_cast<double>(sampleSize_) / itemTotal_ : 0.5);
}

void QuerySettings::placeWindow(double width) {
    windowLow_ = UnitRandom() * (1.0 - width);
    windowHigh_ = windowLow_ + width;
    ++revision_;
    ++itemsRevision_;
}
