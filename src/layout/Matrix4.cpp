/*
 * Row-major 4 x 4 matrix arithmetic with angles in degrees, plus an arcball. The builders
 * overwrite a matrix with identity, translation, scaling or an axis rotation. The translate, scale
 * and rotate forms build such a matrix in a local array and right-multiply the caller's matrix by
 * it, so the newest operation acts on a column vector first. Multiply, transpose and transform
 * work in a buffer, so their output may alias their input. arcball_matrix casts window points onto
 * a unit sphere with ray_sphere_hit and hands the axis and angle between the hits to
 * axis_angle_matrix.
 */
#include "layout/Matrix4.h"

#include "layout/MdsLocale.h"
#include "layout/MdsSmall.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Row-major element: (1, 3) is m[7].
double& at(double* m, int row, int column) {
    return m[row * 4 + column];
}

void print_values(const double* values, int count, const char* title) {
    ScopedCLocale c_locale;
    std::printf("%s:\n", title ? title : "");
    for (int k = 0; k < count; ++k) {
        std::printf("%5.3lf  ", values[k]);
        // A line break after every fourth value prints a matrix as four rows and a vector as one.
        if (k % 4 == 3) {
            std::printf("\n");
        }
    }
}

// Rotation about one axis: the two other axes a and b turn by the angle.
void rotation(double* m, double angle, int a, int b) {
    // Starts from identity, so the third axis and w keep their 1s. With a = 1, b = 2 at 90
    // degrees, m[1][2] = -1 and m[2][1] = 1, which takes (0, 1, 0, 1) to (0, 0, 1, 1) up to
    // rounding.
    double radians = angle * kRadiansPerDegree;
    matrix4_identity(m);
    at(m, a, a) = at(m, b, b) = std::cos(radians);
    at(m, a, b) = -std::sin(radians);
    at(m, b, a) = std::sin(radians);
}

void multiply_by(double* m, const double* operation) {
    matrix4_multiply(m, operation, m);
}

double dot3(const double* a, const double* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

} // namespace

void print_matrix4(const double* m, const char* title) {
    print_values(m, 16, title);
}

void print_vector4(const double* v, const char* title) {
    print_values(v, 4, title);
}

void matrix4_copy(const double* src, double* dst) {
    std::copy(src, src + 16, dst);
}

void matrix4_transpose(const double* src, double* dst) {
    // Writing into t first lets src and dst be one array.
    double t[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            t[j * 4 + i] = src[i * 4 + j];
        }
    }
    matrix4_copy(t, dst);
}

void matrix4_zero(double* m) {
    std::fill(m, m + 16, 0.0);
}

void matrix4_identity(double* m) {
    matrix4_zero(m);
    for (int i = 0; i < 4; ++i) {
        at(m, i, i) = 1.0;
    }
}

void matrix4_translation(double* m, double tx, double ty, double tz) {
    matrix4_identity(m);
    at(m, 0, 3) = tx;
    at(m, 1, 3) = ty;
    at(m, 2, 3) = tz;
}

void matrix4_scaling(double* m, double sx, double sy, double sz) {
    matrix4_identity(m);
    at(m, 0, 0) = sx;
    at(m, 1, 1) = sy;
    at(m, 2, 2) = sz;
}

void matrix4_rotation_x(double* m, double angle) {
    rotation(m, angle, 1, 2);
}

void matrix4_rotation_y(double* m, double angle) {
    // About y the sine's sign is the other way round: m[0][2] = sin, m[2][0] = -sin.
    rotation(m, angle, 2, 0);
}

void matrix4_rotation_z(double* m, double angle) {
    rotation(m, angle, 0, 1);
}

void matrix4_translate(double* m, double x, double y, double z) {
    double t[16];
    matrix4_translation(t, x, y, z);
    multiply_by(m, t);
}

void matrix4_scale(double* m, double x, double y, double z) {
    double s[16];
    matrix4_scaling(s, x, y, z);
    multiply_by(m, s);
}

void matrix4_rotate_x(double* m, double angle) {
    double r[16];
    matrix4_rotation_x(r, angle);
    multiply_by(m, r);
}

void matrix4_rotate_y(double* m, double angle) {
    double r[16];
    matrix4_rotation_y(r, angle);
    multiply_by(m, r);
}

void matrix4_rotate_z(double* m, double angle) {
    double r[16];
    matrix4_rotation_z(r, angle);
    multiply_by(m, r);
}

void matrix4_scale_all(double x, double* m) {
    for (int k = 0; k < 16; ++k) {
        m[k] *= x;
    }
}

void matrix4_multiply(const double* a, const double* b, double* dst) {
    // With dst equal to a, writing product entries directly would change a[i][k] values still
    // needed for the later columns of row i.
    double product[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += a[i * 4 + k] * b[k * 4 + j];
            }
            product[i * 4 + j] = sum;
        }
    }
    matrix4_copy(product, dst);
}

