/*
 * Sets up small levels for the lightmap tests and converts lights and pixels between the tests'
 * form and the program's. UseLevel installs geometry with its face planes and is paired with
 * ReleaseUsedLevel, while a LightmapScene also brings surfaces, the lightmap layout and a light
 * list, and cleans up in its destructor. Both reset the same global shadow cache and hit counters,
 * so a test should hold one of them at a time.
 */
#include "lightmap_test_level.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>

#include "base/level_paths.h"
#include "level/bmp.h"
#include "level/face_plane.h"
#include "level/image_writer.h"
#include "level/level_file.h"
#include "level/textures.h"
#include "lights/light_list.h"
#include "support/level_files.h"
#include "world/light_lifetime.h"

ObjectSpec Quad(const std::string& name, Point corner, Point edgeU, Point edgeV,
                uint32_t lightmapIndex, float u0, float v0, float u1, float v1) {
    ObjectSpec objectShape;
    objectShape.name = name;
    const Point c = corner;
    // Gives corner + a * edgeU + b * edgeV, and stores a and b as the last two vertex values as
    // well.
    auto at = [&](float a, float b) {
        return MeshVertex{c[0] + a * edgeU[0] + b * edgeV[0], c[1] + a * edgeU[1] + b * edgeV[1],
                          c[2] + a * edgeU[2] + b * edgeV[2], a, b};
    };
    objectShape.vertices = {at(0, 0), at(1, 0), at(1, 1), at(0, 1)};
    // Both faces wind the same way: edgeU x (edgeU + edgeV) and (edgeU + edgeV) x edgeV both equal
    // edgeU x edgeV, so the quad has one front.
    objectShape.faces = {{{0, 1, 2}}, {{0, 2, 3}}};
    objectShape.lightmapUVs = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    objectShape.lightmapIndex = lightmapIndex;
    return objectShape;
}

void UseLevel(const LevelBuilder& builder) {
    // Shadow results remembered for the previous geometry must not answer for the new one.
    ForgetShadowCache();
    cacheHits = cacheMisses = 0;
    Level& level = TheLevel();
    level = builder.Build();
    for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
        // World space comes first, because the planes have to describe the moved vertices.
        TransformToWorld(level.objects[1][i].meshes[0]);
        BuildFacePlanes(level.objects[1][i].meshes[0]);
    }
}

void ReleaseUsedLevel() {
    ForgetShadowCache();
    ReleaseLevel(TheLevel());
}

LevelObject& ObjectOf(uint32_t i) {
    return TheLevel().objects[1][i];
}

// The texel points into the current level, so it must not be used after that level is released or
// replaced.
LightmapTexel TexelOn(uint32_t object, uint32_t face, Point position) {
    LightmapTexel texel{};
    texel.object = &ObjectOf(object);
    texel.face = face;
    texel.plane = &ObjectOf(object).meshes[0].facePlanes[face];
    for (int i = 0; i < 3; ++i) texel.position[i] = position[i];
    return texel;
}

void SetLight(Light& light, const LightSpec& objectShape) {
    light.isDynamic = objectShape.isDynamic;
    light.falloff = objectShape.falloff;
    light.castShadows = objectShape.castShadows;
    for (int i = 0; i < 3; ++i) {
        light.position[i] = objectShape.position[i];
        light.color[i] = objectShape.color[i];
    }
    light.range = objectShape.range;
    // Derived from range, 100 giving 10000; code that changes one must change the other.
    light.rangeSquared = objectShape.range * objectShape.range;
}

// The member level_ is built before this body runs, so the lightmap layout below finds its level
// in place.
LightmapScene::LightmapScene(const LevelBuilder& builder, const std::vector<TextureSize>& sizes)
    : level_(builder, sizes) {
    BuildLightmapInfo();
    ForgetShadowCache();
    cacheHits = cacheMisses = 0;
    shadowsOff = 0;
    dlmBlur = dlmFill = 1;
    // The head is a zeroed entry that stands for no light; real lights start at its next.
    LightList = new Light{};
    lightCount = dynamicLightCount = 0;
    selectedLight = nullptr;
    memset(ambientColor, 20, sizeof ambientColor);
    strcpy(dataFolder, "data");
    mkdir("data", 0755);
}

