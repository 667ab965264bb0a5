/*
 * Draws coloured lines in world space that show where lights are and which way they shine.
 * DrawLightMarkers walks the light list and builds everything from DrawBox and DrawLine, directly
 * or through the two direction functions. Each of those two primitives holds an IdentityWorld
 * while it draws, which swaps the world transform and puts it back at the end of the scope.
 * Texture stage 0 is left empty afterwards, so a later textured draw has to set its own texture.
 */
#include "render/markers.h"

#include <cmath>

#include "base/identity_matrix.h"
#include "lights/light_list.h"
#include "lights/light_sun_tag.h"
#include "render/render_toggles.h"

namespace {

constexpr uint32_t kMarkerFvf = platform::kFvfXyz | platform::kFvfDiffuse;
constexpr float kMarkerHalfSide = 2.0f;
constexpr float kAxisHalfLength = 1000.0f;
// A spot light's direction shows as a line from its box's centre, four box sides long.
constexpr float kSpotLineLength = 16.0f;
// A sun's, three times as long: it shines on the whole level, not where its marker is.
constexpr float kSunLineLength = 3 * kSpotLineLength;

struct MarkerVertex {
    float x, y, z;
    uint32_t color;
};
// The device reads these vertices by kMarkerFvf, three floats and a packed colour, so the struct
// must have exactly that layout without padding.
static_assert(sizeof(MarkerVertex) == 16);

// Markers are given in world space: draw them with the identity world transform.
class IdentityWorld {
public:
    explicit IdentityWorld(platform::SoftwareDevice& device) : device_(device) {
        // The current transform has to be read before it is replaced, or the destructor would
        // restore the identity.
        device_.GetTransform(platform::TransformType::World, saved_);
        device_.SetTransform(platform::TransformType::World, identityMatrix);
        device_.SetTexture(0, nullptr);
    }
    ~IdentityWorld() { device_.SetTransform(platform::TransformType::World, saved_); }
    // A copy would restore the saved transform a second time, possibly after someone else had set
    // a new one.
    IdentityWorld(const IdentityWorld&) = delete;
    IdentityWorld& operator=(const IdentityWorld&) = delete;

private:
    platform::SoftwareDevice& device_;
    platform::Matrix4 saved_;
};

}  // namespace

void DrawSpotDirection(platform::SoftwareDevice& device, const Light& light, uint32_t color) {
    const float* d = light.spot.direction;
    const double length =
        std::sqrt(double{d[0]} * d[0] + double{d[1]} * d[1] + double{d[2]} * d[2]);
    // Written as a negation so that a NaN length is turned away along with zero; either would
    // spoil the division below.
    if (!(length > 0)) return;
    float to[3];
    for (int a = 0; a < 3; ++a) {
        to[a] = static_cast<float>(light.position[a] + d[a] / length * kSpotLineLength);
    }
    DrawLine(device, light.position, to, color);
}

void DrawSunDirection(platform::SoftwareDevice& device, const Light& light, uint32_t color) {
    double d[3];
    SunDirection(light.sun, d);
    float to[3];
    for (int a = 0; a < 3; ++a) {
        to[a] = static_cast<float>(light.position[a] + d[a] * kSunLineLength);
    }
    DrawLine(device, light.position, to, color);
}

void DrawLine(platform::SoftwareDevice& device, const float from[3], const float to[3],
              uint32_t color) {
    IdentityWorld world(device);
    const MarkerVertex line[2] = {{from[0], from[1], from[2], color}, {to[0], to[1], to[2], color}};
    device.DrawPrimitive(platform::PrimitiveType::LineList, kMarkerFvf, line, 2);
}

void DrawBox(platform::SoftwareDevice& device, const float box[6], uint32_t color) {
    IdentityWorld world(device);
    const float x0 = box[0], y0 = box[1], z0 = box[2], x1 = box[3], y1 = box[4], z1 = box[5];
    // A strip of four edges needs five vertices, the last repeating the first to close the square.
    const MarkerVertex nearSide[5] = {{x0, y0, z0, color},
                                      {x0, y1, z0, color},
                                      {x1, y1, z0, color},
                                      {x1, y0, z0, color},
                                      {x0, y0, z0, color}};
    const MarkerVertex farSide[5] = {{x0, y0, z1, color},
                                     {x0, y1, z1, color},
                                     {x1, y1, z1, color},
                                     {x1, y0, z1, color},
                                     {x0, y0, z1, color}};
    // Pairs of matching corners, one line each. These four edges and the two squares of four make
    // up the box's twelve.
    const MarkerVertex joins[8] = {{x0, y0, z0, color}, {x0, y0, z1, color}, {x0, y1, z0, color},
                                   {x0, y1, z1, color}, {x1, y1, z0, color}, {x1, y1, z1, color},
                                   {x1, y0, z0, color}, {x1, y0, z1, color}};
    device.DrawPrimitive(platform::PrimitiveType::LineStrip, kMarkerFvf, nearSide, 5);
    device.DrawPrimitive(platform::PrimitiveType::LineStrip, kMarkerFvf, farSide, 5);
    device.DrawPrimitive(platform::PrimitiveType::LineList, kMarkerFvf, joins, 8);
}

void DrawLightMarkers(platform::SoftwareDevice& device) {
    if (!LightList) return;
    // As in the frame's light pass, the first node is a head and gets no marker.
    for (const Light* light = LightList->next; light; light = light->next) {
        const float* p = light->position;
        // Two units either way from the light: at x = 10 the box runs from 8 to 12.
        const float box[6] = {p[0] - kMarkerHalfSide, p[1] - kMarkerHalfSide,
                              p[2] - kMarkerHalfSide, p[0] + kMarkerHalfSide,
                              p[1] + kMarkerHalfSide, p[2] + kMarkerHalfSide};
        const uint32_t color = light == selectedLight ? kMarkerRed : kMarkerYellow;
        DrawBox(device, box, color);
        // Spot and sun are tested separately, so a light with both switched on shows both lines.
        if (light->spot.on) DrawSpotDirection(device, *light, color);
        if (light->sun.on) DrawSunDirection(device, *light, color);
        // From here on the work is for the selected light alone, and just while the axes are
        // shown.
        if (light != selectedLight || !showAxes) continue;
        const uint32_t colors[3] = {kMarkerRed, kMarkerGreen, kMarkerBlue};
        for (int axis = 0; axis < 3; ++axis) {
            float from[3] = {p[0], p[1], p[2]};
            float to[3] = {p[0], p[1], p[2]};
            // Moving one coordinate of both ends leaves a line parallel to that axis, 2000 units
            // long and centred on the light: x red, y green, z blue.
            from[axis] -= kAxisHalfLength;
            to[axis] += kAxisHalfLength;
            DrawLine(device, from, to, colors[axis]);
        }
    }
}
