#pragma once

#include <string>
#include <utility>

// The view and sampling settings of the open dataset that the data sources consult. All
// dimension fields hold dimension ids, -1 for none.
//
// The sampling window: the database gives every row a random value in [0,1]; a sample is
// the rows whose value lies in [window low, window high], a window of width about
// sample size / item total at a random place. With no items yet the width is 0.5, and
// before the first total the window covers [0,1].
class QuerySettings {
public:
    // Layout modes.
    enum { NoLayout = 0, PositionLayout = 1, XYLayout = 2 };

    // Clears the layout mode and every dimension field and the mask value; the sampling
    // fields, the masking mode and the window stay.
    void reset();

    // The layout mode, 0 when mode 1 or 2 lacks its dimensions.
    int layoutMode() const;
    void setLayoutMode(int mode) { change(layoutMode_, mode); }
    // The masking mode, 0 without a mask dimension and value.
    int maskMode() const;
    // Modes 0 and 1 with a mask dimension and value ask for per-item mask flags.
    bool usesMaskFlags() const;

    void setSampleSize(int n);
    void setTotalCount(int total);
    void redrawWindow();

    int sortDimension() const { return sortDimension_; }
    void setSortDimension(int id) { change(sortDimension_, id); }
    int positionDimension() const { return positionDimension_; }
    void setPositionDimension(int id) { change(positionDimension_, id); }
    int xDimension() const { return xDimension_; }
    void setXDimension(int id) { change(xDimension_, id); }
    int yDimension() const { return yDimension_; }
    void setYDimension(int id) { change(yDimension_, id); }
    int maskDimension() const { return maskDimension_; }
    void setMaskDimension(int id) { change(maskDimension_, id, false); }
    const std::string& maskValue() const { return maskValue_; }
    void setMaskValue(std::string value) { change(maskValue_, std::move(value), false); }
    int timeDimension() const { return timeDimension_; }
    void setTimeDimension(int id) { change(timeDimension_, id, false); }
    bool samplingOn() const { return samplingOn_; }
    void setSamplingEnabled(bool on) { change(samplingOn_, on); }
    int samplingMethod() const { return samplingMethod_; }
    int sampleSize() const { return sampleSize_; }
    bool ascending() const { return ascending_; }
    void setAscending(bool on) { change(ascending_, on); }
    int totalCount() const { return itemTotal_; }
    double windowLow() const { return windowLow_; }
    double windowHigh() const { return windowHigh_; }

    // Grows with every change of a setting, so that what was made from the settings can tell
    // whether they still hold.
    unsigned revision() const { return revision_; }
    // Grows with every change of which items the sources give, in what order and at what
    // places: of every setting but the mask and the time dimension.
    unsigned itemsRevision() const { return itemsRevision_; }

private:
    void placeWindow(double width);
    template <class Value> void change(Value& field, Value value, bool movesItems = true) {
        if (field == value)
            return;
        field = std::move(value);
        ++revision_;
        if (movesItems)
            ++itemsRevision_;
    }

    int layoutMode_ = NoLayout;
    // Nothing sets it: the system runs with per-item mask flags.
    int maskingMode_ = 0;
    int sortDimension_ = -1;
    int positionDimension_ = -1;
    int xDimension_ = -1, yDimension_ = -1;
    int maskDimension_ = -1;
    std::string maskValue_;
    int timeDimension_ = -1;
    bool samplingOn_ = false;
    int samplingMethod_ = 1;
    int sampleSize_ = 500;
    bool ascending_ = false;
    int itemTotal_ = 0;
    double windowLow_ = 0.0, windowHigh_ = 1.0;
    unsigned revision_ = 0;
    unsigned itemsRevision_ = 0;
};
