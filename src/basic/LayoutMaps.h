#pragma once

#include "basic/Point2d.h"

#include <map>
#include <string>

// The data manager's id-keyed maps that layout records and label filters hand around.
// Ordered maps: nothing that walks them depends on a hash order.

// Dimension or item id to its position in the unit square.
using PositionMap = std::map<int, Point2d>;
// Id to an integer: selection ranks, the extra map, label filters.
using RankMap = std::map<int, int>;
// Item id to its description or label.
using ItemLabelMap = std::map<int, std::string>;
