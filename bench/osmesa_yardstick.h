#pragma once

#include <GL/osmesa.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "pixels/surface.h"
#include "platform/matrix.h"

// The frame of the loaded level drawn by Mesa's software OpenGL with fixed-function passes
// that mirror ours: lightmaps, dynamic lightmaps added in the light's colour, base textures
// blended as twice base times light, and the light markers. Only a measuring stick for the
// frame benchmark.
class OsMesaYardstick {
public:
    ~OsMesaYardstick();

    // An RGB 565 colour buffer with a 16-bit depth buffer; false when Mesa refuses.
    bool Create(uint32_t width, uint32_t height);
    // Copies every texture of the level and every dynamic lightmap into GL textures.
    void UploadTextures();
    // One whole frame with the toggles as the renderer reads them; returns after the pixels
    // are written.
    void DrawFrame(const platform::Matrix4& view, const platform::Matrix4& projection);

private:
    unsigned Texture(const platform::SurfaceRef& surface) const;
    void DrawBasePass();
    void DrawLightmapPass();
    void DrawDynamicPass();
    void DrawMarkers();

    OSMesaContext context_ = nullptr;
    std::vector<uint16_t> pixels_;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    std::unordered_map<const platform::Surface*, unsigned> textures_;
};
