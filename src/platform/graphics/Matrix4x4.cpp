/*
 * Builds and applies 4x4 transforms for column vectors, with the translation in the fourth column.
 * The affine builders share FromColumns(), while Perspective() fills its entries directly and
 * needs MultiplyPoint() for the divide by w. In a product the right-hand matrix acts first, so a
 * camera's projection goes to the left of its view matrix.
 */
#include "platform/graphics/Matrix4x4.h"

#include <cmath>

namespace clawline {

namespace {

/// An affine matrix whose first three columns are the images of x, y and z and whose fourth is
/// the translation.
Matrix4x4 FromColumns(Vec3 x, Vec3 y, Vec3 z, Vec3 t) {
    // The bottom row is not written below, so an affine result relies on the default matrix having
    // 0, 0, 0, 1 there.
    Matrix4x4 m;
    const Vec3 columns[4] = {x, y, z, t};
    for (int c = 0; c < 4; ++c) {
        m.At(0, c) = columns[c].x;
        m.At(1, c) = columns[c].y;
        m.At(2, c) = columns[c].z;
    }
    return m;
}

} // namespace

Matrix4x4 Matrix4x4::Translate(Vec3 t) {
    return FromColumns(Vec3::Right(), Vec3::Up(), Vec3::Forward(), t);
}

Matrix4x4 Matrix4x4::Rotate(Quat q) {
    return FromColumns(q * Vec3::Right(), q * Vec3::Up(), q * Vec3::Forward(), Vec3::Zero());
}

Matrix4x4 Matrix4x4::Scale(Vec3 s) {
    return FromColumns({s.x, 0, 0}, {0, s.y, 0}, {0, 0, s.z}, Vec3::Zero());
}

Matrix4x4 Matrix4x4::TRS(Vec3 t, Quat q, Vec3 s) {
    // Stretching each rotated axis by its own factor gives Translate * Rotate * Scale without two
    // matrix products: points are scaled first, then rotated, then moved.
    return FromColumns(q * Vec3::Right() * s.x, q * Vec3::Up() * s.y, q * Vec3::Forward() * s.z, t);
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // The cotangent of half the field of view: 60 degrees gives about 1.732, and an aspect of
    // 0.5625 raises the x factor to about 3.079. The angle must lie between 0 and 180 degrees, and
    // near and far must differ.
    float f = 1.0f / std::tan(fovYDegrees * 0.5f * Mathf::DEG2RAD);
    Matrix4x4 m;
    m.At(0, 0) = f / aspect;
    m.At(1, 1) = f;
    // View depth z in [near, far] lands on NDC [-1, 1] with w = z, so nothing is mirrored and
    // clockwise faces stay clockwise on screen.
    m.At(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
    // With near 1 and far 3 the two entries are 2 and -3: depth 1 gives (2 - 3) / 1 = -1 and depth
    // 3 gives (6 - 3) / 3 = 1.
    m.At(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
    m.At(3, 2) = 1.0f;
    // Must be cleared, or w would be depth plus this entry rather than the depth itself.
    m.At(3, 3) = 0.0f;
    return m;
}

Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
    Vec3 v = MultiplyPoint3x4(p);
    float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    // Under a perspective matrix w is 0 for points on the camera plane; they come back undivided
    // instead of infinite.
    if (w == 0.0f) return v;
    return {v.x / w, v.y / w, v.z / w};
}

Vec3 Matrix4x4::MultiplyPoint3x4(Vec3 p) const {
    // Skips the bottom row and the divide, which is exact for affine matrices but not for a
    // projection.
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

Vec3 Matrix4x4::MultiplyVector(Vec3 v) const {
    // Leaves out the translation, as suits directions and offsets. Scale still applies, so a unit
    // vector may come back with another length.
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.At(r, c) = At(c, r);
    return t;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion; fine for the handful of inverses a frame needs.
    const float* m = M;
    float inv[16];
    // From here inv collects the adjugate, the transposed cofactors not yet divided by the
    // determinant. The same index pattern works for row or column storage, because the inverse of
    // a transpose is the transpose of the inverse.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] +
             m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
             m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] +
             m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
              m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
             m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] +
             m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] -
             m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] +
              m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] -
             m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] +
              m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] -
              m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] -
             m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Reuses four finished cofactors, so the determinant costs only four more products.
    float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // A matrix with almost no volume yields the identity, with no other sign of failure. The limit
    // is absolute: a uniform scale of 1e-7 has determinant 1e-21 and already falls under it.
    if (std::fabs(det) < 1e-20f) return Identity();
    Matrix4x4 out;
    for (int i = 0; i < 16; ++i)
        out.M[i] = inv[i] / det;
    return out;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a.At(r, k) * b.At(k, c);
            out.At(r, c) = sum;
        }
    return out;
}

} // namespace clawline
