/*
 * Reads a dataset's table into one normalized float column for each dimension of the set, and
 * hands them out one at a time through a single ItemBlock. The constructor lists the columns to
 * fetch: the set's dimensions, then the layout's position columns and a mask column. Each maps to
 * a select column shared by dimensions of equal id. It takes the rows from a ColumnsInHand or from
 * a select, possibly a sample. It then puts them in sort order, fills the block's ids, positions
 * and highlights, and drops the extra columns. Each next() moves one column's values into that
 * same block.
 */
#include "database/DatabaseColumnIterator.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/QuerySettings.h"
#include "database/ColumnsInHand.h"
#include "database/DatasetQueries.h"
#include "database/TableReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <utility>

namespace {

// The column's kind picks the reader call (number or text) and the matching normalization of the
// dimension.
double Normalized(Dimension& dimension, bool number, const TableRows& rows, int column) {
    return number ? dimension.normalize(rows.number(column))
                  : dimension.normalizeText(rows.text(column));
}

// The rows in the order of their keys, ties in row order: a stable radix sort of the keys'
// bits taken as unsigned numbers that order as the doubles do (a NaN aside), descending by
// their complements. Digits that every key shares take no pass.
std::vector<std::uint32_t> StableKeyOrder(const std::vector<double>& keys, bool ascending) {
    // The row index is kept as 32 bits, so row numbers must stay below 2^32.
    struct Entry {
        std::uint64_t bits;
        std::uint32_t row;
    };
    const size_t n = keys.size();
    std::vector<Entry> entries(n), next(n);
    for (size_t r = 0; r < n; ++r) {
        // Adding +0.0 turns -0.0 into +0.0, so both get one key and stay tied in row order.
        const double key = keys[r] + 0.0; // -0 as 0
        std::uint64_t bits;
        std::memcpy(&bits, &key, sizeof bits);
        // A negative double has all its bits flipped, and a positive one gets its sign bit set, so
        // unsigned order matches numeric order. For example, -1.0 maps to 0x400F..., which is
        // below -0.5 at 0x401F..., which is below 0.0 at 0x8000....
        bits = bits >> 63 ? ~bits : bits | (std::uint64_t(1) << 63);
        // For a descending order the bits are complemented, which reverses their order while the
        // sort itself stays ascending and stable, so ties still keep row order.
        entries[r] = {ascending ? bits : ~bits, static_cast<std::uint32_t>(r)};
    }
    // Digits of 11 bits take six passes over the 64 bits, the last taking 9, with 2048 counters.
    constexpr int kDigitBits = 11;
    constexpr std::uint64_t kDigits = std::uint64_t(1) << kDigitBits;
    std::vector<size_t> starts(kDigits);
    for (int shift = 0; shift < 64; shift += kDigitBits) {
        std::fill(starts.begin(), starts.end(), 0);
        for (const Entry& entry : entries)
            ++starts[(entry.bits >> shift) & (kDigits - 1)];
        // When one digit value holds all n rows, every key shares that digit and the pass would
        // move nothing, so it is skipped. With no rows, every pass is skipped.
        if (std::find(starts.begin(), starts.end(), n) != starts.end())
            continue;
        size_t start = 0;
        // Counts become start offsets: counts 3, 0, 2 become 0, 3, 3.
        for (size_t& digit : starts)
            start += std::exchange(digit, start);
        // Entries are scanned in their current order and placed at rising offsets, so equal digits
        // keep their earlier order. That makes each pass stable, which a
        // least-significant-digit-first sort needs.
        for (const Entry& entry : entries)
            next[starts[(entry.bits >> shift) & (kDigits - 1)]++] = entry;
        entries.swap(next);
    }
    std::vector<std::uint32_t> order(n);
    for (size_t r = 0; r < n; ++r)
        order[r] = entries[r].row;
    return order;
}

} // namespace

DatabaseColumnIterator::DatabaseColumnIterator(TableReader& reader, const std::string& table,
                                               const DimensionSet& dataset, DimensionSet* dims,
                                               int itemCount, const QuerySettings& settings,
                                               ColumnsInHand* hand)
    : blockColumns_(static_cast<size_t>(dims->count())) {
    // A set with no dimensions reads nothing.
    if (blockColumns_ == 0)
        return;
    for (int i = 0; i < dims->count(); ++i)
        addFetched(dims->at(i));

    const int layoutMode = settings.layoutMode();
    // The extra columns: fetched behind the set's, handed out as no block.
    const size_t positionsAt = fetched_.size();
    Dimension* x = dataset.findById(settings.xDimension());
    Dimension* y = dataset.findById(settings.yDimension());
    Dimension* position = dataset.findById(settings.positionDimension());
    // x and y are fetched only when both are found; otherwise the block gets no positions.
    if (layoutMode == QuerySettings::XYLayout && x && y) {
        addFetched(x);
        addFetched(y);
    } else if (layoutMode == QuerySettings::PositionLayout && position) {
        addFetched(position);
    }
    const size_t maskAt = fetched_.size();
    Dimension* mask =
        settings.usesMaskFlags() ? dataset.findById(settings.maskDimension()) : nullptr;
    if (mask)
        addFetched(mask);

    // A sample is as many rows as the window holds; the whole table no more than the
    // dataset counts.
    const bool sampling = settings.samplingOn() && settings.sampleSize() < itemCount;
    Dimension* sort = dataset.findById(settings.sortDimension());
    // A sample is always read from the table; only a whole read may take the held columns.
    const bool taken = !sampling && takeFromHand(hand, itemCount, sort);
    // A sample passes a row limit of -1, so it reads as many rows as its window gives. A failed or
    // empty fetch leaves the block unfilled.
    if (!taken && !fetch(reader, table, sampling, sampling ? -1 : itemCount, sort, settings))
        return;
    putInOrder(settings.ascending());
    block_.resize(static_cast<int>(itemIds_.size()));
    // With no rows the block stays empty, and no positions or mask flags are set.
    if (block_.count() == 0)
        return;
    block_.setItemIds(itemIds_.data());
    if (maskAt > positionsAt)
        fillPositions(positionsAt, maskAt - positionsAt);
    if (mask)
        fillMaskFlags(maskAt, settings);
    // Only the set's columns remain for next(); the position and mask columns are dropped here.
    fetched_.resize(blockColumns_);
}

