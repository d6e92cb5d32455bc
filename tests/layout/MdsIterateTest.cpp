/*
 * Checks the layout iteration: single steps, repeated iteration, the stress term and bond weight
 * functions, starting coordinates, output scaling and the frame history. The ThreePoints fixture
 * builds a record with one bond per point from a small distance matrix and fixed positions, so a
 * step can be traced by hand. In that trace each point moves along its bond by its term times the
 * vector to its partner, and all moves are computed from the positions held before the step. Some
 * tests change the global stress_term_fn and bond_weight_fn and set them back before they end.
 */
#include "layout/MdsIterate.h"
#include "MdsTestSupport.h"
#include "basic/UnitRandom.h"
#include "layout/MdsBonds.h"
#include "layout/MdsDistance.h"
#include "layout/MdsLayout.h"
#include "layout/MdsMeasures.h"
#include "layout/MdsStress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Three points with one bond each (see the bond tables): 0-2 at 2, 1-0 at 1, 2-1 at 1.5.
class ThreePoints : public testing::Test {
protected:
    void SetUp() override {
        db_ = matrix_bonded_db(matrix_, 2, 0);
        ASSERT_NE(db_, nullptr);
        // The layout bond lengths start at sqrt(5) for 0-2, 2 for 1-0 and 1 for 2-1.
        set_positions({{0, 0}, {2, 0}, {2, 1}});
    }
    void TearDown() override { mds_db_delete(db_); }

    void set_positions(const std::vector<std::vector<double>>& points) {
        for (size_t i = 0; i < points.size(); ++i) {
            db_->positions->double_rows[i][0] = points[i][0];
            db_->positions->double_rows[i][1] = points[i][1];
        }
    }
    void expect_position(int i, double x, double y) {
        EXPECT_NEAR(db_->positions->double_rows[i][0], x, 1e-12) << "point " << i;
        EXPECT_NEAR(db_->positions->double_rows[i][1], y, 1e-12) << "point " << i;
    }

    // Lower triangle in row order: d(1,0) = 1, d(2,0) = 2, d(2,1) = 1.5.
    DistanceMatrix matrix_ = DistanceMatrix::lower(3, {1, 2, 1.5});
    MdsDb* db_ = nullptr;
};

} // namespace

TEST_F(ThreePoints, OneStepMovesEachPointAlongItsWeightedBond) {
    mds_step(db_);
    // Point 0: bond to 2 of length sqrt(5) for 2, term 1 - 2 / sqrt(5), pulled towards 2.
    const double term0 = 1 - 2 / std::sqrt(5.0);
    expect_position(0, 2 * term0, term0);
    // Point 1: bond to 0 of length 2 for 1, term 0.5: half way towards 0.
    expect_position(1, 1, 0);
    // Point 2: bond to 1 of length 1 for 1.5, term -0.5: pushed away from 1.
    expect_position(2, 2, 1.5);
    // The sum uses the layout lengths before the move, sqrt(5) + 2 + 1. The terms are about 0.106,
    // 0.5 and -0.5, so the largest is 0.5.
    EXPECT_DOUBLE_EQ(db_->layout_distance_sum, std::sqrt(5.0) + 3);
    EXPECT_DOUBLE_EQ(db_->max_stress_term, 0.5);
    EXPECT_DOUBLE_EQ(db_->max_point_stress, 0.5);
    EXPECT_DOUBLE_EQ(db_->points[0].stress, term0);
    // previous_positions holds the frame before the step, where point 1 still sat at x = 2.
    EXPECT_DOUBLE_EQ(db_->previous_positions->double_rows[1][0], 2);
}

// With step_factor 2 the moves double: point 1 reaches point 0 at the origin, and point 2 moves a
// full unit to y = 2.
TEST_F(ThreePoints, TheStepFactorScalesTheMove) {
    db_->step_factor = 2;
    mds_step(db_);
    expect_position(1, 0, 0);
    expect_position(2, 2, 2);
}

