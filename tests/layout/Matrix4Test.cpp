/*
 * Checks 4 x 4 matrix helpers that work on flat arrays of 16 doubles: rotations, composition,
 * transpose, multiplication, building from rows or columns, axis-angle matrices, ray-sphere hits,
 * the arcball from a mouse drag, and printing. `transformed` applies a matrix to a four-vector
 * through `matrix4_transform`. Per these tests, entry i * 4 + j is row i, column j, and angles are
 * in degrees.
 */
#include "layout/Matrix4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// `v` is taken by value so its data can be handed over, and the result comes back as a vector to
// compare.
std::vector<double> transformed(const double* m, std::vector<double> v) {
    double out[4];
    matrix4_transform(v.data(), m, out);
    return {out[0], out[1], out[2], out[3]};
}

void expect_near(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t k = 0; k < actual.size(); ++k) {
        EXPECT_NEAR(actual[k], expected[k], 1e-12) << "entry " << k;
    }
}

} // namespace

TEST(Matrix4, RotationsTurnOneAxisIntoTheNext) {
    double m[16];
    // Each 90 degree turn is checked on one axis: x carries y onto z, y carries z onto x, and z
    // carries x onto y.
    matrix4_rotation_x(m, 90);
    expect_near(transformed(m, {0, 1, 0, 1}), {0, 0, 1, 1});
    matrix4_rotation_y(m, 90);
    expect_near(transformed(m, {0, 0, 1, 1}), {1, 0, 0, 1});
    matrix4_rotation_z(m, 90);
    expect_near(transformed(m, {1, 0, 0, 1}), {0, 1, 0, 1});
}

TEST(Matrix4, ComposedOperationsApplyRightToLeft) {
    double m[16];
    matrix4_identity(m);
    // Translating and then scaling the identity makes (1,1,1) first become (2,2,2), then (3,4,5),
    // so the operation added last acts first.
    matrix4_translate(m, 1, 2, 3);
    matrix4_scale(m, 2, 2, 2);
    expect_near(transformed(m, {1, 1, 1, 1}), {3, 4, 5, 1}); // scaled first, then moved
    // The rotation added last acts first: (1,0,0) turns to (0,1,0), is scaled to (0,2,0), then
    // moved to (1,4,3).
    matrix4_rotate_z(m, 90);
    expect_near(transformed(m, {1, 0, 0, 1}), {1, 4, 3, 1});
    double t[16], back[16];
    matrix4_transpose(m, t);
    matrix4_transpose(t, back);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(back[k], m[k]);
    }
    double product[16];
    double identity[16];
    matrix4_identity(identity);
    // Multiplying by the identity must reproduce m exactly.
    matrix4_multiply(m, identity, product);
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(product[k], m[k]);
    }
    // Scaling all entries by 2 doubles every entry, so the bottom-right 1 of m becomes 2.
    matrix4_scale_all(2, product);
    EXPECT_EQ(product[15], 2);
}

TEST(Matrix4, RowsAndColumns) {
    const double r0[] = {1, 2, 3, 4}, r1[] = {5, 6, 7, 8}, r2[] = {9, 10, 11, 12},
                 r3[] = {13, 14, 15, 16};
    double rows[16], columns[16];
    matrix4_from_rows(rows, r0, r1, r2, r3);
    EXPECT_EQ(rows[6], 7);
    // Zeroing first lets the test see that the rows the count leaves out stay untouched.
    matrix4_zero(columns);
    matrix4_from_columns(columns, r0, r1, r2, r3, 2);
    EXPECT_EQ(columns[1], 5);  // row 0, column 1 = c1[0]
    EXPECT_EQ(columns[7], 14); // row 1, column 3 = c3[1]
    EXPECT_EQ(columns[8], 0);  // rows from count on are left alone
    double copy[16];
    matrix4_copy(rows, copy);
    EXPECT_EQ(copy[15], 16);
    const double a[] = {1, 2, 3}, b[] = {4, 6, 3};
    // The differences are 3, 4 and 0, so the distance is 5.
    EXPECT_EQ(distance3(a, b), 5);
}