// Dimensions with equal ids share one select column. A new one is appended, and its index is its
// place in columns_.
int DatabaseColumnIterator::resultColumnOf(const Dimension& dimension) {
    auto known = std::find_if(columns_.begin(), columns_.end(), [&](const Dimension* column) {
        return column->id() == dimension.id();
    });
    if (known == columns_.end())
        known = columns_.insert(known, &dimension);
    return static_cast<int>(known - columns_.begin());
}

void DatabaseColumnIterator::addFetched(Dimension* dimension) {
    // The result column and the kind are fixed here; the values are filled in later by fetch or
    // takeFromHand.
    fetched_.push_back({dimension, resultColumnOf(*dimension), IsNumberColumn(*dimension), {}});
}

// The columns follow columns_ and are followed by itemID, so the id's index equals
// columns_.size(), which is what fetch reads.
TableSelect DatabaseColumnIterator::select(const std::vector<const Dimension*>& columns,
                                           const std::string& table, bool sampling,
                                           const QuerySettings& settings) {
    TableSelect select;
    for (const Dimension* dimension : columns)
        select.columns.push_back({DimensionColumn(dimension->id()), IsNumberColumn(*dimension)});
    select.columns.push_back({"itemID", true});
    select.rest = " from " + table + (sampling ? SamplingWindowClause(settings) : "");
    return select;
}

bool DatabaseColumnIterator::fetch(TableReader& reader, const std::string& table, bool sampling,
                                   int rowLimit, Dimension* sort, const QuerySettings& settings) {
    // A whole read of a table the dataset counts as empty is not made.
    if (rowLimit == 0)
        return false;
    // The sort dimension is read too, as a column of its own when no block needs it.
    const int sortColumn = sort ? resultColumnOf(*sort) : -1;
    const bool sortNumber = sort && IsNumberColumn(*sort);
    const size_t expected = static_cast<size_t>(sampling ? settings.sampleSize() : rowLimit);
    itemIds_.reserve(expected);
    for (Fetched& column : fetched_)
        column.values.reserve(expected);
    std::unique_ptr<TableRows> rows = reader.select(select(columns_, table, sampling, settings));
    const int idColumn = static_cast<int>(columns_.size());
    // The loop stops at rowLimit, so a table now longer than itemCount yields only the counted
    // rows. A sample's -1 never matches the size.
    while (rows && itemIds_.size() != static_cast<size_t>(rowLimit) && rows->next()) {
        for (Fetched& column : fetched_)
            column.values.push_back(static_cast<float>(
                Normalized(*column.dimension, column.number, *rows, column.resultColumn)));
        if (sort)
            sortKeys_.push_back(Normalized(*sort, sortNumber, *rows, sortColumn));
        itemIds_.push_back(rows->integer(idColumn));
    }
    // A missing result set or a failed read clears the ids, so the block gets no rows rather than
    // part of them.
    if (rows && !rows->failed())
        return true;
    itemIds_.clear(); // no rows at all rather than some of them
    return false;
}

bool DatabaseColumnIterator::takeFromHand(ColumnsInHand* hand, int rowLimit, Dimension* sort) {
    // The hand must hold at least rowLimit rows, and every fetched column and the sort column must
    // be held in their current range; otherwise the table is read. Rows past rowLimit are cut off.
    if (!hand || rowLimit <= 0 || hand->itemIds.size() < static_cast<size_t>(rowLimit))
        return false;
    const ColumnsInHand::Column* sortColumn = sort ? hand->find(*sort) : nullptr;
    if (sort && !sortColumn)
        return false;
    for (const Fetched& column : fetched_)
        if (!hand->find(*column.dimension))
            return false;
    const auto rows = static_cast<std::ptrdiff_t>(rowLimit);
    // These sort keys come from the held floats, while fetch keeps its keys as doubles.
    if (sortColumn)
        sortKeys_.assign(sortColumn->values.begin(), sortColumn->values.begin() + rows);
    // Moved out of the hand; a column fetched twice (a position dimension among the set's)
    // is copied from its first.
    for (size_t i = 0; i < fetched_.size(); ++i) {
        Fetched& column = fetched_[i];
        const auto first =
            std::find_if(fetched_.begin(), fetched_.begin() + i,
                         [&](const Fetched& f) { return f.resultColumn == column.resultColumn; });
        // The column's values are copied from the earlier entry, because the hand's vector was
        // already moved out for that entry.
        if (first != fetched_.begin() + i) {
            column.values = first->values;
            continue;
        }
        column.values = std::move(hand->find(*column.dimension)->values);
        column.values.resize(static_cast<size_t>(rows));
    }
    itemIds_.assign(hand->itemIds.begin(), hand->itemIds.begin() + rows);
    *hand = ColumnsInHand();
    return true;
}

