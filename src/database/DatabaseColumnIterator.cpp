#include "database/DatabaseColumnIterator.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/QuerySettings.h"
#include "database/DatabaseFacade.h"
#include "database/DatasetQueries.h"
#include "database/ResultSet.h"

#include <algorithm>
#include <cmath>
#include <memory>

DatabaseColumnIterator::DatabaseColumnIterator(DatabaseFacade& db, const std::string& table,
                                               const DimensionSet& dataset, DimensionSet* dims,
                                               int itemCount, const QuerySettings& settings)
    : blockColumns_(static_cast<size_t>(dims->count())) {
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

    const bool sampling = settings.samplingOn() && settings.sampleSize() < itemCount;
    fetch(db, table, sampling, sampling ? countSampledRows(db, table, settings) : itemCount,
          settings);
    if (maskAt > positionsAt)
        fillPositions(static_cast<int>(positionsAt), static_cast<int>(maskAt - positionsAt));
    if (mask)
        fillMaskFlags(static_cast<int>(maskAt), settings);
    fetched_.resize(blockColumns_);
}

void DatabaseColumnIterator::addFetched(Dimension* dimension) {
    auto known = std::find(columnIds_.begin(), columnIds_.end(), dimension->id());
    const int column = static_cast<int>(known - columnIds_.begin());
    if (known == columnIds_.end())
        columnIds_.push_back(dimension->id());
    fetched_.push_back({dimension, column, {}});
}

std::string DatabaseColumnIterator::selectSql(const std::vector<int>& columnIds,
                                              const std::string& table, bool sampling,
                                              const QuerySettings& settings) {
    std::string sql = "select ";
    for (int id : columnIds)
        sql += DimensionColumn(id) + ", ";
    sql += "itemID from " + table;
    if (sampling)
        sql += SamplingWindowClause(settings);
    sql += settings.sortDimension() < 0 ? " order by itemID"
                                        : " order by " + DimensionColumn(settings.sortDimension());
    if (!settings.ascending())
        sql += " DESC";
    return sql;
}

// The rows in the sampling window; 0 when the count fails.
int DatabaseColumnIterator::countSampledRows(DatabaseFacade& db, const std::string& table,
                                             const QuerySettings& settings) {
    std::unique_ptr<ResultSet> count(
        db.query("select count(*) from " + table + SamplingWindowClause(settings)));
    if (!count || count->eof())
        return 0;
    count->next();
    return static_cast<int>(count->getDouble(0));
}

// Reads at most rowCount rows; the blocks hold the rows really read.
void DatabaseColumnIterator::fetch(DatabaseFacade& db, const std::string& table, bool sampling,
                                   int rowCount, const QuerySettings& settings) {
    std::vector<int> itemIds;
    std::unique_ptr<ResultSet> rows;
    if (rowCount > 0)
        rows.reset(db.query(selectSql(columnIds_, table, sampling, settings)));
    const int idColumn = static_cast<int>(columnIds_.size());
    while (rows && !rows->eof() && static_cast<int>(itemIds.size()) < rowCount) {
        const int rowsRead = rows->rowCount();
        rows->next();
        if (rows->rowCount() == rowsRead)
            break; // the row could not be read
        for (Fetched& column : fetched_) {
            Dimension& dimension = *column.dimension;
            column.values.push_back(
                IsNumberColumn(dimension)
                    ? dimension.normalize(rows->getDouble(column.resultColumn))
                    : dimension.normalizeText(rows->getString(column.resultColumn)));
        }
        itemIds.push_back(rows->getInt(idColumn));
    }
    rows.reset();
    block_.resize(static_cast<int>(itemIds.size()));
    for (size_t r = 0; r < itemIds.size(); ++r)
        block_.setItemId(static_cast<int>(r), itemIds[r]);
}

void DatabaseColumnIterator::fillPositions(int extra, int count) {
    if (count == 2) {
        block_.setPositionMode(ItemBlock::XYPositions);
        for (int r = 0; r < block_.count(); ++r) {
            block_.setX(r, fetched_[extra].values[r]);
            block_.setY(r, fetched_[extra + 1].values[r]);
        }
    } else {
        block_.setPositionMode(ItemBlock::OnePosition);
        for (int r = 0; r < block_.count(); ++r)
            block_.setPosition(r, fetched_[extra].values[r]);
    }
}

void DatabaseColumnIterator::fillMaskFlags(int extra, const QuerySettings& settings) {
    block_.setHighlighted(true);
    const Fetched& mask = fetched_[extra];
    const double reference = mask.dimension->normalizeText(settings.maskValue());
    for (int r = 0; r < block_.count(); ++r)
        block_.setHighlight(r, std::fabs(mask.values[r] - reference) >= 0.00001 ? 1.0 : 0.0);
}

ItemBlock* DatabaseColumnIterator::next() {
    if (isDone())
        return nullptr;
    Fetched& column = fetched_[static_cast<size_t>(current_++)];
    block_.setDimensionId(column.dimension->id());
    for (int r = 0; r < block_.count(); ++r)
        block_.setValue(r, column.values[r]);
    std::vector<double>().swap(column.values);
    return &block_;
}
