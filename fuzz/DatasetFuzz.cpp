/*
 * Writes a dimension set to text, reads it back into a fresh owned set, and aborts on any
 * difference: in the count, in the type at each index, or, for nominal dimensions, in the category
 * texts or their order. The abort is what the fuzzer reports.
 */
#include "DatasetFuzz.h"

#include "basic/Dimension.h"
#include "basic/NominalDimension.h"

#include <cstdlib>
#include <sstream>

void CheckDescriptionRoundTrip(const DimensionSet& set) {
    std::stringstream text;
    set.write(text);
    OwnedDimensions again;
    if (!again.set.read(text, set.count()) || again.set.count() != set.count())
        std::abort();
    for (int i = 0; i < set.count(); ++i) {
        const Dimension* written = set.at(i);
        const Dimension* read = again.set.at(i);
        if (written->type() != read->type())
            std::abort();
        // Only nominal dimensions have their categories compared.
        if (written->type() != Dimension::NominalType)
            continue;
        const auto& before = static_cast<const NominalDimension*>(written)->categories();
        const auto& after = static_cast<const NominalDimension*>(read)->categories();
        if (before.size() != after.size())
            std::abort();
        for (size_t k = 0; k < before.size(); ++k)
            if (before[k].text != after[k].text)
                std::abort();
    }
}