void DatabaseColumnIterator::putInOrder(bool ascending) {
    const size_t n = itemIds_.size();
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), 0);
    // With no sort dimension, rows go by item id; is_sorted avoids a sort when the ids already
    // come in order.
    if (sortKeys_.empty()) {
        // The rows come in the order they went in, which is usually the order of their ids.
        auto byId = [this](size_t a, size_t b) { return itemIds_[a] < itemIds_[b]; };
        if (!std::is_sorted(order.begin(), order.end(), byId))
            std::sort(order.begin(), order.end(), byId);
        // A descending order is the id order reversed.
        if (!ascending)
            std::reverse(order.begin(), order.end());
    } else if (std::is_sorted(itemIds_.begin(), itemIds_.end())) {
        // Rows in id order, as a table gives them: ties in row order are ties in id order.
        const std::vector<std::uint32_t> sorted = StableKeyOrder(sortKeys_, ascending);
        // Swapping with an empty vector frees the keys' memory before the columns are rearranged.
        std::vector<double>().swap(sortKeys_);
        order.assign(sorted.begin(), sorted.end());
    } else {
        // Sorted side by side with their keys rather than through the row numbers: fewer
        // cache misses. Ties, rare but for few distinct values, look up the ids.
        struct Keyed {
            double key;
            std::uint32_t row;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(n);
        for (size_t r = 0; r < n; ++r)
            keyed.push_back({sortKeys_[r], static_cast<std::uint32_t>(r)});
        std::vector<double>().swap(sortKeys_);
        std::sort(keyed.begin(), keyed.end(), [this, ascending](const Keyed& a, const Keyed& b) {
            if (a.key != b.key)
                return ascending ? a.key < b.key : b.key < a.key;
            // Ties are ordered by item id, the same as in the radix branch.
            return itemIds_[a.row] < itemIds_[b.row];
        });
        for (size_t r = 0; r < n; ++r)
            order[r] = keyed[r].row;
    }
    // When the order is the identity, nothing is moved.
    size_t first = 0;
    while (first < n && order[first] == first)
        ++first;
    if (first == n)
        return;
    // One spare array serves every column in turn.
    std::vector<float> arranged(n);
    for (Fetched& column : fetched_) {
        // Each column is permuted as arranged[r] = values[order[r]]; for example, order 2, 0, 1
        // applied to a, b, c gives c, a, b. Every column must hold n values.
        for (size_t r = 0; r < n; ++r)
            arranged[r] = column.values[order[r]];
        column.values.swap(arranged);
    }
    std::vector<int> ids(n);
    for (size_t r = 0; r < n; ++r)
        ids[r] = itemIds_[order[r]];
    itemIds_.swap(ids);
}

void DatabaseColumnIterator::fillPositions(size_t extra, size_t count) {
    // A count of 2 means x then y, in the order the constructor fetched them.
    if (count == 2) {
        block_.setPositionMode(ItemBlock::XYPositions);
        block_.setXY(fetched_[extra].values.data(), fetched_[extra + 1].values.data());
    } else {
        block_.setPositionMode(ItemBlock::OnePosition);
        block_.setPositions(fetched_[extra].values.data());
    }
}

void DatabaseColumnIterator::fillMaskFlags(size_t extra, const QuerySettings& settings) {
    block_.setHighlighted(true);
    const Fetched& mask = fetched_[extra];
    const double reference = mask.dimension->normalizeText(settings.maskValue());
    // A row gets 1 when its mask value differs from the normalized mask value by 0.00001 or more,
    // and 0 when they are equal.
    for (int r = 0; r < block_.count(); ++r)
        block_.setHighlight(r, std::fabs(mask.values[r] - reference) >= 0.00001 ? 1.0 : 0.0);
}

ItemBlock* DatabaseColumnIterator::next() {
    if (isDone())
        return nullptr;
    // Each call hands out the next of the set's columns in order, reusing the one block, so the
    // previous block's values are replaced.
    Fetched& column = fetched_[static_cast<size_t>(current_++)];
    block_.setDimensionId(column.dimension->id());
    // With no rows the block gets no values but still carries the dimension id.
    if (block_.count() > 0)
        block_.setValues(std::move(column.values));
    // Swapping with an empty vector frees whatever the move left behind.
    std::vector<float>().swap(column.values);
    return &block_;
}
