// A file of more dimensions than a table of their distances fits in memory opens with its
// items, its glyphs and its item layout, and its dimensions on a grid, said once.

#include "ManagerFixtures.h"
#include "MemoryLimitedChild.h"

#include "basic/FailureReasons.h"
#include "basic/ItemBlock.h"
#include "manager/LayerRequest.h"
#include "manager/LayerType.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::HasSubstr;

// Opens the file and asks for every layout and the VaR glyphs' columns; what it found, one
// figure a line, then what the user was told.
std::string OpenAndLayOut(const std::string& path) {
    DataManager manager;
    FailureCollector why;
    std::string found = "opened " + std::to_string(manager.openDataset(path)) + "\n";
    if (manager.isEmpty())
        return found + why.text();
    found += "items " + std::to_string(manager.itemCount()) + "\n";
    manager.setDimensionLayout(DimensionLayout::All);
    found += "scaled " + std::to_string(manager.dimensionPositions().size()) + "\n";
    manager.setDimensionLayout(DimensionLayout::Treemap);
    found += "treemap " + std::to_string(manager.dimensionPositions().size()) + "\n";
    manager.setItemLayout(ItemLayout::All);
    found += "item positions " + std::to_string(manager.itemPositions().size()) + "\n";
    LayerRequest request;
    request.dimensions = manager.dimensions();
    const std::unique_ptr<ItemIterator> columns =
        manager.createSource(LayerType::DimensionGlyphs, &request);
    int blocks = 0;
    while (columns && dynamic_cast<ItemBlock*>(columns->next()))
        ++blocks;
    found += "glyph columns " + std::to_string(blocks) + "\n";
    return found + why.text();
}

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class WideFilesTest : public ::testing::Test, protected ManagerFixture {};

// 100,000 dimensions (a 1.9 MB file) would need 80 GB for their distances: under a memory
// limit of 1 GB the file opens with its items, glyphs and item layout, no side file of the
// dimension layouts is made, and the user is told once why the dimensions lie on a grid.
TEST_F(WideFilesTest, AFileTooWideForItsDistanceTableOpensWithItsDimensionsOnAGrid) {
    const std::string path = file("wide.okc", WideFlatFile(100000, 9));
    const ChildOutcome child = RunUnderMemoryLimit(std::uint64_t(1) << 30, folder.path("said"),
                                                   [&] { return OpenAndLayOut(path); });
    ASSERT_TRUE(child.exited) << "ended by signal " << -child.code;
    ASSERT_EQ(child.code, 0);
    EXPECT_THAT(child.output, HasSubstr("opened 1\nitems 9\nscaled 0\ntreemap 0\n"
                                        "item positions 9\nglyph columns 100000\n"));
    EXPECT_EQ(Occurrences(child.output, "are too many to be laid out by their distances"), 1)
        << child.output;
    EXPECT_THAT(child.output,
                HasSubstr("The 100000 dimensions of wide.okc are too many to be laid out by "
                          "their distances: the table of them would take 80 GB of memory"));
    EXPECT_THAT(child.output, HasSubstr("They are placed on a grid"));
    for (const char* made : {"wide.cov", "wide.pos", "wide.tre", "wide.dims.cg"})
        EXPECT_FALSE(hasFile(made)) << made;
    EXPECT_TRUE(hasFile("wide.ios"));
}

// Items that would fill more than half the memory left are refused before their table is
// allocated, naming the file and the sizes: 3000 x 3000 values take 72 MB, and a limit of
// 64 MB is set.
TEST_F(WideFilesTest, ItemsBeyondHalfTheUsableMemoryAreRefusedBeforeTheyAreRead) {
#ifdef NURK_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer reserves more address space than any limit leaves";
#endif
    const std::string path = file("big.okc", WideFlatFile(3000, 3000));
    const ChildOutcome child = RunUnderMemoryLimit(std::uint64_t(64) << 20, folder.path("said"),
                                                   [&] { return OpenAndLayOut(path); });
    ASSERT_TRUE(child.exited) << "ended by signal " << -child.code;
    ASSERT_EQ(child.code, 0);
    EXPECT_THAT(child.output, HasSubstr("opened 0\n"));
    EXPECT_THAT(child.output, HasSubstr("big.okc: line 1: the 3000 items of 3000 values take "
                                        "72 MB of memory, more than half of the "));
}

// Below the bound the dimensions are laid out as ever, without a word.
TEST_F(WideFilesTest, AFileWhoseDistancesFitIsLaidOutByThem) {
    const std::string path = file("narrow.okc", WideFlatFile(300, 9));
    const std::string found = OpenAndLayOut(path);
    EXPECT_EQ(found, "opened 1\nitems 9\nscaled 300\ntreemap 300\nitem positions 9\n"
                     "glyph columns 300\n");
}

} // namespace
