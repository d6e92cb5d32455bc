/*
 * Turns column blocks, one per dimension in order, into presence sets. The first block fixes the
 * item count, and blocks past `dimensionCount` are not read.
 */
#include "manager/ItemPresence.h"

#include "basic/ItemBlock.h"
#include "basic/ItemIterator.h"

#include <algorithm>

PresenceSets ReadItemPresence(RecordIterator<ItemBlock>& columns, int dimensionCount) {
    PresenceSets presence;
    int dimension = 0;
    while (ItemBlock* block = columns.next()) {
        if (dimension >= dimensionCount)
            break;
        if (dimension == 0)
            presence = PresenceSets(block->count(), dimensionCount);
        const float* values = block->values();
        const long items = std::min<long>(presence.count(), block->count());
        // A block without values leaves every item absent from that dimension.
        for (long a = 0; values && a < items; ++a) {
            if (values[a] > 0.5f)
                presence.markPresent(a, dimension);
        }
        ++dimension;
    }
    return presence;
}
