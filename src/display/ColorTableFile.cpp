/*
 * Reads a colour table file into a ColorTable. The whole table is rejected at the first entry that
 * is missing or outside 0 .. 255, and the index of that entry is reported.
 */
#include "display/ColorTableFile.h"

#include "basic/FailureReasons.h"
#include "basic/TextTokens.h"

#include <algorithm>
#include <fstream>
#include <locale>

namespace {

std::string localPath(std::string stored) {
    // A stored name such as ColorData\magenta.dat becomes ColorData/magenta.dat.
    std::replace(stored.begin(), stored.end(), '\\', '/');
    return stored;
}

} // namespace

std::unique_ptr<ColorTable> readColorTable(const std::string& storedName) {
    std::ifstream in(localPath(storedName));
    if (!in)
        return nullptr;
    // The classic locale, so that numbers parse the same whatever the user's locale.
    in.imbue(std::locale::classic());
    SkipByteOrderMark(in);
    auto table = std::make_unique<ColorTable>();
    for (Color& entry : *table) {
        int rgb[3];
        for (int& channel : rgb) {
            if (!(in >> channel) || channel < 0 || channel > 255) {
                const int index = static_cast<int>(&entry - table->data());
                ReportFailure(storedName + ": entry " + std::to_string(index) +
                              " is not three numbers in 0 .. 255 (the table needs " +
                              std::to_string(colorTableSize) + ")");
                return nullptr;
            }
        }
        entry = Color(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
    }
    // Text after the 256th entry is never read.
    return table;
}
