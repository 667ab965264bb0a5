/*
 * Ray-traces a fixed scene of floor, back wall and boxes, then paints a glow over each lamp.
 * RenderStartScene sends four rays through every pixel; Shade finds the nearest surface with Trace
 * and adds the direct light of each lamp that InShadow does not report as blocked. Trace and
 * InShadow share HitBox for the boxes. Light is summed in linear values and converted by
 * ToDisplay, while the glows are added afterwards to the converted picture.
 */
#include "mkdemo/start_scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "mkdemo/noise.h"
#include "mkdemo/vec3.h"

namespace mkdemo {

namespace {

struct Box {
    Vec3 min, max;
    Vec3 albedo;
};

struct PointLight {
    Vec3 position;
    Vec3 color;
    float radius;  // distance at which the light has fallen to half
};

// The huge default t stands for a ray that met nothing: any real hit is nearer and replaces it,
// and Shade tests for it.
struct Hit {
    float t = 1e30f;
    Vec3 normal;
    Vec3 albedo;
};

constexpr float kWallZ = 9.0f;
const Vec3 kCamera{0.0f, 2.4f, -8.5f};
constexpr float kPitch = 0.12f;  // radians, looking slightly down

const Box kBoxes[] = {
    {{-1.1f, 0.0f, 0.4f}, {0.3f, 1.4f, 1.8f}, {0.62f, 0.58f, 0.52f}},
    {{1.9f, 0.0f, 2.6f}, {2.6f, 3.4f, 3.3f}, {0.55f, 0.55f, 0.58f}},
    {{-4.2f, 0.0f, 4.0f}, {-3.2f, 0.8f, 5.0f}, {0.5f, 0.42f, 0.34f}},
};

const PointLight kLights[] = {
    {{-2.6f, 2.3f, -0.4f}, {1.35f, 0.95f, 0.55f}, 4.5f},
    {{3.9f, 1.6f, 1.0f}, {0.35f, 0.55f, 1.25f}, 4.0f},
};

Vec3 Multiply(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

// Clips the ray against the box's three pairs of planes. tNear keeps the latest entry and tFar the
// earliest exit, and the box is missed as soon as they cross. nearAxis remembers which pair gave
// the latest entry, since that is the face the ray strikes.
bool HitBox(const Box& box, Vec3 origin, Vec3 dir, float& tHit, Vec3& normal) {
    float tNear = -1e30f, tFar = 1e30f;
    int nearAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = Component(origin, axis), d = Component(dir, axis);
        const float lo = Component(box.min, axis), hi = Component(box.max, axis);
        // A ray parallel to a pair of planes cannot be divided by d; it either stays between them
        // all the way or misses the box.
        if (std::fabs(d) < 1e-8f) {
            if (o < lo || o > hi) return false;
            continue;
        }
        float t0 = (lo - o) / d, t1 = (hi - o) / d;
        // A ray running in the negative direction meets the hi plane first.
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > tNear) {
            tNear = t0;
            nearAxis = axis;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return false;
    }
    // A box behind the origin, or one the origin lies inside, counts as a miss.
    if (tNear <= 1e-4f) return false;
    tHit = tNear;
    // The normal points against the ray, out of the face it entered.
    const float sign = Component(dir, nearAxis) > 0 ? -1.0f : 1.0f;
    normal = nearAxis == 0 ? Vec3{sign, 0, 0} : nearAxis == 1 ? Vec3{0, sign, 0} : Vec3{0, 0, sign};
    return true;
}

Vec3 FloorAlbedo(float x, float z) {
    const float fx = x - std::floor(x), fz = z - std::floor(z);
    const bool grout = fx < 0.03f || fz < 0.03f;
    if (grout) return {0.12f, 0.12f, 0.12f};
    // Tiles whose floored coordinates have an odd sum are dark. Comparing with 0 rather than 1
    // matters for negative sums, where -3 % 2 is -1.
    const bool dark = (static_cast<int>(std::floor(x)) + static_cast<int>(std::floor(z))) % 2 != 0;
    const float n = FractalNoise(x * 4, z * 4, 256, 3, 91);
    const float base = (dark ? 0.32f : 0.55f) * (0.85f + 0.3f * n);
    return {base, base * 0.96f, base * 0.9f};
}

Vec3 WallAlbedo(float x, float y) {
    // Panels repeat every 2 units and rails every unit, so the dark joints are 0.04 and 0.015
    // units wide.
    const float panel = x * 0.5f - std::floor(x * 0.5f);
    const float rail = y - std::floor(y);
    const float n = FractalNoise(x * 3, y * 3, 256, 3, 92);
    float shade = 0.85f + 0.3f * n;
    if (panel < 0.02f || rail < 0.015f) shade *= 0.45f;
    return Vec3{0.26f, 0.27f, 0.33f} * shade;
}

Hit Trace(Vec3 origin, Vec3 dir) {
    Hit hit;
    // Only rays going down can reach the floor, and the test also rules out a division by zero.
    // From a height of 2.4 with dir.y = -0.6, t is 4.
    if (dir.y < 0) {
        const float t = -origin.y / dir.y;
        const Vec3 p = origin + dir * t;
        // Floor points at or beyond the back wall are dropped, as the wall hides them.
        if (t < hit.t && p.z < kWallZ) hit = {t, {0, 1, 0}, FloorAlbedo(p.x, p.z)};
    }
    if (dir.z > 0) {
        const float t = (kWallZ - origin.z) / dir.z;
        const Vec3 p = origin + dir * t;
        if (t < hit.t && p.y >= 0) hit = {t, {0, 0, -1}, WallAlbedo(p.x, p.y)};
    }
    for (const Box& box : kBoxes) {
        float t;
        Vec3 normal;
        if (HitBox(box, origin, dir, t, normal) && t < hit.t) hit = {t, normal, box.albedo};
    }
    return hit;
}

// The direction has unit length, so t and distance compare directly and a box behind the lamp
// casts no shadow. The floor and the wall need no test: the lamps and all shaded points lie on the
// same side of both.
bool InShadow(Vec3 point, Vec3 toLight, float distance) {
    for (const Box& box : kBoxes) {
        float t;
        Vec3 normal;
        if (HitBox(box, point, toLight, t, normal) && t < distance) return true;
    }
    return false;
}

Vec3 Shade(Vec3 origin, Vec3 dir) {
    const Hit hit = Trace(origin, dir);
    if (hit.t >= 1e29f) return {0.02f, 0.02f, 0.03f};
    // The point is lifted slightly off the surface, so that rounding does not make a box shadow
    // itself.
    const Vec3 point = origin + dir * hit.t + hit.normal * 1e-3f;
    Vec3 light{0.05f, 0.05f, 0.065f};
    for (const PointLight& lamp : kLights) {
        const Vec3 toLight = lamp.position - point;
        const float distance = Length(toLight);
        const Vec3 l = toLight * (1.0f / distance);
        const float lambert = Dot(hit.normal, l);
        // Surfaces turned away from the lamp are skipped first, which saves the shadow test.
        if (lambert <= 0 || InShadow(point, l, distance)) continue;
        // At a distance equal to the radius this gives 1 / (1 + 1) = 0.5, and at twice the radius
        // 0.2.
        const float falloff = 1.0f / (1.0f + (distance / lamp.radius) * (distance / lamp.radius));
        light = light + lamp.color * (lambert * falloff);
    }
    return Multiply(hit.albedo, light);
}

// Screen position of a world point, for the light glows.
bool Project(Vec3 p, float focal, int width, int height, float& sx, float& sy) {
    const Vec3 d = p - kCamera;
    const float c = std::cos(kPitch), s = std::sin(kPitch);
    // These are the offset's components along the camera's tilted forward and up axes, the same
    // axes RenderStartScene builds its rays from. Both must change together or the glows drift off
    // the lamps.
    const float forward = d.z * c - d.y * s;
    const float up = d.y * c + d.z * s;
    // A point beside or behind the camera has no usable position on the screen.
    if (forward <= 0) return false;
    sx = width * 0.5f + d.x / forward * focal;
    sy = height * 0.5f - up / forward * focal;
    return true;
}

float ToDisplay(float linear) {
    // Clamping comes before the power curve, so light above 1 becomes plain 255; a linear 0.5
    // gives about 186.
    return 255.0f * std::pow(std::max(0.0f, std::min(1.0f, linear)), 1 / 2.2f);
}

}  // namespace

Canvas RenderStartScene(int width, int height) {
    Canvas canvas(width, height);
    // The half angle of view is 0.55 radians, so a picture 800 wide gets a focal length of about
    // 652 pixels.
    const float focal = width * 0.5f / std::tan(0.55f);
    const float c = std::cos(kPitch), s = std::sin(kPitch);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Vec3 sum;
            for (int sample = 0; sample < 4; ++sample) {
                // The four samples sit at 0.25 and 0.75 of the pixel in both directions, which
                // smooths the edges.
                const float dx = (x + 0.25f + 0.5f * (sample % 2) - width * 0.5f) / focal;
                // The sign is flipped because rows count downwards while y points up.
                const float dy = -(y + 0.25f + 0.5f * (sample / 2) - height * 0.5f) / focal;
                const Vec3 dir = Normalized(Vec3{dx, dy * c - s, c + dy * s});
                sum = sum + Shade(kCamera, dir);
            }
            // The samples are averaged while still linear; averaging converted values would give
            // edges the wrong brightness.
            sum = sum * 0.25f;
            canvas.at(x, y) = Rgb{ToDisplay(sum.x), ToDisplay(sum.y), ToDisplay(sum.z)};
        }
    }
    // This must follow the loop above, which overwrites every pixel.
    for (const PointLight& lamp : kLights) {
        float sx, sy;
        if (!Project(lamp.position, focal, width, height, sx, sy)) continue;
        const Rgb tint{std::min(255.0f, lamp.color.x * 190), std::min(255.0f, lamp.color.y * 190),
                       std::min(255.0f, lamp.color.z * 190)};
        // At 60 pixels the glow has fallen to exp(-12), far below one colour step, so the square's
        // border does not show.
        for (int y = static_cast<int>(sy) - 60; y <= static_cast<int>(sy) + 60; ++y) {
            for (int x = static_cast<int>(sx) - 60; x <= static_cast<int>(sx) + 60; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                const float d2 =
                    (x + 0.5f - sx) * (x + 0.5f - sx) + (y + 0.5f - sy) * (y + 0.5f - sy);
                canvas.at(x, y) = canvas.at(x, y) + tint * std::exp(-d2 / 300.0f);
            }
        }
        canvas.FillCircle(sx, sy, 5.5f, Rgb{255, 250, 235});
    }
    return canvas;
}

}  // namespace mkdemo
