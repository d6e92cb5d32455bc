/*
 * Turns a distance matrix's text into a flat row-major vector. It keeps the matrix only when its
 * size matches the dataset and every entry lies in [0, 1], and it takes the central dimension from
 * the first line. rows hands out pointers into that vector, which are good only until the next
 * read or clear.
 */
#include "manager/DimensionDistances.h"

#include "basic/NumberScanner.h"
#include "layout/DistanceMatrixFile.h"

#include <algorithm>

namespace {

// The second number of the first line; -1 when it is missing or names no dimension.
int ReadCentre(const std::string& text, int n) {
    // Only the first line is scanned: with n of 5, a first line "5 2" gives centre 2 and "5 7"
    // gives -1.
    NumberScanner numbers(std::string_view(text).substr(0, text.find('\n')));
    int count = 0, centre = -1;
    if (!numbers.readInt(count) || !numbers.readInt(centre) || centre < 0 || centre >= n)
        return -1;
    return centre;
}

} // namespace

bool DimensionDistances::read(const std::string& text, int n) {
    // Clearing first means every early return below leaves loaded() false.
    clear();
    DistanceMatrixFile file = DistanceMatrixFile::fromText(text);
    if (!file.ok() || n < 1 || file.count() != n)
        return false;
    const std::vector<double>& matrix = file.matrix();
    if (!std::all_of(matrix.begin(), matrix.end(), [](double d) { return d >= 0.0 && d <= 1.0; }))
        return false;
    values_ = file.takeMatrix();
    count_ = n;
    centre_ = ReadCentre(text, n);
    return true;
}

void DimensionDistances::clear() {
    count_ = 0;
    centre_ = -1;
    values_.clear();
}

std::vector<double*> DimensionDistances::rows() {
    std::vector<double*> result(static_cast<std::size_t>(count_));
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = values_.data() + i * static_cast<std::size_t>(count_);
    return result;
}
