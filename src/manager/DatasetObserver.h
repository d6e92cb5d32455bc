#pragma once

// Who hears of the data manager's dataset changes (the mode manager, which tells every
// display).
class DatasetObserver {
public:
    virtual ~DatasetObserver() = default;
    // The dataset has been freed.
    virtual void notifyDatasetReset() = 0;
    // The current dimension list has been replaced.
    virtual void notifyDimensionsChanged() = 0;
};
