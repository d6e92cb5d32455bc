/*
 * Tests TransferFunction. Each channel keeps an ordered list of control points on a 0..255 axis,
 * and the table holds sampleCount samples per channel. Segments between points are solved as
 * cubics or lines and sampled into values of 0 to 1, with inner samples clamped. Presets build
 * tables from rows of control points. Lookups outside the table read its ends. Inserting, removing
 * and moving points and handles keeps the ends and the order of the points and rebuilds the table.
 * Copies share nothing.
 */
#include "display/TransferFunction.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace {

using Samples = std::vector<float>;

// Flattens the table sample by sample, so a whole table can be compared before and after an edit.
Samples AllSamples(const TransferFunction& f) {
    Samples all;
    for (int i = 0; i < f.sampleCount(); ++i)
        for (int c = 0; c < TransferFunction::channelCount; ++c)
            all.push_back(f.sample(i, c));
    return all;
}

void ExpectSample(const TransferFunction& f, int index, std::array<float, 4> rgba) {
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(f.sample(index, c), rgba[c], 1e-6f) << "sample " << index << " channel " << c;
}

// The number of control points in a channel, taken as the distance between its begin and end.
int PointCount(const TransferFunction& f, int channel) {
    return static_cast<int>(f.channelEnd(channel) - f.channelBegin(channel));
}

// The preset's points lie every 42 samples, seven per channel. Halfway at 21, red falls from 200
// to 0 and reads 100. At 105, green stays at 255 and blue falls from 255 to 0, reading 127.5.
TEST(TransferFunction, PaletteSamplesAtAndBetweenControlPoints) {
    auto f = TransferFunction::createPreset2(256);
    ASSERT_EQ(f->sampleCount(), 256);
    ExpectSample(*f, 0, {200 / 255.f, 1, 1, 1});
    ExpectSample(*f, 42, {0, 0, 1, 1});
    ExpectSample(*f, 84, {0, 1, 1, 1});
    ExpectSample(*f, 126, {0, 1, 0, 1});
    ExpectSample(*f, 168, {200 / 255.f, 1, 0, 1});
    ExpectSample(*f, 210, {200 / 255.f, 0, 1, 1});
    ExpectSample(*f, 255, {100 / 255.f, 200 / 255.f, 200 / 255.f, 1});
    EXPECT_NEAR(f->sample(21, 0), 100 / 255.f, 1e-6f);
    EXPECT_NEAR(f->sample(105, 1), 1.0f, 1e-6f);
    EXPECT_NEAR(f->sample(105, 2), 127.5f / 255.f, 1e-6f);
    for (int i = 0; i < 256; ++i)
        EXPECT_FLOAT_EQ(f->sample(i, 3), 1.0f) << i;
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(PointCount(*f, c), 7);
}

TEST(TransferFunction, OtherPresetsAndSizes) {
    auto first = TransferFunction::createPreset1(256);
    ExpectSample(*first, 168, {1, 1, 0, 1});
    ExpectSample(*first, 255, {50 / 255.f, 200 / 255.f, 200 / 255.f, 1});
    auto ramp = TransferFunction::createPreset3(256);
    ExpectSample(*ramp, 0, {1, 1, 1, 1});
    ExpectSample(*ramp, 51, {0.8f, 0.8f, 0.8f, 1});
    ExpectSample(*ramp, 255, {0, 0, 0, 1});

    // The 0 .. 255 tables are scaled onto a shorter axis instead of running past it.
    auto small = TransferFunction::createPreset2(16);
    EXPECT_EQ(small->maxIndex(), 15);
    ExpectSample(*small, 0, {200 / 255.f, 1, 1, 1});
    ExpectSample(*small, 15, {100 / 255.f, 200 / 255.f, 200 / 255.f, 1});
}

