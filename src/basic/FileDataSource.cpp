#include "basic/FileDataSource.h"

#include "basic/DimensionSet.h"
#include "basic/FileIterators.h"
#include "basic/ItemRowReader.h"
#include "basic/MemoryBound.h"
#include "basic/NominalDimension.h"
#include "basic/NumericDimension.h"
#include "basic/OkcHeader.h"
#include "basic/ReadFailure.h"

#include <algorithm>
#include <climits>
#include <istream>
#include <map>

namespace {

// A stream whose size cannot be told may still fill at most this many cells (1 GiB).
const long long kMaxCellsOfUnsizedStream = 1LL << 27;

// Whether the header's counts can be believed before allocating from them: every value
// takes at least one character and one separator.
bool countsPlausible(std::istream& in, long long cells, long long values) {
    if (cells > INT_MAX)
        return false;
    const long long remaining = RemainingBytes(in);
    if (remaining < 0) {
        in.clear();
        return cells <= kMaxCellsOfUnsizedStream;
    }
    return values == 0 || remaining >= 2 * values - 1;
}

struct Column {
    Dimension* dimension;
    int type;
    bool learnRange; // numeric and date ranges left open are learnt from the values
};

// Gives a learnt range what a range line would have given: labels at both ends of a numeric
// range, a bin per category of a nominal one (a category line read back gives one to every
// category, those that the rows added too). Then the range counts as known.
void finishRange(const Column& column) {
    Dimension* dimension = column.dimension;
    if (column.learnRange && column.type == Dimension::NumericType &&
        !dimension->minText().empty()) {
        auto* numeric = static_cast<NumericDimension*>(dimension);
        const std::string low = numeric->minText(), high = numeric->maxText();
        numeric->setMin(low);
        numeric->setMax(high);
    }
    if (column.type == Dimension::NominalType)
        dimension->setBinCount(static_cast<NominalDimension*>(dimension)->categoryCount());
    dimension->setRangeUnknown(false);
}

// Gives every nominal dimension the number of items of each of its values, fewest first, as
// the database's count by value does, so that the values can be listed for masking.
void countCategories(const ItemTable& table, DimensionSet& dataset) {
    for (int d = 0; d < dataset.count(); ++d) {
        Dimension* dimension = dataset.at(d);
        if (dimension->type() != Dimension::NominalType)
            continue;
        std::map<const CategoryEntry*, int> counted;
        for (int row = 0; row < table.rowCount(); ++row)
            ++counted[table.row(row)[d].category];
        std::vector<std::pair<int, const CategoryEntry*>> byCount;
        for (const CategoryEntry& category :
             static_cast<NominalDimension*>(dimension)->categories()) {
            const auto found = counted.find(&category);
            if (found != counted.end())
                byCount.emplace_back(found->second, &category);
        }
        std::stable_sort(byCount.begin(), byCount.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::string> values;
        std::vector<int> counts;
        for (const auto& [count, category] : byCount) {
            values.push_back(category->text);
            counts.push_back(count);
        }
        dimension->setValueCounts(std::move(values), std::move(counts));
    }
}

} // namespace

void FileDataSource::clear() {
    dataset_ = nullptr;
    table_.reset();
    hasNames_ = false;
    names_.clear();
    dateTexts_.clear();
    dateIndex_.clear();
}

bool FileDataSource::load(std::istream& in, DimensionSet* dataset, int itemCount, bool hasNames) {
    clear();
    if (!dataset)
        return false;
    if (!ItemCountValid(itemCount))
        return false;
    dataset_ = dataset;
    hasNames_ = hasNames;
    const bool loaded = loadRows(in, itemCount);
    dateIndex_ = {};
    if (!loaded)
        clear();
    else
        countCategories(*table_, *dataset_);
    return loaded;
}

bool FileDataSource::loadRows(std::istream& in, int itemCount) {
    const int n = dataset_->count();
    const long long cells = static_cast<long long>(n) * itemCount;
    if (!countsPlausible(in, cells, cells + (hasNames_ ? itemCount : 0))) {
        // Nothing is kept, but the rows are read to say what the first one missing or amiss
        // is, as the import says it.
        ItemRowReader reader(in, *dataset_, hasNames_, itemCount);
        while (reader.next()) {
        }
        if (!reader.error().empty())
            ReportReadFailure(reader.line(), reader.error());
        else
            ReportReadFailure(1, "the header announces " + std::to_string(itemCount) +
                                     " items with " + std::to_string(n) +
                                     " values each, more than the rest of the file can hold");
        return false;
    }
    // The table is the one copy of the items in memory: it may take half of what is usable.
    const std::uint64_t bytes = static_cast<std::uint64_t>(cells) * sizeof(ItemCell);
    if (bytes > UsableMemoryBytes() / 2) {
        ReportReadFailure(1, "the " + std::to_string(itemCount) + " items of " + std::to_string(n) +
                                 " values take " + FormatBytes(bytes) +
                                 " of memory, more than half of the " +
                                 FormatBytes(UsableMemoryBytes()) + " that the program may use");
        return false;
    }

    std::vector<Column> columns;
    for (int i = 0; i < n; ++i) {
        Dimension* dimension = dataset_->at(i);
        const int type = dimension->type();
        columns.push_back({dimension, type,
                           dimension->rangeUnknown() &&
                               (type == Dimension::NumericType || type == Dimension::DateType)});
    }
    table_ = std::make_unique<ItemTable>(n, itemCount);

    ItemRowReader reader(in, *dataset_, hasNames_, itemCount);
    while (reader.next()) {
        if (hasNames_)
            names_.emplace_back(reader.name()); // grows with the rows read, not the count claimed
        for (int i = 0; i < n; ++i) {
            const Column& column = columns[static_cast<size_t>(i)];
            const std::string_view token = reader.value(i);
            if (column.type == Dimension::NominalType) {
                table_->pushPointer(
                    static_cast<NominalDimension*>(column.dimension)->intern(token));
            } else if (column.type == Dimension::DateType) {
                const DateText* date = internDate(token);
                if (column.learnRange && date->valid)
                    static_cast<DateDimension*>(column.dimension)
                        ->extendRangeByDay(date->day, date->text);
                table_->pushPointer(date);
            } else {
                const double v = reader.number(i);
                if (column.learnRange)
                    static_cast<NumericDimension*>(column.dimension)->extendRangeByValue(v, token);
                table_->pushNumber(v);
            }
        }
    }
    if (reader.itemsRead() < itemCount) {
        ReportReadFailure(reader.line(), reader.error());
        return false;
    }
    // The header's count is what the file holds, for the import and its description too; the
    // rows beyond it are only told of.
    const std::string unread = reader.rowsLeftUnreadText();
    if (!unread.empty())
        ReportReadFailure(reader.line(), unread);

    for (const Column& column : columns)
        finishRange(column);
    return true;
}

const DateText* FileDataSource::internDate(std::string_view text) {
    auto found = dateIndex_.find(text);
    if (found != dateIndex_.end())
        return found->second;
    DateText& date = dateTexts_.emplace_back();
    date.text.assign(text);
    date.valid = DateDimension::parseDay(date.text, date.day);
    dateIndex_.emplace(date.text, &date);
    return &date;
}

std::unique_ptr<RecordIterator<ItemRecord>>
FileDataSource::createItemIterator(DimensionSet* dims, QuerySettings* settings, bool threeEntries,
                                   bool sorted, int valueMode, bool, bool) {
    if (!table_ || !dims)
        return std::make_unique<RecordIterator<ItemRecord>>();
    return std::make_unique<FileItemIterator>(
        table_.get(), dims, threeEntries, valueMode, hasNames_ ? &names_ : nullptr,
        sorted ? SortedRows(*table_, dataset_, settings) : std::vector<int>());
}

std::unique_ptr<RecordIterator<ItemBlock>>
FileDataSource::createColumnIterator(DimensionSet* dims, QuerySettings* settings) {
    if (!table_ || !dims)
        return std::make_unique<RecordIterator<ItemBlock>>();
    return std::make_unique<FileColumnIterator>(table_.get(), dataset_, dims, settings);
}

std::string FileDataSource::itemName(int item) {
    if (!hasNames_ || item < 0 || item >= static_cast<int>(names_.size()))
        return std::string();
    return names_[item];
}
