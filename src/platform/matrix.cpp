/*
 * Builds the identity and multiplies two matrices; with row vectors, Multiply(a, b) applies a
 * first, then b.
 */
#include "platform/matrix.h"

namespace platform {

Matrix4 IdentityMatrix4() {
    Matrix4 identity{};
    for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
    return identity;
}

Matrix4 Multiply(const Matrix4& a, const Matrix4& b) {
    // Holds the result apart from the inputs, which may be the same matrix.
    Matrix4 product;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
            product.m[i][j] = sum;
        }
    }
    return product;
}

}  // namespace platform
