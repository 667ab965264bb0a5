/*
 * Builds a sparse quadratic energy that is zero where a flattening preserves angles and minimises
 * it with the two pins held still. BuildPattern must run first, because AddTriangle adds into
 * entries that have to exist already. After that the solver touches the matrix only through its
 * diagonal and Multiply. A zero in the inverse diagonal marks an unknown as fixed, and that one
 * vector serves as both mask and preconditioner throughout the iteration.
 */
#include "unwrap/conformal_map.h"

#include <algorithm>
#include <cmath>

namespace unwrap {
namespace {

// Symmetric matrix of 2x2 blocks, one block row per vertex, listing the vertices it shares
// a triangle with (itself included).
struct BlockMatrix {
    std::vector<uint32_t> rowStart;
    std::vector<uint32_t> column;
    std::vector<std::array<double, 4>> block;  // uu, uv, vu, vv

    // The scan has no end check, so `col` must be in the row: the two vertices share a triangle,
    // or are the same vertex and some triangle uses it.
    std::array<double, 4>& At(uint32_t row, uint32_t col) {
        uint32_t i = rowStart[row];
        while (column[i] != col) ++i;
        return block[i];
    }

    // `y` must already hold two entries per row and must not be `x`, which is still being read
    // while `y` is written.
    void Multiply(const std::vector<double>& x, std::vector<double>& y) const {
        size_t rows = rowStart.size() - 1;
        for (size_t r = 0; r < rows; ++r) {
            double u = 0, v = 0;
            for (uint32_t i = rowStart[r]; i < rowStart[r + 1]; ++i) {
                const auto& b = block[i];
                double xu = x[2 * column[i]], xv = x[2 * column[i] + 1];
                u += b[0] * xu + b[1] * xv;
                v += b[2] * xu + b[3] * xv;
            }
            y[2 * r] = u;
            y[2 * r + 1] = v;
        }
    }
};

// Each triangle reserves three entries in the row of each of its corners, repeats included. With
// triangles 0 1 2 and 0 2 3, row 0 first gets 0 1 2 0 2 3 and shrinks to 0 1 2 3.
BlockMatrix BuildPattern(size_t vertices, std::span<const std::array<uint32_t, 3>> triangles) {
    std::vector<uint32_t> count(vertices + 1, 0);
    for (const auto& t : triangles) {
        for (uint32_t v : t) count[v] += 3;
    }
    BlockMatrix m;
    m.rowStart.assign(vertices + 1, 0);
    for (size_t v = 0; v < vertices; ++v) m.rowStart[v + 1] = m.rowStart[v] + count[v];
    std::vector<uint32_t> all(m.rowStart[vertices]);
    std::vector<uint32_t> fill(m.rowStart.begin(), m.rowStart.end() - 1);
    for (const auto& t : triangles) {
        for (uint32_t a : t) {
            for (uint32_t b : t) all[fill[a]++] = b;
        }
    }
    // Sort and drop repeats row by row, compacting in place.
    uint32_t out = 0;
    // `out` never passes the start of the row being read, so nothing unread is overwritten. The
    // old start is replaced only after `begin` and `end` are taken; the next row's start is still
    // the old one.
    for (size_t v = 0; v < vertices; ++v) {
        auto begin = all.begin() + m.rowStart[v], end = all.begin() + m.rowStart[v + 1];
        std::sort(begin, end);
        auto last = std::unique(begin, end);
        m.rowStart[v] = out;
        for (auto it = begin; it != last; ++it) all[out++] = *it;
    }
    m.rowStart[vertices] = out;
    all.resize(out);
    m.column = std::move(all);
    m.block.assign(out, {0, 0, 0, 0});
    return m;
}

void AddTriangle(BlockMatrix& m, const std::array<uint32_t, 3>& t, const Vec3 p[3]) {
    // The triangle in its own plane, counter-clockwise.
    Vec3 edge1 = p[1] - p[0], edge2 = p[2] - p[0];
    double x1 = Length(edge1);
    Vec3 axis = edge1 * (1.0 / x1);
    // As a length, y2 is never negative, which makes the flat triangle counter-clockwise whichever
    // way the face points in space.
    double x2 = Dot(edge2, axis), y2 = Length(Cross(axis, edge2));
    double doubleArea = x1 * y2;
    // Written as a negation so that NaN is rejected too: a zero first edge gives an infinite
    // factor and a NaN axis. A skipped triangle adds nothing to the energy.
    if (!(doubleArea > 0)) return;
    Vec2 q[3] = {{0, 0}, {x1, 0}, {x2, y2}};
    // W_j = q_{j+2} - q_{j+1} as complex numbers; sum_j W_j (u_j + i v_j) vanishes exactly
    // for similarities, so its squared size over the area measures the loss of conformality.
    double a[3], b[3];
    for (int j = 0; j < 3; ++j) {
        Vec2 w = q[(j + 2) % 3] - q[(j + 1) % 3];
        a[j] = w.x;
        b[j] = w.y;
    }
    double weight = 1.0 / doubleArea;
    for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k) {
            // For the corners (0,0), (1,0), (0,1), W_0 is (-1,1) and the double area 1, so the
            // first diagonal block gets uu = vv = 2 and uv = vu = 0.
            auto& block = m.At(t[j], t[k]);
            block[0] += weight * (a[j] * a[k] + b[j] * b[k]);
            block[1] += weight * (b[j] * a[k] - a[j] * b[k]);
            block[2] += weight * (a[j] * b[k] - b[j] * a[k]);
            block[3] += weight * (a[j] * a[k] + b[j] * b[k]);
        }
    }
}

