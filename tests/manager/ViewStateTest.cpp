/*
 * Checks two things about the var and image view states. A setter raises the revision only when it
 * changes a value. startDataset sends back to their defaults only the settings that belong to a
 * dataset.
 */
#include "manager/ImageViewState.h"
#include "manager/VarViewState.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewStateTest, EveryChangeMakesTheRevisionGrowAndNoOtherCallDoes) {
    VarViewState var;
    unsigned seen = var.revision();
    // True when the revision rose since the last check, which it then remembers, so each check
    // covers only the calls since the one before: seen 2 and now 3 gives true, then 3 again gives
    // false.
    const auto changed = [&seen](unsigned now) {
        const bool grew = now > seen;
        seen = now;
        return grew;
    };
    var.setLabelMode(LabelMode::Hidden);
    EXPECT_TRUE(changed(var.revision()));
    // These three calls each set the value already held, so together they must leave the revision
    // as it was.
    var.setLabelMode(LabelMode::Hidden);
    var.setGlyphSize(var.glyphSize());
    var.setMaskColor(var.maskColor());
    EXPECT_FALSE(changed(var.revision()));
    var.setMaskColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_TRUE(changed(var.revision()));
    var.setDimensionLayout(DimensionLayout::Treemap);
    EXPECT_TRUE(changed(var.revision()));

    ImageViewState image;
    // Read afresh, as the image state keeps a counter of its own.
    seen = image.revision();
    image.setItemLayout(ItemLayout::Rainfall);
    EXPECT_TRUE(changed(image.revision()));
    image.setItemLayout(ItemLayout::Rainfall);
    EXPECT_FALSE(changed(image.revision()));
}

// What names a dataset's dimensions or items, or suits its glyphs, starts again; the style, the
// label mode and the colours, which name nothing in it, stay.
TEST(ViewStateTest, ANewDatasetStartsFromTheDefaultsOfWhatBelongsToTheDataset) {
    VarViewState var;
    var.setDimensionLayout(DimensionLayout::Treemap);
    var.setLabelMode(LabelMode::Selected);
    var.setSampleDimension(3);
    var.setRainfallDimension(2);
    var.setGlyphSize(0.2f);
    var.setGlyphStyle(VarGlyphStyle::Histogram);
    var.setSelectionMode(SelectionMode::Distinct);
    var.setThreshold(0.4f);
    var.setZoom(3.0f);
    var.setMaskTransparency(0.5f);
    var.startDataset();
    // A new state gives the default glyph size, so the test names no number for it.
    const VarViewState fresh;
    EXPECT_EQ(var.dimensionLayout(), DimensionLayout::All);
    EXPECT_EQ(var.labelAngle(), 0.0f);
    EXPECT_EQ(var.labelMode(), LabelMode::Selected);
    EXPECT_EQ(var.sampleDimension(), -1);
    EXPECT_EQ(var.rainfallDimension(), -1);
    EXPECT_EQ(var.glyphSize(), fresh.glyphSize());
    EXPECT_EQ(var.glyphStyle(), VarGlyphStyle::Histogram);
    EXPECT_EQ(var.selectionMode(), SelectionMode::Distinct);
    EXPECT_EQ(var.threshold(), 0.4f);
    EXPECT_EQ(var.zoom(), 3.0f);
    EXPECT_EQ(var.maskTransparency(), 0.5f);

    ImageViewState image;
    image.setItemLayout(ItemLayout::SelectedGrid);
    image.setSampleImage(7);
    image.setMarkedItem(8);
    image.setRainfallTime(40.0f);
    image.setZoom(4.0f);
    image.startDataset();
    EXPECT_EQ(image.itemLayout(), ItemLayout::All);
    EXPECT_EQ(image.sampleImage(), -1);
    EXPECT_EQ(image.markedItem(), -1);
    // The rainfall time is back at 10, not the 40 set above.
    EXPECT_EQ(image.rainfallTime(), 10.0f);
    EXPECT_EQ(image.zoom(), 4.0f);
}

} // namespace