// ref_stress_term keeps the first step's largest term, 0.5. The expected second positions again
// read every partner from the first step's result, so point 1 heads for (2t, t), not for point 0's
// new place.
TEST_F(ThreePoints, IteratingRepeatsTheStepAndKeepsTheFirstStressAsReference) {
    db_->max_iteration = 2;
    mds_iterate(db_);
    EXPECT_EQ(db_->iteration, 2);
    EXPECT_DOUBLE_EQ(db_->ref_stress_term, 0.5);
    // Second step from (2 t, t), (1, 0), (2, 1.5) with t = 1 - 2 / sqrt(5).
    const double t = 1 - 2 / std::sqrt(5.0);
    const double l0 = std::hypot(2 - 2 * t, 1.5 - t);
    const double term0 = (l0 - 2) / l0;
    expect_position(0, 2 * t + term0 * (2 - 2 * t), t + term0 * (1.5 - t));
    const double l1 = std::hypot(1 - 2 * t, t);
    const double term1 = (l1 - 1) / l1;
    expect_position(1, 1 + term1 * (2 * t - 1), term1 * t);
    const double l2 = std::hypot(1.0, 1.5);
    const double term2 = (l2 - 1.5) / l2;
    expect_position(2, 2 + term2 * -1, 1.5 + term2 * -1.5);
}

// Noise is only checked to keep each coordinate within 0.25 of the noiseless result.
TEST_F(ThreePoints, NoiseMovesWithinItsFactor) {
    db_->noise_factor = 0.25;
    mds_step(db_);
    const double term0 = 1 - 2 / std::sqrt(5.0);
    EXPECT_NEAR(db_->positions->double_rows[0][0], 2 * term0, 0.25);
    EXPECT_NEAR(db_->positions->double_rows[1][0], 1, 0.25);
    EXPECT_NEAR(db_->positions->double_rows[2][1], 1.5, 0.25);
}

TEST_F(ThreePoints, APointWithoutBondsKeepsItsPlace) {
    // A point with no bonds gets no move, even though point 1 bonds to it.
    db_->points[0].bond_count = 0;
    mds_step(db_);
    expect_position(0, 0, 0);
}

TEST_F(ThreePoints, AnotherStressTermIsTakenUpAtTheNextStep) {
    db_->stress_function = 5; // J_ff: relative error over hd^2, then by the point's largest
    // mds_step picks the term function from stress_function itself. Under J_ff, point 1 (hd 1, ld
    // 2) and point 2 (hd 1.5, ld 1) give 0.5 and -0.5 in bond_terms.
    mds_step(db_);
    EXPECT_EQ(stress_term_fn, stress_term_jff);
    EXPECT_DOUBLE_EQ(db_->bond_terms->double_rows[1][0], 0.5);
    EXPECT_DOUBLE_EQ(db_->bond_terms->double_rows[2][0], -0.5);
    // Code 2 selects the relative term again, so the global does not carry over into other tests.
    db_->stress_function = 2;
    select_stress_function(db_);
}

// Codes 3 to 6 pick their own functions. 0, 1, 2 and an unlisted code such as 9 fall back to the
// relative term, here (3 - 2) / 3 = 1/3.
TEST(StressTerms, EachCodeSelectsItsTerm) {
    struct Case {
        int code;
        MdsStressTermFn fn;
        double value; // for hd 2, ld 3, pair sum 10
    };
    const Case cases[] = {
        {0, stress_term_relative, 1.0 / 3}, {1, stress_term_relative, 1.0 / 3},
        {2, stress_term_relative, 1.0 / 3}, {3, stress_term_sammon, 1.0 / 6},
        {4, stress_term_jee, 1.0 / 3},      {5, stress_term_jff, 1.0 / 12},
        {6, stress_term_jef, 1.0 / 6},      {9, stress_term_relative, 1.0 / 3},
    };
    MdsDb* db = mds_db_new();
    for (const Case& c : cases) {
        db->stress_function = c.code;
        select_stress_function(db);
        EXPECT_EQ(stress_term_fn, c.fn) << c.code;
        EXPECT_DOUBLE_EQ(stress_term_fn(2, 3, 10, 7), c.value) << c.code;
    }
    mds_db_delete(db);
}

// A divisor near zero gives 0 instead of a huge value. The two weight functions do the same for
// lengths near zero, negative ones included.
TEST(StressTerms, SmallDivisorsGiveZero) {
    EXPECT_EQ(stress_term_relative(1, 1e-9, 10, 1), 0);
    EXPECT_EQ(stress_term_sammon(1e-9, 1, 1, 1), 0);
    EXPECT_EQ(stress_term_jee(1, 1e-9, 1, 1), 0);
    EXPECT_EQ(stress_term_jff(1e-9, 2, 1, 1), 0);
    EXPECT_EQ(stress_term_jef(1, 1e-9, 1, 1), 0);
    EXPECT_EQ(bond_weight_inverse(1e-9), 0);
    EXPECT_EQ(bond_weight_inverse_square(-1e-9), 0);
}