TEST(Matrix4, AxisAngleSetsOnlyTheRotationPart) {
    double m[16];
    for (double& x : m) {
        x = 7;
    }
    const double axis[] = {0, 0, 2};
    // The axis (0,0,2) is not of unit length. A quarter turn about z sets m[1] to 1 and m[4] to
    // -1, while entries 3 and 15 keep the 7.
    axis_angle_matrix(axis, 90, m);
    EXPECT_NEAR(m[0], 0, 1e-12);
    EXPECT_NEAR(m[1], 1, 1e-12);
    EXPECT_NEAR(m[4], -1, 1e-12);
    EXPECT_NEAR(m[10], 1, 1e-12);
    EXPECT_EQ(m[3], 7);
    EXPECT_EQ(m[15], 7);
    // A zero angle leaves the matrix as it was, so m[1] is still 1.
    axis_angle_matrix(axis, 0, m);
    EXPECT_NEAR(m[1], 1, 1e-12);
}

TEST(Matrix4, RaysThroughTheCentreHitAtTheNearSide) {
    const double eye[] = {0, 0, -10}, centre[] = {0, 0, 0};
    const double below[] = {0, 0, -5}, aside[] = {3, 0, -10};
    double hit[3];
    // The ray along z from -10 meets the sphere of radius 2 at z = -2, 8 from the eye, and returns
    // 1; a ray at x = 3 misses and returns 0.
    ASSERT_EQ(ray_sphere_hit(eye, below, centre, 2, hit), 1);
    EXPECT_NEAR(distance3(eye, hit), 10 - 2, 1e-12);
    EXPECT_EQ(ray_sphere_hit(eye, aside, centre, 2, hit), 0);
}

TEST(Matrix4, ArcballTurnsTheBallUnderTheDrag) {
    double m[16];
    // The arguments are the start x and y, the end x and y, then the window width and height; a
    // drag that does not move gives the identity.
    arcball_matrix(200, 200, 200, 200, 400, 400, m); // no drag
    expect_near(std::vector<double>(m, m + 16), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    arcball_matrix(200, 200, 260, 200, 400, 400, m);
    // A rotation: rows of unit length, orthogonal to each other.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double dot =
                m[i * 4] * m[j * 4] + m[i * 4 + 1] * m[j * 4 + 1] + m[i * 4 + 2] * m[j * 4 + 2];
            EXPECT_NEAR(dot, i == j ? 1 : 0, 1e-9);
        }
    }
    // A horizontal drag of 60 pixels turns about y, so m[5] stays 1 while m[0] drops below 1.
    EXPECT_LT(m[0], 1 - 1e-3); // it turned about the y axis
    EXPECT_NEAR(m[5], 1, 1e-9);
    // Both corners lie outside the ball, which leaves the identity.
    arcball_matrix(0, 0, 400, 400, 400, 400, m); // corners miss the ball
    EXPECT_EQ(m[0], 1);
}

TEST(Matrix4, ArcballTakesTheFirstHitOntoTheSecond) {
    // Drags on a 400 x 400 window, from short ones to one of more than a right angle.
    const int drags[][4] = {
        {200, 200, 260, 200}, {200, 200, 200, 120}, {150, 250, 300, 90},
        {40, 200, 360, 200},  {60, 90, 330, 330},   {5, 200, 395, 200},
    };
    const double eye[] = {0, 0, -10}, centre[] = {0, 0, 0};
    double widest = 0.0;
    for (const auto& drag : drags) {
        double hits[2][3];
        for (int p = 0; p < 2; ++p) {
            // Pixels are mapped to -1..1 around the centre at 200: 260 becomes 0.3 and 120 becomes
            // -0.4.
            const double point[] = {(drag[2 * p] - 200) / 200.0, (drag[2 * p + 1] - 200) / 200.0,
                                    0};
            ASSERT_EQ(ray_sphere_hit(eye, point, centre, 1, hits[p]), 1);
        }
        const double cosine =
            hits[0][0] * hits[1][0] + hits[0][1] * hits[1][1] + hits[0][2] * hits[1][2];
        widest = std::max(widest, std::acos(cosine) * 180 / M_PI);
        double m[16];
        arcball_matrix(drag[0], drag[1], drag[2], drag[3], 400, 400, m);
        const std::vector<double> moved = transformed(m, {hits[0][0], hits[0][1], hits[0][2], 1});
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(moved[k], hits[1][k], 1e-9) << "drag to " << drag[2] << "," << drag[3];
        }
    }
    // At least one drag must span more than 106 degrees, so that arcs past a right angle are
    // covered.
    EXPECT_GT(widest, 106);
}

TEST(Matrix4, PrintsFourValuesALine) {
    double v[4] = {1, 0.5, -2, 3.25};
    testing::internal::CaptureStdout();
    print_vector4(v, "v");
    // Each value is printed to three decimals with two blanks after it, below the label and a
    // colon.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "v:\n1.000  0.500  -2.000  3.250  \n");
}
