#pragma once

#include "basic/Dimension.h"

#include <deque>
#include <string>
#include <unordered_map>

// One category of a nominal dimension. Nominal item-table cells point to it.
struct CategoryEntry {
    std::string text;
    double code = 0.0;
};

// A column of named categories (type 2). Each distinct text gets a code; codes, not texts,
// are normalized and binned. A category added after the range line gets the largest code so
// far plus one, so a fresh dimension numbers its texts 0, 1, 2, ... by first appearance.
//
// Categories are kept in the order they were added (for a fresh dimension, code order); the
// labels and the category line follow that order, so nothing depends on a hash map's order.
class NominalDimension : public Dimension {
public:
    NominalDimension();

    double normalizeCell(const ItemCell& cell) override { return normalize(cell.category->code); }
    // Interns the text (a new text becomes a category), then normalizes its code.
    double normalizeText(std::string_view text) override;
    // The category's code; 0 for a text that is no category (nothing is added).
    double parse(std::string_view text) override;
    void normalizeValue(double v, double* out, double* outLow, double* outHigh) override;
    void normalizeRow(const ItemCell* row, double* out, double* outLow, double* outHigh) override;
    // The min label, the max label, then every category strictly between them. No labels
    // while the dimension has no category.
    void labels(std::vector<std::string>& texts, std::vector<double>& positions) override;
    // The category line: "text (code) " per category, then an end of line. A text "*" is
    // written "\*" (and "\*" as "\\*"), so that it does not read as "range unknown".
    void write(std::ostream& out) const override;
    // Pairs of a text and a code token "(code)" up to "*" (range unknown) or the line's end;
    // a text of backslashes and a "*" loses its first backslash.
    bool read(std::istream& in) override;
    void valueCounts(std::vector<std::string>& values, std::vector<int>& counts) const override;
    void setValueCounts(std::vector<std::string> values, std::vector<int> counts) override;
    void extendRange(std::string_view text) override { intern(text); }

    // Stores the category (an existing text takes the new code) and widens min and max.
    void addCategory(std::string_view text, double code);
    // The category of the text, added with the next code when new.
    const CategoryEntry* intern(std::string_view text);
    // The normalized code of a category: normalizeText(text) is that of intern(text).
    double normalizeCategory(const CategoryEntry& category) const {
        return normalize(category.code);
    }
    const CategoryEntry* find(std::string_view text) const;
    int categoryCount() const { return static_cast<int>(categories_.size()); }
    const std::deque<CategoryEntry>& categories() const { return categories_; }

private:
    double codeStep_ = 1.0;
    std::deque<CategoryEntry> categories_; // stable addresses: cells point into it
    std::unordered_map<std::string_view, CategoryEntry*> index_; // keys view the entries' texts
    std::vector<std::string> valueTexts_;
    std::vector<int> valueCounts_;
};