void matrix4_transform(const double* v, const double* m, double* out) {
    double result[4];
    for (int i = 0; i < 4; ++i) {
        result[i] =
            m[i * 4] * v[0] + m[i * 4 + 1] * v[1] + m[i * 4 + 2] * v[2] + m[i * 4 + 3] * v[3];
    }
    std::copy(result, result + 4, out);
}

void matrix4_from_rows(double* m, const double* r0, const double* r1, const double* r2,
                       const double* r3) {
    const double* rows[] = {r0, r1, r2, r3};
    for (int i = 0; i < 4; ++i) {
        std::copy(rows[i], rows[i] + 4, m + i * 4);
    }
}

void matrix4_from_columns(double* m, const double* c0, const double* c1, const double* c2,
                          const double* c3, int count) {
    // Rows beyond 4 are never written, and a count of zero or less writes nothing.
    for (int i = 0; i < std::min(count, 4); ++i) {
        at(m, i, 0) = c0[i];
        at(m, i, 1) = c1[i];
        at(m, i, 2) = c2[i];
        at(m, i, 3) = c3[i];
    }
}

double distance3(const double* a, const double* b) {
    double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return std::sqrt(dot3(d, d));
}

void axis_angle_matrix(const double* axis, double angle, double* m) {
    // An angle this small leaves m wholly unchanged rather than setting it to identity.
    if (std::fabs(angle) <= kSmall) {
        return;
    }
    double x = axis[0], y = axis[1], z = axis[2];
    double length = std::sqrt(x * x + y * y + z * z);
    if (length > kSmall) {
        x /= length;
        y /= length;
        z /= length;
    }
    double radians = angle * kRadiansPerDegree;
    double c = std::cos(radians), s = std::sin(radians), k = 1.0 - c;
    // Only the upper-left 3 x 3 is written, so the rest of m must already be set, as
    // arcball_matrix does with identity. The entries are the transpose of the right-hand-rule
    // matrix: axis (0, 0, 1) at 90 degrees gives m[0][1] = 1 and m[1][0] = -1, taking (1, 0, 0) to
    // (0, -1, 0).
    at(m, 0, 0) = c + k * x * x;
    at(m, 1, 1) = c + k * y * y;
    at(m, 2, 2) = c + k * z * z;
    at(m, 0, 1) = k * x * y + s * z;
    at(m, 1, 0) = k * x * y - s * z;
    at(m, 0, 2) = k * x * z - s * y;
    at(m, 2, 0) = k * x * z + s * y;
    at(m, 1, 2) = k * y * z + s * x;
    at(m, 2, 1) = k * y * z - s * x;
}

int ray_sphere_hit(const double* eye, const double* point, const double* centre, double radius,
                   double* out) {
    double d[3] = {point[0] - eye[0], point[1] - eye[1], point[2] - eye[2]};
    double length = std::sqrt(dot3(d, d));
    if (length > kSmall) {
        for (double& entry : d) {
            entry /= length;
        }
    }
    double o[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
    double v = dot3(o, d);
    // q is the squared radius less the squared distance from the centre to the line, and is
    // negative when the line passes outside. Eye (0, 0, -10) looking through the origin at a unit
    // sphere there: v = 10, q = 1, t = 9, hit (0, 0, -1), the near side.
    double q = radius * radius - (dot3(o, o) - v * v);
    if (q < 0.0) {
        return 0;
    }
    double t = v - std::sqrt(q);
    for (int k = 0; k < 3; ++k) {
        out[k] = eye[k] + t * d[k];
    }
    return 1;
}

void arcball_matrix(int x1, int y1, int x2, int y2, int width, int height, double* m) {
    matrix4_identity(m);
    // Half the larger side scales both coordinates. Width 200 and height 100 give r = 100, and
    // pixel (150, 50) maps to (0.5, -0.5), so the shorter side spans only part of [-1, 1].
    double r = std::max(width, height) / 2.0;
    if (r <= 0.0) {
        return;
    }
    const double eye[3] = {0.0, 0.0, -10.0};
    const double centre[3] = {0.0, 0.0, 0.0};
    const double p1[3] = {(x1 - r) / r, (y1 - r) / r, 0.0};
    const double p2[3] = {(x2 - r) / r, (y2 - r) / r, 0.0};
    double h1[3], h2[3];
    // A point off the ball's silhouette misses, and the drag then yields the identity.
    if (!ray_sphere_hit(eye, p1, centre, 1.0, h1) || !ray_sphere_hit(eye, p2, centre, 1.0, h2)) {
        return;
    }
    // axis_angle_matrix turns clockwise about its axis, so the axis is h2 x h1 for a turn
    // from h1 towards h2; atan2 keeps obtuse angles that asin would fold back.
    double axis[3] = {h2[1] * h1[2] - h2[2] * h1[1], h2[2] * h1[0] - h2[0] * h1[2],
                      h2[0] * h1[1] - h2[1] * h1[0]};
    // The hits are unit vectors, so the cross product's length is the sine and the dot product the
    // cosine of the angle between them.
    double angle = std::atan2(std::sqrt(dot3(axis, axis)), dot3(h1, h2));
    axis_angle_matrix(axis, angle * kDegreesPerRadian, m);
}