// 40 points of the unit circle, every pair bonded, from a random start: under each code
// the layout takes the circle's size and its own stress all but vanishes, where the
// squared terms used to pull everything together or run off to NaN. J_ff, dominated by
// the shortest pairs, is the slowest to unfold.
TEST(StressTerms, EveryCodeMovesTheLayoutDownhillOnItsOwnStress) {
    // Each code gets its own seed so a failure can be repeated. The stress must fall below a
    // thousandth of its start, and the layout's mean pair distance must match the data's within
    // 0.01.
    const int n = 40;
    for (int code = 2; code <= 6; ++code) {
        SCOPED_TRACE(testing::Message() << "stress code " << code);
        SeedUnitRandom(50 + code);
        MdsDb* db = allocated_db(n, 2, 2, n);
        ASSERT_NE(db, nullptr);
        for (int i = 0; i < n; ++i) {
            db->data->double_rows[i][0] = std::cos(2 * M_PI * i / n);
            db->data->double_rows[i][1] = std::sin(2 * M_PI * i / n);
        }
        db->stress_function = code;
        db->max_iteration = 400;
        bonds_from_data(db);
        init_coordinates(db);
        select_stress_function(db);
        const double start = layout_stress_fn(db->data, db->positions, db->dimension_mask);
        mds_iterate(db);
        ASSERT_TRUE(table_finite(db->positions));
        const double end = layout_stress_fn(db->data, db->positions, db->dimension_mask);
        EXPECT_LT(end, 1e-3 * start);
        EXPECT_NEAR(mean_pair_distance(db->positions, display_mask),
                    mean_pair_distance(db->data, db->dimension_mask), 0.01);
        mds_db_delete(db);
    }
    // Iterating leaves the last code's functions in the globals, so the relative term and weight
    // one are put back.
    stress_term_fn = stress_term_relative;
    bond_weight_fn = bond_weight_one;
}

