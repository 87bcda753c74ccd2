#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

namespace clawline {

/// Column-major 4x4 transform, laid out as OpenGL reads it: element (row, col) is
/// M[col * 4 + row].
struct Matrix4x4 {
    float M[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vec3 t);
    static Matrix4x4 Rotate(Quat q);
    static Matrix4x4 Scale(Vec3 s);
    /// Scale first, then rotate, then translate: what a node's local pose means.
    static Matrix4x4 TRS(Vec3 t, Quat q, Vec3 s);
    /// Maps our left-handed view space (+z forward) to OpenGL clip space; w carries the depth.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);

    float& At(int row, int col) { return M[col * 4 + row]; }
    float At(int row, int col) const { return M[col * 4 + row]; }

    /// Full projective transform, dividing by w (a zero w leaves the point undivided).
    Vec3 MultiplyPoint(Vec3 p) const;
    /// Affine transform, ignoring the bottom row.
    Vec3 MultiplyPoint3x4(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    /// General inverse; a singular matrix gives Identity.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
    const float* Data() const { return M; }
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);

} // namespace clawline
