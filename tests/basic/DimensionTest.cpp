/*
 * Tests the behaviour shared by dimensions, mostly through NumericDimension and a bare subclass.
 * This covers normalizing into [0,1] against min and max, binning by boundaries built as running
 * sums, names cut at a parenthesis, reading range lines and learning ranges from values.
 * BinaryDimension is checked as a kind fixed to 0..1 with two bins. A companion test compares the
 * bin search with a plain scan of the boundaries.
 */
#include "basic/NumericDimension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

namespace {

// A read failure is reported through EXPECT, so the caller still gets the dimension.
std::unique_ptr<NumericDimension> rangeOf(const char* line) {
    auto d = std::make_unique<NumericDimension>();
    std::istringstream in(line);
    EXPECT_TRUE(d->read(in));
    return d;
}

// Constructs the base class directly with type code 1 to see what its defaults do.
struct BareDimension : Dimension {
    BareDimension() : Dimension(1) {}
};

} // namespace

TEST(Dimension, NormalizesIntoTheUnitIntervalAndClamps) {
    auto dOwner = rangeOf("0 100 4");
    NumericDimension& d = *dOwner;
    // 25 in 0..100 gives 0.25. Values outside the range clamp to the ends, NaN goes to 0 and
    // infinity to 1.
    EXPECT_EQ(d.normalize(25), 0.25);
    EXPECT_EQ(d.normalize(-5), 0.0);
    EXPECT_EQ(d.normalize(500), 1.0);
    EXPECT_EQ(d.normalize(std::nan("")), 0.0);
    EXPECT_EQ(d.normalize(std::numeric_limits<double>::infinity()), 1.0);

    auto flatOwner = rangeOf("3 3 5");
    NumericDimension& flat = *flatOwner;
    // With equal ends, exactly the end value maps to 1 and anything else maps to 0.
    EXPECT_EQ(flat.normalize(3), 1.0);
    EXPECT_EQ(flat.normalize(3.5), 0.0);
}

TEST(Dimension, BinsByRunningSumBoundaries) {
    NumericDimension d;
    d.setBinCount(5);
    // With five bins the boundaries are running sums of 0.2. The fourth is 0.2+0.2+0.2, which is
    // 0.6000000000000001 rather than 0.6.
    EXPECT_EQ(d.binBoundaries()[3], 0.6000000000000001);
    // So 0.6 lies below that boundary and falls in bin 2. A value exactly on a boundary, such as
    // 0.2, goes to the bin above. Values past 1 go to the last bin, and negatives and NaN go to
    // bin 0.
    const struct {
        double t;
        int bin;
    } cases[] = {{0.6, 2}, {0.4, 2}, {0.0, 0},  {0.19, 0},        {0.2, 1},
                 {1.0, 4}, {7.0, 4}, {-0.5, 0}, {std::nan(""), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(d.binIndex(c.t), c.bin) << "t = " << c.t;

    d.setBinCount(10);
    // With ten bins, 0.1 summed three times gives 0.30000000000000004.
    EXPECT_EQ(d.binBoundaries()[3], 0.30000000000000004);
    // A count of zero or less becomes one bin spanning 0 to 1.
    for (int n : {0, -3}) {
        d.setBinCount(n);
        EXPECT_EQ(d.binCount(), 1);
        EXPECT_EQ(d.binBoundaries(), (std::vector<double>{0.0, 1.0}));
        EXPECT_EQ(d.binIndex(0.9), 0);
    }
}

// The search must give exactly what a scan of the boundaries gives, on every boundary and
// beside it, outside [0,1] and for NaN.
TEST(Dimension, BinSearchAgreesWithABoundaryScan) {
    // The reference: the first inner boundary above t closes t's bin, and t at or past every inner
    // boundary is in the last bin.
    const auto scan = [](const Dimension& d, double t) {
        if (std::isnan(t))
            return 0;
        for (int i = 1; i < d.binCount(); ++i) {
            if (t < d.binBoundaries()[i])
                return i - 1;
        }
        return d.binCount() - 1;
    };
    const double inf = std::numeric_limits<double>::infinity();
    NumericDimension d;
    // Counts run from a single bin up to 20000, so both the smallest case and long boundary lists
    // are checked.
    for (int bins : {1, 2, 3, 5, 7, 10, 255, 20000}) {
        d.setBinCount(bins);
        std::vector<double> values = {-inf, -1.0, -1e-300, 0.0, 1e-300,
                                      0.5,  1.0,  1.5,     inf, std::nan("")};
        // Each boundary and the doubles just below and just above it are added, because that is
        // where rounding shows.
        for (double b : d.binBoundaries())
            values.insert(values.end(), {b, std::nextafter(b, -inf), std::nextafter(b, inf)});
        for (double t : values)
            ASSERT_EQ(d.binIndex(t), scan(d, t)) << bins << " bins, t = " << t;
    }
}

TEST(Dimension, NamesStopAtTheFirstParenthesis) {
    NumericDimension d;
    d.setName("weight(kg)");
    EXPECT_EQ(d.name(), "weight");
    d.setName("(x)"); // all unit: an empty name would leave an empty line in the description
    EXPECT_EQ(d.name(), "(x)");
    d.setName("plain");
    EXPECT_EQ(d.name(), "plain");
}

TEST(Dimension, TheBaseKindNormalizesToZeroAndReadsNothing) {
    BareDimension d;
    ItemCell cell;
    cell.number = 5;
    EXPECT_EQ(d.normalizeCell(cell), 0.0);
    EXPECT_EQ(d.normalizeText("5"), 0.0);
    std::istringstream in("1 2 3\n");
    EXPECT_TRUE(d.read(in));
    // The base class reads nothing: read succeeds and the stream stays at its start.
    EXPECT_EQ(in.tellg(), 0);
    std::vector<std::string> texts{"x"};
    std::vector<double> positions{1};
    // labels empties the vectors it is given.
    d.labels(texts, positions);
    EXPECT_TRUE(texts.empty());
}

TEST(NumericDimension, ReadsItsRangeLine) {
    // Words after the bin count are ignored.
    auto dOwner = rangeOf("0 100 4 trailing words\n");
    NumericDimension& d = *dOwner;
    EXPECT_FALSE(d.rangeUnknown());
    EXPECT_EQ(d.min(), 0);
    EXPECT_EQ(d.max(), 100);
    EXPECT_EQ(d.binCount(), 4);
    std::vector<std::string> texts;
    std::vector<double> positions;
    d.labels(texts, positions);
    // A numeric range labels only its two ends.
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "100"}));
    EXPECT_EQ(positions, (std::vector<double>{0.0, 1.0}));

    auto openOwner = rangeOf("*\n");
    NumericDimension& open = *openOwner;
    EXPECT_TRUE(open.rangeUnknown());
    // An unknown range still gets the default of 5 bins.
    EXPECT_EQ(open.binCount(), 5);
    EXPECT_EQ(open.normalize(42), 0.0); // never learnt: every finite value is 0
}

