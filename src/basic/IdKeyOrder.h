#pragma once

// A 16-byte sort entry: an id and the key it is ordered by.
struct IdKey {
    int id;
    double key;
};

// qsort comparators over IdKey entries by their keys. Ascending: -1 when the first key is
// smaller, 0 when the keys are equal, 1 when it is larger; descending the other way round.
// A NaN key sorts after every number in both directions and equals another NaN: a comparator
// that is not a total order can make a sort read and write past the ends of its array.
int compare_double_ascending(const void* first, const void* second);
int compare_double_descending(const void* first, const void* second);
