#include "basic/IdKeyOrder.h"

#include <cmath>

namespace {

// -1, 0 or 1 as a comes before, with or after b when numbers go in `direction` (1 ascending,
// -1 descending) and NaNs go last.
int order(const void* first, const void* second, int direction) {
    const double a = static_cast<const IdKey*>(first)->key;
    const double b = static_cast<const IdKey*>(second)->key;
    const bool aNan = std::isnan(a), bNan = std::isnan(b);
    if (aNan || bNan)
        return aNan == bNan ? 0 : aNan ? 1 : -1;
    if (a < b)
        return -direction;
    return a == b ? 0 : direction;
}

} // namespace

int compare_double_ascending(const void* first, const void* second) {
    return order(first, second, 1);
}

int compare_double_descending(const void* first, const void* second) {
    return order(first, second, -1);
}