double DotProduct(const std::vector<double>& x, const std::vector<double>& y) {
    double sum = 0;
    for (size_t i = 0; i < x.size(); ++i) sum += x[i] * y[i];
    return sum;
}

}  // namespace

void SolveConformalMap(std::span<const Vec3> positions,
                       std::span<const std::array<uint32_t, 3>> triangles, uint32_t pinA,
                       uint32_t pinB, int maxIterations, std::vector<Vec2>& uv) {
    size_t vertices = positions.size();
    BlockMatrix m = BuildPattern(vertices, triangles);
    for (const auto& t : triangles) {
        Vec3 p[3] = {positions[t[0]], positions[t[1]], positions[t[2]]};
        AddTriangle(m, t, p);
    }

    size_t n = vertices * 2;
    std::vector<double> x(n), r(n), z(n), p(n), product(n), inverseDiagonal(n, 0.0);
    for (size_t v = 0; v < vertices; ++v) {
        x[2 * v] = uv[v].x;
        x[2 * v + 1] = uv[v].y;
        const auto& diagonal = m.At(static_cast<uint32_t>(v), static_cast<uint32_t>(v));
        if (v == pinA || v == pinB) continue;  // pinned values keep a zero in the preconditioner
        // If all triangles around a vertex were skipped, its diagonal is zero; it then counts as
        // fixed and keeps its starting guess.
        if (diagonal[0] > 0) inverseDiagonal[2 * v] = 1.0 / diagonal[0];
        if (diagonal[3] > 0) inverseDiagonal[2 * v + 1] = 1.0 / diagonal[3];
    }
    // The free values minimise the energy with the pins fixed: solve A_ff x_f = -A_fp x_p.
    // Masking the pinned entries of every residual and direction does exactly that.
    m.Multiply(x, r);
    for (size_t i = 0; i < n; ++i) r[i] = inverseDiagonal[i] != 0 ? -r[i] : 0;
    for (size_t i = 0; i < n; ++i) z[i] = r[i] * inverseDiagonal[i];
    p = z;
    double rz = DotProduct(r, z);
    double start = DotProduct(r, r);
    // rz is zero when the start is already the minimum or nothing is free; stopping there avoids
    // dividing by zero.
    for (int iteration = 0; iteration < maxIterations && rz > 0; ++iteration) {
        m.Multiply(p, product);
        for (size_t i = 0; i < n; ++i) {
            // p is zero at fixed entries but the product is not. Unmasked, it would leak into r
            // and spoil the stopping test below.
            if (inverseDiagonal[i] == 0) product[i] = 0;
        }
        double curvature = DotProduct(p, product);
        if (!(curvature > 0)) break;
        double step = rz / curvature;
        double residual = 0;
        for (size_t i = 0; i < n; ++i) {
            x[i] += step * p[i];
            r[i] -= step * product[i];
            residual += r[i] * r[i];
        }
        // These are squared lengths, so the loop ends once the residual is 1e-7 of its starting
        // length.
        if (residual <= 1e-14 * start) break;
        for (size_t i = 0; i < n; ++i) z[i] = r[i] * inverseDiagonal[i];
        double next = DotProduct(r, z);
        double beta = next / rz;
        rz = next;
        for (size_t i = 0; i < n; ++i) p[i] = z[i] + beta * p[i];
    }
    for (size_t v = 0; v < vertices; ++v) uv[v] = {x[2 * v], x[2 * v + 1]};
}

}  // namespace unwrap
