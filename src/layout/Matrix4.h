#pragma once

// 4 x 4 matrices as 16 doubles, row by row; a vector is transformed as the matrix times
// the column vector (x, y, z, w). Angles are in degrees.

void print_matrix4(const double* m, const char* title);
void print_vector4(const double* v, const char* title);
void matrix4_copy(const double* src, double* dst);
void matrix4_transpose(const double* src, double* dst);
void matrix4_zero(double* m);
void matrix4_identity(double* m);
void matrix4_translation(double* m, double tx, double ty, double tz);
void matrix4_scaling(double* m, double sx, double sy, double sz);
void matrix4_rotation_x(double* m, double angle);
void matrix4_rotation_y(double* m, double angle);
void matrix4_rotation_z(double* m, double angle);
// m := m times the matrix of the operation.
void matrix4_translate(double* m, double x, double y, double z);
void matrix4_scale(double* m, double x, double y, double z);
void matrix4_rotate_x(double* m, double angle);
void matrix4_rotate_y(double* m, double angle);
void matrix4_rotate_z(double* m, double angle);
void matrix4_scale_all(double x, double* m);
// dst := a times b; dst may be a or b.
void matrix4_multiply(const double* a, const double* b, double* dst);
void matrix4_transform(const double* v, const double* m, double* out);
void matrix4_from_rows(double* m, const double* r0, const double* r1, const double* r2,
                       const double* r3);
// Row i := (c0[i], c1[i], c2[i], c3[i]) for i < count; other rows stay as they are.
void matrix4_from_columns(double* m, const double* c0, const double* c1, const double* c2,
                          const double* c3, int count);

double distance3(const double* a, const double* b);
// Sets the rotation part of m to the rotation about the axis; nothing for a zero angle.
void axis_angle_matrix(const double* axis, double angle, double* m);
// The first point where the ray from the eye through the point meets the sphere: 1 and
// out set, or 0 when the ray misses.
int ray_sphere_hit(const double* eye, const double* point, const double* centre, double radius,
                   double* out);
// The rotation that takes the first window point to the second on a virtual ball.
void arcball_matrix(int x1, int y1, int x2, int y2, int width, int height, double* m);