TEST(NumericDimension, RejectsARangeLineWithMissingOrMalformedTokens) {
    // Refused cases: range tokens split across lines, missing tokens, a bin count that is not a
    // whole number, and bin counts too large.
    for (const char* text : {"0 100\n5 6 7\n", "0\n", "", "0 100 many\n", "0 100 x5\n",
                             "0 100 2147483647\n", "0 100 99999999999\n"}) {
        NumericDimension d;
        std::istringstream in(text);
        EXPECT_FALSE(d.read(in)) << text;
    }
}

TEST(NumericDimension, LearnsItsRangeFromTheFirstValueOn) {
    NumericDimension d;
    // The first value sets both ends.
    d.extendRange("7.5");
    EXPECT_EQ(d.min(), 7.5);
    EXPECT_EQ(d.max(), 7.5);
    EXPECT_EQ(d.minText(), "7.5");
    d.extendRange("-2");
    d.extendRange("10");
    // "nan" and "inf" do not widen the range.
    d.extendRange("nan");
    d.extendRange("inf");
    EXPECT_EQ(d.min(), -2);
    EXPECT_EQ(d.max(), 10);
    EXPECT_EQ(d.minText(), "-2");
    EXPECT_EQ(d.maxText(), "10");
    EXPECT_EQ(d.minLabel(), ""); // labels come from range lines only
}

// A range wider than the largest double still spreads its values over [0,1], learnt or given;
// a range never learnt still puts every value at 0.
TEST(NumericDimension, ARangeWhoseSpanOverflowsStillNormalizes) {
    // Learnt from ±1e308, whose span of 2e308 overflows a double.
    NumericDimension learnt;
    for (const char* value : {"1e308", "-1e308", "0", "5"})
        learnt.extendRange(value);
    const std::unique_ptr<NumericDimension> given = rangeOf("-1e308 1e308 5\n");
    for (NumericDimension* d : {&learnt, given.get()}) {
        // 0 sits halfway, at 0.5, which is bin 2 of 5. 5e307 lies a quarter of the way from 0 to
        // 1e308, so it lands near 0.75.
        EXPECT_EQ(d->normalize(1e308), 1.0);
        EXPECT_EQ(d->normalize(-1e308), 0.0);
        EXPECT_EQ(d->normalize(0), 0.5);
        EXPECT_GT(d->normalize(5e307), 0.74);
        EXPECT_LT(d->normalize(5e307), 0.76);
        EXPECT_EQ(d->binIndex(d->normalize(0)), 2);
    }
    EXPECT_EQ(NumericDimension().normalize(0), 0.0);
    EXPECT_EQ(NumericDimension().normalize(1e308), 0.0);
}

TEST(BinaryDimension, IsFixedToZeroOneWithTwoBins) {
    BinaryDimension d;
    std::istringstream in("0 5 7\nnext\n");
    // read takes in its range line without using it and leaves the stream at the next line.
    EXPECT_TRUE(d.read(in));
    std::string rest;
    in >> rest;
    EXPECT_EQ(rest, "next");
    EXPECT_TRUE(d.rangeUnknown());
    // Neither learnt values nor the setters move the fixed 0..1 range.
    d.extendRange("9");
    d.setMax("9");
    d.setMin("-9");
    EXPECT_EQ(d.min(), 0);
    EXPECT_EQ(d.max(), 1);
    EXPECT_EQ(d.binCount(), 2);
    EXPECT_EQ(d.minLabel(), "0");
    EXPECT_EQ(d.maxLabel(), "1");

    ItemCell cell;
    cell.number = 0.5;
    // 0.5 normalizes to 0 and anything above it to 1.
    EXPECT_EQ(d.normalizeCell(cell), 0.0);
    cell.number = 0.51;
    EXPECT_EQ(d.normalizeCell(cell), 1.0);
    EXPECT_EQ(d.normalizeText("0.7"), 1.0);

    std::ostringstream out;
    d.write(out);
    // It writes its fixed range line whatever it read.
    EXPECT_EQ(out.str(), "0 1 2\n");
}
