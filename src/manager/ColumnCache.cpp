/*
 * Keeps one float column per dimension from earlier reads and hands columns out as ItemBlocks.
 * columns() drops everything when the dataset or settings revision changed, collects the
 * dimensions without a column kept for their current range, calls read once for those, and take()
 * builds Column objects whose item ids, positions and highlights are shared from one Rows per
 * read. Blocks then walks the requested list in order, pointing one reused ItemBlock at each
 * column's arrays, so those arrays stay alive only as long as the iterator holds the shared
 * columns.
 */
#include "manager/ColumnCache.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/ItemBlock.h"
#include "basic/ItemIterator.h"
#include "basic/QuerySettings.h"

#include <unordered_set>

namespace {

template <class T> std::vector<T> Copy(const T* data, int count) {
    // A null array gives an empty vector; otherwise count elements are copied.
    return data ? std::vector<T>(data, data + count) : std::vector<T>();
}

} // namespace

// Hands out the columns of a list, an empty block for a dimension without one.
class ColumnCache::Blocks : public RecordIterator<ItemBlock> {
public:
    explicit Blocks(std::vector<std::pair<int, std::shared_ptr<const Column>>> columns)
        : columns_(std::move(columns)) {}

    bool isDone() override { return next_ >= columns_.size(); }
    // The same block_ is returned each time, so a pointer from an earlier call sees the next
    // column.
    ItemBlock* next() override {
        if (isDone())
            return nullptr;
        const auto& [id, column] = columns_[next_++];
        if (!column) {
            // A dimension with no column gets an empty block that carries only its id.
            block_.clear();
            shown_ = nullptr;
        } else {
            show(*column);
        }
        block_.setDimensionId(id);
        return &block_;
    }

private:
    // The rows' arrays are set again only for a column of another read.
    void show(const Column& column) {
        const Rows& rows = *column.rows;
        // Columns of one read share one Rows, so its arrays are set once until a column of another
        // read comes.
        if (shown_ != &rows) {
            block_.clear();
            block_.resize(static_cast<int>(column.values.size()));
            if (!rows.itemIds.empty())
                block_.setItemIds(rows.itemIds.data());
            block_.setPositionMode(rows.positionMode);
            if (!rows.positions.empty())
                block_.setPositions(rows.positions.data());
            if (!rows.x.empty() && !rows.y.empty())
                block_.setXY(rows.x.data(), rows.y.data());
            if (!rows.highlight.empty())
                block_.setHighlights(rows.highlight.data());
            shown_ = &rows;
        }
        // A consumer may have switched the flags off for the columns after the first.
        block_.setHighlighted(rows.highlighted);
        block_.setValues(column.values.data());
    }

    std::vector<std::pair<int, std::shared_ptr<const Column>>> columns_;
    size_t next_ = 0;
    ItemBlock block_;
    const Rows* shown_ = nullptr;
};

ColumnCache::ColumnCache() = default;
ColumnCache::~ColumnCache() = default;

void ColumnCache::clear() {
    columns_.clear();
}

bool ColumnCache::holds(const Dimension& dimension) const {
    const auto kept = columns_.find(dimension.id());
    // Exact comparison: any change of the range, however small, means the column is made again.
    return kept != columns_.end() && kept->second->min == dimension.min() &&
           kept->second->max == dimension.max();
}

std::unique_ptr<RecordIterator<ItemBlock>> ColumnCache::columns(const DimensionSet& dimensions,
                                                                unsigned datasetRevision,
                                                                const QuerySettings& settings,
                                                                const Read& read) {
    // Both revisions start at 0, so a first call whose revisions are 0 keeps the empty cache as it
    // is.
    if (datasetRevision != datasetRevision_ || settings.revision() != settingsRevision_) {
        clear();
        datasetRevision_ = datasetRevision;
        settingsRevision_ = settings.revision();
    }
    DimensionSet missing;
    std::unordered_set<int> missingIds;
    for (int i = 0; i < dimensions.count(); ++i) {
        Dimension* dimension = dimensions.at(i);
        // missingIds lets a dimension listed twice be read once.
        if (!holds(*dimension) && missingIds.insert(dimension->id()).second)
            missing.add(dimension);
    }
    Columns fresh;
    if (missing.count() > 0) {
        // The ranges before the read: a nominal dimension learns the categories it meets.
        Ranges before;
        for (int i = 0; i < missing.count(); ++i)
            before[missing.at(i)->id()] = {missing.at(i)->min(), missing.at(i)->max()};
        // A read that returns null leaves fresh empty: those dimensions get empty blocks.
        if (std::unique_ptr<RecordIterator<ItemBlock>> blocks = read(&missing))
            fresh = take(*blocks, missing, before);
    }
    std::vector<std::pair<int, std::shared_ptr<const Column>>> handed;
    for (int i = 0; i < dimensions.count(); ++i) {
        const int id = dimensions.at(i)->id();
        const auto read = fresh.find(id);
        const auto kept = columns_.find(id);
        // A fresh column comes before a kept one, so a column read but not kept (its range moved)
        // is still handed out this time.
        handed.emplace_back(id, read != fresh.end()      ? read->second
                                : kept != columns_.end() ? kept->second
                                                         : nullptr);
    }
    return std::make_unique<Blocks>(std::move(handed));
}

ColumnCache::Columns ColumnCache::take(RecordIterator<ItemBlock>& read, const DimensionSet& missing,
                                       const Ranges& before) {
    Columns taken;
    std::shared_ptr<Rows> rows;
    while (!read.isDone()) {
        ItemBlock* block = read.next();
        const Dimension* dimension = block ? missing.findById(block->dimensionId()) : nullptr;
        // Blocks of dimensions not asked for, and blocks without rows or values, give no column:
        // the dimension gets an empty block now and is read again next time.
        if (!dimension || block->count() == 0 || !block->values())
            continue;
        const int n = block->count();
        // Only the first usable block's rows are copied; later blocks of the read point at the
        // same Rows.
        if (!rows) { // every block of a read has the same rows
            rows = std::make_shared<Rows>();
            rows->itemIds = Copy(block->itemIds(), n);
            rows->positionMode = block->positionMode();
            rows->positions = Copy(block->positions(), n);
            rows->x = Copy(block->x(), n);
            rows->y = Copy(block->y(), n);
            rows->highlighted = block->highlighted();
            rows->highlight = Copy(block->highlight(), n);
        }
        // The range as the read left it; a nominal dimension may have widened it.
        const std::pair<double, double> range{dimension->min(), dimension->max()};
        auto column = std::make_shared<const Column>(
            Column{range.first, range.second, rows, block->takeValues()});
        // before holds every id of missing, and dimension came from missing, so at() finds it.
        if (range == before.at(dimension->id()))
            columns_[dimension->id()] = column;
        // Put in taken whether kept or not, so this call still hands it out.
        taken[dimension->id()] = std::move(column);
    }
    return taken;
}
