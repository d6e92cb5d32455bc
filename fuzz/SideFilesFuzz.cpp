// The layout side files (.pos, .ios, .iov, .tre): one target each, chosen at build time by
// NURK_SIDE_FILE (1 .pos, 2 .ios, 3 .iov, 4 .tre). The counts that the program passes in come
// from the dataset; here they are taken from the input so that good files are read whole.
// The texts lose their record line first, as the data manager reads them.
#include "FuzzInput.h"

#include "basic/NumberText.h"
#include "basic/SourceStamp.h"
#include "basic/TextTokens.h"
#include "manager/SideFiles.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = InputText(data, size);
    std::string content = text;
    TakeSourceRecord(content);
#if NURK_SIDE_FILE == 1
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    std::vector<Point2d> points;
    int sort = 0;
    for (int count : {lines, 1, 3})
        ReadPositions(content, count, points, sort);
#elif NURK_SIDE_FILE == 2
    const int count = ParseLeadingInt(text);
    std::vector<Point2d> points;
    for (int items : {count, 1, 3})
        ReadItemPositions(content, items, points);
#elif NURK_SIDE_FILE == 3
    const std::string firstLine = text.substr(0, text.find('\n'));
    const int count = static_cast<int>(SplitTokens(firstLine, kBlankSeparators).size());
    std::vector<float> distances;
    const std::string path = WriteInputFile(data, size, "iov");
    for (int row : {0, 1, count - 1})
        ReadDistanceRow(path, row, count, distances);
#elif NURK_SIDE_FILE == 4
    std::vector<std::pair<int, Point2d>> centres;
    ReadTreeCells(content, 16, centres);
#else
#error "NURK_SIDE_FILE names no side file"
#endif
    return 0;
}