// Every coordinate lies in [-0.5, 0.5) and matches previous_positions. Over 1500 draws the
// extremes must come within 0.05 of both bounds.
TEST(Coordinates, RandomStartLiesInTheCentredUnitSquare) {
    SeedUnitRandom(3);
    MdsDb* db = allocated_db(500, 1, 3);
    ASSERT_NE(db, nullptr);
    init_coordinates(db);
    double lowest = 1, highest = -1;
    for (int i = 0; i < 500; ++i) {
        for (int d = 0; d < 3; ++d) {
            double x = db->positions->double_rows[i][d];
            EXPECT_EQ(x, db->previous_positions->double_rows[i][d]);
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
    }
    EXPECT_GE(lowest, -0.5);
    EXPECT_LT(highest, 0.5);
    EXPECT_LT(lowest, -0.45);
    EXPECT_GT(highest, 0.45);
    mds_db_delete(db);
}

TEST(Coordinates, StartFromTheEnabledDataColumns) {
    MdsDb* db = allocated_db(2, 3, 2);
    ASSERT_NE(db, nullptr);
    // Mode 2 is the one gen_screen_coords = data selects. With column 0 masked off, the positions
    // take columns 1 and 2: (2, 3) and (5, 6).
    db->coord_init_mode = 2;
    db->dimension_mask[0] = 0;
    const double data[2][3] = {{1, 2, 3}, {4, 5, 6}};
    for (int i = 0; i < 2; ++i) {
        for (int k = 0; k < 3; ++k) {
            db->data->double_rows[i][k] = data[i][k];
        }
    }
    init_coordinates(db);
    EXPECT_EQ(db->positions->double_rows[0][0], 2);
    EXPECT_EQ(db->positions->double_rows[0][1], 3);
    EXPECT_EQ(db->positions->double_rows[1][1], 6);
    mds_db_delete(db);
}

// The scale runs from 1e-4 to 1e4, and y sits on an offset of 1e6. copy_coordinates_out must still
// put each dimension's smallest value on 0.01 and its largest on 0.99, and rounding must never
// step outside that range.
TEST(Coordinates, OutputSpansTheMarginsAndNeverLeavesThem) {
    SeedUnitRandom(8);
    MdsDb* db = allocated_db(7, 1);
    ASSERT_NE(db, nullptr);
    std::vector<double> x(7), y(7);
    double* out[] = {x.data(), y.data()};
    for (int trial = 0; trial < 2000; ++trial) {
        double scale = std::pow(10.0, 8 * UnitRandom() - 4);
        for (int i = 0; i < 7; ++i) {
            db->positions->double_rows[i][0] = scale * (UnitRandom() - 0.5);
            db->positions->double_rows[i][1] = 1e6 + scale * UnitRandom();
        }
        copy_coordinates_out(db, out);
        for (const std::vector<double>* column : {&x, &y}) {
            auto [lowest, highest] = std::minmax_element(column->begin(), column->end());
            ASSERT_GE(*lowest, 0.01);
            ASSERT_LE(*highest, 0.99);
            ASSERT_NEAR(*lowest, 0.01, 1e-15);
            ASSERT_NEAR(*highest, 0.99, 1e-15);
        }
    }
    mds_db_delete(db);
}

// A dimension whose values are all equal goes to 0.5 for every point, and the y values 0, 1, 2 map
// to 0.01, 0.5 and 0.99.
TEST(Coordinates, ADimensionWithoutSpanIsCentred) {
    MdsDb* db = allocated_db(3, 1);
    ASSERT_NE(db, nullptr);
    for (int i = 0; i < 3; ++i) {
        db->positions->double_rows[i][0] = 4.0;
        db->positions->double_rows[i][1] = i;
    }
    std::vector<double> x(3), y(3);
    double* out[] = {x.data(), y.data()};
    copy_coordinates_out(db, out);
    EXPECT_EQ(x, std::vector<double>(3, 0.5));
    EXPECT_EQ(y[0], 0.01);
    EXPECT_DOUBLE_EQ(y[1], 0.5);
    EXPECT_EQ(y[2], 0.99);
    mds_db_delete(db);
}

// rotate_history passes the tables round rather than copying them: the old history2 becomes
// previous_positions, and the old previous becomes history1. history_count is 1 after one call and
// 4 after six.
TEST(FrameHistory, RotationReusesTheOldestFrameAndBlendEndsOnThePreviousFrame) {
    MdsDb* db = allocated_db(2, 1);
    ASSERT_NE(db, nullptr);
    MdsTable* history2 = db->history2;
    MdsTable* previous = db->previous_positions;
    rotate_history(db);
    EXPECT_EQ(db->previous_positions, history2);
    EXPECT_EQ(db->history1, previous);
    EXPECT_EQ(db->history_count, 1);
    for (int k = 0; k < 5; ++k) {
        rotate_history(db);
    }
    EXPECT_EQ(db->history_count, 4);

    // Frames at x = 0, 1, 2, 3 (history 2 to current) for point 0; point 1 at y = 5 always.
    MdsTable* frames[] = {db->history2, db->history1, db->previous_positions, db->positions};
    for (int f = 0; f < 4; ++f) {
        frames[f]->double_rows[0][0] = f;
        frames[f]->double_rows[0][1] = 0;
        frames[f]->double_rows[1][0] = 0;
        frames[f]->double_rows[1][1] = 5;
    }
    // With four steps the blend ends at t = 1 on the previous frame's x = 2, and point 1, fixed in
    // every frame, stays at y = 5.
    db->num_interpolate_steps = 4;
    interpolate_frames(db);
    EXPECT_DOUBLE_EQ(db->interpolated->double_rows[0][0], 2); // t = 1: the previous frame
    EXPECT_DOUBLE_EQ(db->interpolated->double_rows[1][1], 5);
    // With a single step nothing is written, so the marker -1 survives.
    db->num_interpolate_steps = 1;
    db->interpolated->double_rows[0][0] = -1;
    interpolate_frames(db);
    EXPECT_EQ(db->interpolated->double_rows[0][0], -1);
    mds_db_delete(db);
}

// With interpolate set, iterating leaves all four history frames filled.
TEST(FrameHistory, IteratingWithInterpolationKeepsFourFrames) {
    DistanceMatrix matrix = DistanceMatrix::lower(3, {1, 2, 1.5});
    MdsDb* db = matrix_bonded_db(matrix, 2, 6);
    db->interpolate = 1;
    init_coordinates(db);
    mds_iterate(db);
    EXPECT_EQ(db->history_count, 4);
    mds_db_delete(db);
}