TEST(TransferFunction, LookupsOutsideTheTableReadItsEnds) {
    auto f = TransferFunction::createPreset2(256);
    // Index -1 reads sample 0, index 256 reads sample 255, and channel 7 reads channel 3, the last
    // one.
    EXPECT_EQ(f->sample(-1, 0), f->sample(0, 0));
    EXPECT_EQ(f->sample(256, 1), f->sample(255, 1));
    EXPECT_EQ(f->sample(10, 7), f->sample(10, 3));
}

TEST(TransferFunction, DefaultIsASmoothRampInEveryChannel) {
    TransferFunction f(256);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(PointCount(f, c), 2);
        for (int i = 0; i < 256; ++i) {
            float t = i / 255.0f;
            // Two end points give the smooth ramp 3t² − 2t³. At t = 1 it is exactly 1.
            EXPECT_NEAR(f.sample(i, c), 3 * t * t - 2 * t * t * t, 1e-5f) << i;
        }
        EXPECT_EQ(f.sample(255, c), 1.0f);
    }
}

// Inner samples are clamped, the sample at the last point is its value as it is.
TEST(TransferFunction, LinearSegmentBeyondTheRange) {
    // Red runs linearly from 0 to 510, so sample 60 is 120/255 and sample 200 (400) is clamped to
    // 1. Green runs from 0 to −255, so sample 100 (−100) is clamped to 0.
    const TransferFunction::PresetRow rows[] = {{0, 0, 0, 0, 0}, {255, 510, -255, 0, 0}};
    TransferFunction f(256, 2, rows);
    EXPECT_NEAR(f.sample(60, 0), 120 / 255.f, 1e-6f);
    EXPECT_EQ(f.sample(200, 0), 1.0f);
    EXPECT_EQ(f.sample(100, 1), 0.0f);
    EXPECT_EQ(f.sample(255, 0), 2.0f);
    EXPECT_EQ(f.sample(255, 1), -1.0f);
}

TEST(TransferFunction, InsertAndRemovePoints) {
    auto f = TransferFunction::createPreset2(256);
    const Samples before = AllSamples(*f);

    // Inserting at an existing point's x returns that point's index and adds nothing. Positions
    // off the 0..255 axis return -1. Only x 21 adds a point, index 1, with y 100 taken from the
    // line, so no sample changes.
    EXPECT_EQ(f->insertPoint(0, 42), 1);
    EXPECT_EQ(f->insertPoint(0, 255), 6);
    EXPECT_EQ(f->insertPoint(0, 256), -1);
    EXPECT_EQ(f->insertPoint(0, -1), -1);
    EXPECT_EQ(f->insertPoint(0, 21), 1);
    EXPECT_EQ(PointCount(*f, 0), 8);
    auto inserted = f->channelBegin(0) + 1;
    EXPECT_EQ(inserted->x, 21.0f);
    EXPECT_NEAR(inserted->y, 100.0f, 1e-4f);
    EXPECT_EQ(AllSamples(*f), before);

    // Removes the point just inserted at 21, bringing red back to seven points.
    f->removePoint(1, 0);
    EXPECT_EQ(PointCount(*f, 0), 7);
    // The first and last points stay; positions outside change nothing.
    for (int position : {0, 6, 7, -1})
        f->removePoint(position, 0);
    EXPECT_EQ(PointCount(*f, 0), 7);
    EXPECT_EQ(AllSamples(*f), before);

    // Without the point at 42 the red line runs from 200 at 0 straight to 0 at 84.
    f->removePoint(1, 0);
    EXPECT_NEAR(f->sample(42, 0), 100 / 255.f, 1e-6f);
    EXPECT_NEAR(f->sample(63, 0), 50 / 255.f, 1e-6f);
}