// Deletes the light after the head until none is left, which relies on DeleteLight unlinking it.
// The level goes last, when level_ is destroyed after this body.
LightmapScene::~LightmapScene() {
    while (LightList->next) DeleteLight(LightList->next);
    delete LightList;
    LightList = nullptr;
    ForgetShadowCache();
}

Light& LightmapScene::AddLight(const LightSpec& objectShape) {
    Light& light = *AllocateLight(objectShape.isDynamic);
    // The fields are set before the targets are built, since the targets depend on where the light
    // is and how far it reaches.
    SetLight(light, objectShape);
    BuildLightTargets(light);
    ++lightCount;
    if (objectShape.isDynamic) ++dynamicLightCount;
    return light;
}

std::vector<Colour> ReadLightmapFile(const char* path) {
    ImagePixels image{};
    std::vector<Colour> pixels;
    // An unreadable file gives an empty list, which a caller can tell from a picture by its size.
    if (!ReadBmp(path, image)) return pixels;
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            const uint8_t* p = PixelAt(image, x, y);
            pixels.push_back({p[0], p[1], p[2]});
        }
    }
    return pixels;
}

std::vector<uint16_t> SurfaceWords(platform::Surface& surface) {
    std::vector<uint16_t> words;
    platform::LockedSurface locked;
    if (!surface.Lock(locked)) return words;
    for (uint32_t r = 0; r < locked.dwHeight; ++r) {
        // The pitch is the distance between rows in bytes and can exceed 2 * dwWidth, so rows are
        // found through it and padding is left out.
        const uint8_t* row = static_cast<const uint8_t*>(locked.lpSurface) + r * locked.lPitch;
        for (uint32_t c = 0; c < locked.dwWidth; ++c) {
            words.push_back(static_cast<uint16_t>(row[2 * c] | row[2 * c + 1] << 8));
        }
    }
    surface.Unlock();
    return words;
}

// Drops the low bits of each channel and puts red on top: blue 255, green 128, red 0 becomes 32 <<
// 5 | 31, which is 0x041F.
uint16_t Rgb565(const Colour& colour) {
    return static_cast<uint16_t>((colour[2] >> 3) << 11 | (colour[1] >> 2) << 5 | colour[0] >> 3);
}

LightFileRecord RecordOf(const LightSpec& objectShape) {
    return LightRecord(objectShape.position.data(), objectShape.color, objectShape.range,
                       objectShape.falloff, objectShape.castShadows, objectShape.isDynamic);
}

void PaintBaseGrey() {
    platform::Surface& surface = *textureSurfaces[0];
    platform::LockedSurface locked;
    // A failed assertion returns from this function only; the calling test runs on unless it
    // checks for the failure.
    ASSERT_TRUE(surface.Lock(locked));
    for (uint32_t r = 0; r < locked.dwHeight; ++r) {
        auto* row = static_cast<uint8_t*>(locked.lpSurface) + r * locked.lPitch;
        for (uint32_t c = 0; c < locked.dwWidth; ++c) {
            // 128 >> 3 is 16 for red and blue, 128 >> 2 is 32 for green. The word is 0x8410,
            // stored low byte first as 0x10, 0x84.
            const uint16_t word = 16 << 11 | 32 << 5 | 16;
            row[2 * c] = word & 0xFF;
            row[2 * c + 1] = word >> 8;
        }
    }
    surface.Unlock();
}

// Works on its own copy of the settings, so the caller's other fields carry over into all four
// entries. The reference entry also keeps the caller's thread count.
std::vector<BakeSettings> EveryBakeWay(BakeSettings settings) {
    std::vector<BakeSettings> ways;
    settings.reference = true;
    ways.push_back(settings);
    settings.reference = false;
    for (uint32_t threads = 1; threads <= 3; ++threads) {
        settings.threads = threads;
        ways.push_back(settings);
    }
    return ways;
}

std::vector<BakePart> BakePartsBeyondDirect() {
    // Each quality changes a single field from its defaults, so a failing part points to one
    // feature.
    BakeQuality soft, samples, bounced;
    soft.shadowSamples = 16;
    samples.texelSamples = 4;
    bounced.bounces = 1;
    return {{"direct light", {}},
            {"soft shadows", soft},
            {"texel samples", samples},
            {"one bounce", bounced}};
}
