#pragma once

#include <map>
#include <vector>

class Dimension;

// Whole columns of a dataset's table that a scan or the import already holds: every row's item
// id in the table's order and, by dimension id, the rows' normalized values in the same order,
// as the column iterator normalizes them, with the dimension's range they were normalized in.
// A read of the whole table takes them instead of reading the table again.
struct ColumnsInHand {
    struct Column {
        double min = 0, max = 0;
        std::vector<float> values;
    };

    std::vector<int> itemIds;
    std::map<int, Column> columns;

    // The dimension's column when it is held and was normalized in its range as it is now;
    // else null.
    Column* find(const Dimension& dimension);
    // Keeps the values of the dimension, normalized in its range as it is now.
    void keep(const Dimension& dimension, std::vector<float> values);
};
