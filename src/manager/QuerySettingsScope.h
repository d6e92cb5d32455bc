#pragma once

#include "basic/QuerySettings.h"

// Changes the settings for the queries of one operation and puts the sampling flag, the sort
// dimension and the sort direction back as they were when it ends. The sources of the
// database read the settings while their iterators are made or walked, so the scope must
// outlive the iterators of the operation. A change put back still counts as two changes of
// the settings, which drops what was made under them (the kept columns among it): a read that
// is handed its settings takes a copy changed by the static functions instead.
class QuerySettingsScope {
public:
    explicit QuerySettingsScope(QuerySettings& settings)
        : settings_(settings), sampling_(settings.samplingOn()),
          sortDimension_(settings.sortDimension()), ascending_(settings.ascending()) {}
    ~QuerySettingsScope() {
        settings_.setSamplingEnabled(sampling_);
        settings_.setSortDimension(sortDimension_);
        settings_.setAscending(ascending_);
    }
    QuerySettingsScope(const QuerySettingsScope&) = delete;
    QuerySettingsScope& operator=(const QuerySettingsScope&) = delete;

    // Every item, not the sample.
    void allItems() { allItemsIn(settings_); }
    // Every item in item-id order: block position i holds item i.
    void allItemsInIdOrder() { allItemsInIdOrderIn(settings_); }

    static void allItemsIn(QuerySettings& settings) { settings.setSamplingEnabled(false); }
    static void allItemsInIdOrderIn(QuerySettings& settings) {
        allItemsIn(settings);
        settings.setSortDimension(-1);
        settings.setAscending(true);
    }

private:
    QuerySettings& settings_;
    bool sampling_;
    int sortDimension_;
    bool ascending_;
};
