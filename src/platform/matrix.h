#pragma once

namespace platform {

// A 4 x 4 matrix stored row by row, used with row vectors: a point (x, y, z, 1) times the
// matrix; the fourth row holds the translation.
struct Matrix4 {
    float m[4][4];
};

Matrix4 IdentityMatrix4();
// The full product a times b.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b);

}  // namespace platform
