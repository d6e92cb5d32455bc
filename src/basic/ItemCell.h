#pragma once

struct CategoryEntry;
struct DateText;

// One 8-byte cell of the item table: a double for numeric and binary dimensions, the
// dimension's interned category for nominal ones, the source's date text for date ones.
// The pointed-to records keep the value's text together with its code or day number, so a
// cell normalizes without a lookup or a parse.
union ItemCell {
    double number = 0.0;
    const CategoryEntry* category;
    const DateText* date;
};

static_assert(sizeof(ItemCell) == 8, "item-table cells are 8 bytes");
