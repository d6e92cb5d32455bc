#pragma once

#include "layout/PresenceSets.h"

class ItemBlock;
template <class Record> class RecordIterator;

// In which dimensions each item is present: its normalized value lies above one half. Reads
// every block of `columns`, the columns of `dimensionCount` dimensions; the items are the
// block positions of the first block, and a position that a later block lacks is absent from
// that dimension.
PresenceSets ReadItemPresence(RecordIterator<ItemBlock>& columns, int dimensionCount);
