#include "manager/ItemPresence.h"

#include "basic/ItemBlock.h"
#include "basic/ItemIterator.h"
#include "basic/NumberText.h"
#include "manager/DistanceTriangle.h"
#include "manager/ReplacingFileWriter.h"

#include <bitset>

ItemPresence::ItemPresence(RecordIterator<ItemBlock>& columns, const std::vector<int>* positions) {
    int dimension = 0;
    while (ItemBlock* block = columns.next()) {
        if (dimension == 0)
            counts_.assign(positions ? positions->size() : static_cast<std::size_t>(block->count()),
                           0);
        if (dimension % 64 == 0)
            planes_.emplace_back(counts_.size(), 0);
        const std::uint64_t bit = std::uint64_t(1) << (dimension % 64);
        std::vector<std::uint64_t>& plane = planes_.back();
        const float* values = block->values();
        for (std::size_t a = 0; values && a < counts_.size(); ++a) {
            const int position = positions ? (*positions)[a] : static_cast<int>(a);
            if (position >= 0 && position < block->count() && values[position] > 0.5f) {
                plane[a] |= bit;
                ++counts_[a];
            }
        }
        ++dimension;
    }
}

int ItemPresence::shared(int a, int b) const {
    int both = 0;
    for (const std::vector<std::uint64_t>& plane : planes_)
        both += static_cast<int>(std::bitset<64>(plane[a] & plane[b]).count());
    return both;
}

double ItemPresence::distance(int a, int b, double lone) const {
    const int countA = presentCount(a), countB = presentCount(b);
    if (countA > 0 && countB > 0) {
        const double both = shared(a, b);
        return 1.0 - (both / countA + both / countB) / 2.0;
    }
    return countA == 0 && countB == 0 ? 0.0 : lone;
}

void ItemPresence::fill(DistanceTriangle& triangle, double lone) const {
    for (int a = 1; a < count(); ++a) {
        double* row = triangle.row(a);
        for (int b = 0; b < a; ++b)
            row[b] = distance(a, b, lone);
    }
}

bool ItemPresence::writeRows(const std::string& path, double lone) const {
    ReplacingFileWriter out(path);
    for (int a = 0; a < count(); ++a) {
        std::string& text = out.text();
        for (int b = 0; b < count(); ++b) {
            text += FormatNumber(distance(a, b, lone));
            text += ' ';
        }
        text += '\n';
        out.written();
    }
    return out.commit();
}
