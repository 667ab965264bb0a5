/*
 * Estimates light and openness at a point by brute force, as a check on the bake: each ray is
 * tried against the triangles one by one, with no search structure. Irradiance follows random
 * paths, choosing directions with CosineDirection, finding the next surface with Hit and adding
 * DirectOnce at each stop; Unoccluded uses the same directions but only asks whether Hit finds
 * something near. The estimates draw on the tracer's random numbers, so a result can depend on the
 * calls made before it.
 */
#include "reference_tracer.h"

#include <cmath>
#include <numbers>

#include "level/level.h"
#include "lights/light_list.h"

namespace {

using Vector = ReferenceTracer::Vector;

Vector Minus(const Vector& a, const Vector& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double Dot(const Vector& a, const Vector& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
Vector Cross(const Vector& a, const Vector& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vector Scaled(const Vector& a, double s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}
Vector Plus(const Vector& a, const Vector& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
// The vector must not be zero: the division would leave NaN parts.
Vector Unit(const Vector& a) {
    return Scaled(a, 1 / std::sqrt(Dot(a, a)));
}

// Completes a unit n to three perpendicular unit axes. Crossing with y once n leans 0.5 or more
// along x keeps the product well away from zero length.
void Frame(const Vector& n, Vector& u, Vector& v) {
    u = Unit(Cross(std::fabs(n[0]) < 0.5 ? Vector{1, 0, 0} : Vector{0, 1, 0}, n));
    v = Cross(n, u);
}

}  // namespace

// The direction must be of unit length for distances to be in level units. On a miss, distance is
// left at maxDistance and normal is not written.
bool ReferenceTracer::Hit(const Vector& origin, const Vector& direction, double maxDistance,
                          double& distance, Vector& normal) const {
    const Level& level = TheLevel();
    bool found = false;
    distance = maxDistance;
    for (uint32_t o = 0; o < level.objectCounts[1]; ++o) {
        const Mesh& mesh = level.objects[1][o].meshes[0];
        for (uint32_t f = 0; f < mesh.faceCount; ++f) {
            Vector corner[3];
            for (int c = 0; c < 3; ++c) {
                const MeshVertex& vertex = mesh.vertices[mesh.faces[f].indices[c]];
                corner[c] = {vertex.x, vertex.y, vertex.z};
            }
            const Vector n = Unit(Cross(Minus(corner[1], corner[0]), Minus(corner[2], corner[0])));
            const double facing = Dot(n, direction);
            // Faces are one-sided: a ray along the plane or from behind passes through. The
            // negated test also drops a triangle without area, whose normal is NaN.
            if (!(facing < 0)) continue;
            const double t = Dot(n, Minus(corner[0], origin)) / facing;
            // The lower bound keeps a ray from hitting the surface it starts on; the upper one
            // shrinks with each hit, so the nearest face wins whatever the order.
            if (!(t > 1e-6 && t < distance)) continue;
            const Vector at = Plus(origin, Scaled(direction, t));
            bool inside = true;
            for (int c = 0; c < 3 && inside; ++c) {
                const Vector edge = Minus(corner[(c + 1) % 3], corner[c]);
                // Inside means on the inner side of all three edges, in the same winding that gave
                // n; points on an edge count.
                inside = Dot(Cross(edge, Minus(at, corner[c])), n) >= 0;
            }
            if (!inside) continue;
            distance = t;
            normal = n;
            found = true;
        }
    }
    return found;
}

double ReferenceTracer::DirectOnce(const Vector& point, const Vector& normal) {
    double sum = 0;
    // The walk starts after the list's head, which is not lit from.
    for (const Light* light = LightList ? LightList->next : nullptr; light; light = light->next) {
        if (light->isDynamic) continue;
        Vector centre = {light->position[0], light->position[1], light->position[2]};
        const Vector toLight = Minus(centre, point);
        const double cosine = Dot(Unit(toLight), normal);
        if (!(cosine > 0)) continue;
        Vector from = centre;
        if (light->radius > 0) {
            Vector u, v;
            Frame(Unit(toLight), u, v);
            double x, y;
            // Draws again until the point falls in the unit circle, which spreads points evenly
            // over the light's disc.
            do {
                x = 2 * Uniform() - 1;
                y = 2 * Uniform() - 1;
            } while (x * x + y * y > 1);
            from = Plus(centre, Plus(Scaled(u, x * light->radius), Scaled(v, y * light->radius)));
        }
        const Vector segment = Minus(point, from);
        const double length = std::sqrt(Dot(segment, segment));
        double distance;
        Vector hitNormal;
        // Blockers right at either end are the surfaces the segment touches.
        const Vector start = Plus(from, Scaled(segment, 0.005));
        // The ray runs from light to point, so faces turned towards the light block it. For a
        // length of 10 it covers 0.05 to 9.95.
        if (Hit(start, Unit(segment), 0.99 * length, distance, hitNormal)) continue;
        // Light does not fade with distance, and the cosine is the centre's even when the ray left
        // from elsewhere on the disc.
        sum += light->color[0] * cosine;
    }
    return sum;
}

double ReferenceTracer::Direct(const Vector& point, const Vector& normal, uint32_t samples) {
    double sum = 0;
    for (uint32_t i = 0; i < samples; ++i) sum += DirectOnce(point, normal);
    return sum / samples;
}

ReferenceTracer::Vector ReferenceTracer::CosineDirection(const Vector& normal) {
    Vector u, v;
    Frame(normal, u, v);
    // The square root spreads points evenly over the disc; lifted to the hemisphere they follow
    // the cosine, so callers average without weighting. A draw of 0.25 gives r 0.5 and z about
    // 0.87.
    const double r = std::sqrt(Uniform()), angle = 2 * std::numbers::pi * Uniform();
    const double z = std::sqrt(std::fmax(0.0, 1 - r * r));
    return Plus(Plus(Scaled(u, r * std::cos(angle)), Scaled(v, r * std::sin(angle))),
                Scaled(normal, z));
}

double ReferenceTracer::Irradiance(const Vector& point, const Vector& normal, uint32_t bounces,
                                   uint32_t paths) {
    double sum = 0;
    for (uint32_t p = 0; p < paths; ++p) {
        Vector at = point, n = normal;
        double weight = 1;
        sum += DirectOnce(at, n);
        for (uint32_t b = 0; b < bounces; ++b) {
            const Vector direction = CosineDirection(n);
            double distance;
            Vector hitNormal;
            if (!Hit(at, direction, INFINITY, distance, hitNormal)) break;
            at = Plus(at, Scaled(direction, distance));
            n = hitNormal;
            // With an albedo of 0.5, two bounces weigh 1, 0.5 and 0.25; a path that leaves the
            // level adds nothing more.
            weight *= albedo_;
            sum += weight * DirectOnce(at, n);
        }
    }
    return sum / paths;
}

double ReferenceTracer::Unoccluded(const Vector& point, const Vector& normal, double distance,
                                   uint32_t rays) {
    uint32_t open = 0;
    for (uint32_t i = 0; i < rays; ++i) {
        double hitDistance;
        Vector hitNormal;
        if (!Hit(point, CosineDirection(normal), distance, hitDistance, hitNormal)) ++open;
    }
    return static_cast<double>(open) / rays;
}