TEST(TransferFunction, MovePointRoundsAndKeepsTheOrder) {
    auto f = TransferFunction::createPreset2(256);
    // Red point 1 (42, 0): x stops one short of its successor at 84, y is rounded.
    f->movePoint(1, 0, 500.0f, 50.4f);
    auto moved = f->channelBegin(0) + 1;
    EXPECT_EQ(moved->x, 83.0f);
    EXPECT_EQ(moved->y, 50.0f);
    EXPECT_NEAR(f->sample(83, 0), 50 / 255.f, 1e-6f);
    // Red now runs straight from 200 at 0 to 50 at 83, so sample 42 is 200 − 150·42/83.
    EXPECT_NEAR(f->sample(42, 0), (200 - 150 * 42 / 83.f) / 255.f, 1e-5f);

    // The first point keeps its x; y is clamped into the axis.
    f->movePoint(0, 1, 30.0f, 999.0f);
    EXPECT_EQ(f->channelBegin(1)->x, 0.0f);
    EXPECT_EQ(f->channelBegin(1)->y, 255.0f);
    f->movePoint(0, 1, 0.0f, 127.5f);
    // 127.5 rounds to 128. Green then falls from 128 at 0 to 0 at 42, so sample 21 reads 64.
    EXPECT_NEAR(f->sample(0, 1), 128 / 255.f, 1e-6f);
    EXPECT_NEAR(f->sample(21, 1), 64 / 255.f, 1e-6f);

    const Samples before = AllSamples(*f);
    // A NaN x and a point index past the channel's points leave every sample as it was.
    f->movePoint(2, 2, std::numeric_limits<float>::quiet_NaN(), 10.0f);
    f->movePoint(9, 2, 10.0f, 10.0f);
    EXPECT_EQ(AllSamples(*f), before);
}

// With the first handle at slope 1 the default cubic becomes x + x^2/255 - x^3/255^2.
TEST(TransferFunction, MoveHandleReshapesTheCubic) {
    TransferFunction f(256);
    f.moveHandle(0, 0, +1, 25.0f, 25.0f);
    // A handle 25 right and 25 up gives a slope of 1.
    EXPECT_NEAR(f.channelBegin(0)->slope(), 1.0f, 1e-6f);
    for (int i : {1, 64, 127, 200}) {
        float x = static_cast<float>(i);
        EXPECT_NEAR(f.sample(i, 0), (x + x * x / 255 - x * x * x / (255 * 255)) / 255, 1e-5f) << i;
    }
    // A left handle dragged past its point stands upright.
    f.moveHandle(1, 1, -1, 300.0f, 0.0f);
    auto last = f.channelBegin(1) + 1;
    EXPECT_EQ(last->left.x, 255.0f);
    EXPECT_EQ(last->left.y, 230.0f);
    EXPECT_EQ(last->right.y, 255.0f);
}

TEST(TransferFunction, CopiesAreIndependent) {
    auto original = TransferFunction::createPreset2(256);
    // The copy edits its own points: the original's red sample 42 stays at 0. Assigning back
    // restores an equal table.
    TransferFunction copy(*original);
    copy.movePoint(1, 0, 42.0f, 255.0f);
    EXPECT_NE(AllSamples(copy), AllSamples(*original));
    EXPECT_EQ(original->sample(42, 0), 0.0f);
    copy = *original;
    EXPECT_EQ(AllSamples(copy), AllSamples(*original));
}

TEST(TransferFunction, DegenerateSegmentsHoldTheirStartValue) {
    std::array<float, 4> c{};
    // Both x values are 5, so the segment has no width. Each form falls back to the constant start
    // value 10. A zero matrix cannot be inverted, and solve4x4 reports it.
    TransferFunction::solveSegment(ControlPoint::Cubic, 5, 10, 0, 5, 20, 0, c);
    EXPECT_EQ(c, (std::array<float, 4>{0, 0, 0, 10}));
    TransferFunction::solveSegment(ControlPoint::Linear, 5, 10, 0, 5, 20, 0, c);
    EXPECT_EQ(c, (std::array<float, 4>{0, 0, 0, 10}));
    TransferFunction::Matrix4 singular{}, inverse{};
    EXPECT_FALSE(TransferFunction::solve4x4(singular, inverse));
}

} // namespace
