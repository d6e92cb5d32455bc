#include "basic/NominalDimension.h"

#include "basic/NumberText.h"
#include "basic/ReadFailure.h"
#include "basic/TextTokens.h"

#include <istream>
#include <ostream>
#include <vector>

namespace {

// A lone "*" in a category line means "range unknown", so a category whose text is "*" is
// written with a backslash before it, and so is one that is backslashes and a "*" (which
// would otherwise read back as one backslash fewer). Older files read as they did.
bool needsEscape(std::string_view text) {
    const size_t star = text.find_first_not_of('\\');
    return !text.empty() && star == text.size() - 1 && text[star] == '*';
}

// A category line separates its texts by commas as well as blanks, so a comma inside a text
// (item rows may hold one) is written with a backslash before it.
void writeText(std::ostream& out, std::string_view text) {
    if (needsEscape(text))
        out << '\\';
    for (size_t comma; (comma = text.find(',')) != std::string_view::npos;) {
        out << text.substr(0, comma) << "\\,";
        text.remove_prefix(comma + 1);
    }
    out << text;
}

// The tokens of a category line, a comma after a backslash being part of a token.
std::vector<std::string_view> categoryTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t start = std::string_view::npos;
    for (size_t i = 0; i <= line.size(); ++i) {
        const bool separator =
            i == line.size() || (kListSeparators.find(line[i]) != std::string_view::npos &&
                                 !(line[i] == ',' && i > 0 && line[i - 1] == '\\'));
        if (separator && start != std::string_view::npos) {
            tokens.push_back(line.substr(start, i - start));
            start = std::string_view::npos;
        } else if (!separator && start == std::string_view::npos) {
            start = i;
        }
    }
    return tokens;
}

std::string withoutCommaEscapes(std::string_view text) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!(text[i] == '\\' && i + 1 < text.size() && text[i + 1] == ','))
            plain += text[i];
    }
    return plain;
}

} // namespace

NominalDimension::NominalDimension() : Dimension(NominalType) {
    min_ = 0.0;
    max_ = -1.0;
}

double NominalDimension::normalizeText(std::string_view text) {
    return normalizeCategory(*intern(text));
}

double NominalDimension::parse(std::string_view text) {
    const CategoryEntry* entry = find(text);
    return entry ? entry->code : 0.0;
}

void NominalDimension::normalizeValue(double v, double* out, double*, double*) {
    *out = normalize(v);
}

void NominalDimension::normalizeRow(const ItemCell* row, double* out, double*, double*) {
    *out = normalizeCell(row[id_]);
}

void NominalDimension::labels(std::vector<std::string>& texts, std::vector<double>& positions) {
    texts.clear();
    positions.clear();
    if (categories_.empty())
        return;
    const double low = normalizeText(minLabel_);
    const double high = normalizeText(maxLabel_);
    texts = {minLabel_, maxLabel_};
    positions = {low, high};
    for (const CategoryEntry& entry : categories_) {
        const double v = normalize(entry.code);
        if (low < v && v < high) {
            texts.push_back(entry.text);
            positions.push_back(v);
        }
    }
}

void NominalDimension::write(std::ostream& out) const {
    for (const CategoryEntry& entry : categories_) {
        writeText(out, entry.text);
        out << " (" << FormatNumber(entry.code) << ") ";
    }
    out << '\n';
}

bool NominalDimension::read(std::istream& in) {
    std::string line;
    if (!std::getline(in, line)) {
        ReportReadFailure(CurrentLine(in), "the file ends before a category line");
        return false;
    }
    const auto tokens = categoryTokens(line);
    rangeUnknown_ = false;
    for (size_t i = 0; i < tokens.size(); i += 2) {
        if (tokens[i] == "*") {
            rangeUnknown_ = true;
            break;
        }
        if (i + 1 == tokens.size()) // a last text without its code
            break;
        std::string_view text = tokens[i];
        if (text.size() > 1 && needsEscape(text))
            text.remove_prefix(1);
        // The code token is the code in parentheses: its first character is dropped.
        addCategory(withoutCommaEscapes(text), ParseLeadingDouble(tokens[i + 1].substr(1)));
    }
    setBinCount(categoryCount());
    return true;
}

void NominalDimension::valueCounts(std::vector<std::string>& values,
                                   std::vector<int>& counts) const {
    values = valueTexts_;
    counts = valueCounts_;
}

void NominalDimension::setValueCounts(std::vector<std::string> values, std::vector<int> counts) {
    valueTexts_ = std::move(values);
    valueCounts_ = std::move(counts);
}

void NominalDimension::addCategory(std::string_view text, double code) {
    auto found = index_.find(text);
    const bool isNew = found == index_.end();
    if (isNew) {
        CategoryEntry& entry = categories_.emplace_back(CategoryEntry{std::string(text), code});
        index_.emplace(entry.text, &entry);
    } else {
        found->second->code = code;
    }
    // The first category sets both ends (the fresh range 0 .. -1 holds no category).
    const bool first = isNew && categories_.size() == 1;
    if (first || code >= max_) {
        max_ = code;
        maxText_ = maxLabel_ = std::string(text);
    }
    if (first || code <= min_) {
        min_ = code;
        minText_ = minLabel_ = std::string(text);
    }
}

const CategoryEntry* NominalDimension::intern(std::string_view text) {
    if (const CategoryEntry* entry = find(text))
        return entry;
    addCategory(text, max_ + codeStep_);
    return &categories_.back();
}

const CategoryEntry* NominalDimension::find(std::string_view text) const {
    auto found = index_.find(text);
    return found != index_.end() ? found->second : nullptr;
}
