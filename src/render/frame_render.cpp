/*
 * Composes a frame by drawing the same level meshes in up to three passes over one another, with
 * blending doing the light arithmetic. The lit path lays down the static lightmaps with depth,
 * adds each dynamic light's lightmaps, then multiplies in the base textures; the unlit path draws
 * the base textures alone. Every pass relies on the stage and render states RenderFrame sets just
 * before it, so the order of state changes and draws matters. Light markers come last in both
 * paths.
 */
#include "render/frame_render.h"

#include "level/level.h"
#include "level/textures.h"
#include "lightmap/light_targets.h"
#include "lightmap/lightmap.h"
#include "lights/light_list.h"
#include "render/markers.h"
#include "render/render_toggles.h"

using platform::RenderState;
using platform::TextureStageState;

namespace {

// The vertex format must agree with what a draw call supplies: position and one texture coordinate
// pair here, with a diffuse colour between them in the lit format.
constexpr uint32_t kTexturedFvf = platform::kFvfXyz | platform::kFvfTex1;
constexpr uint32_t kLitTexturedFvf = platform::kFvfXyz | platform::kFvfDiffuse | platform::kFvfTex1;
// The later passes redraw triangles that already lie in the depth buffer. A higher bias brings
// each layer in front of the one before it: 0 for static lightmaps, 2 for dynamic ones, 3 for base
// textures.
constexpr uint32_t kDynamicLightmapZBias = 2;
constexpr uint32_t kBaseTextureZBias = 3;

// The device wants a flat list of 16-bit indices. The cast works because a face is exactly three
// of them with no padding, so a mesh has 3 * faceCount indices.
const uint16_t* FaceIndices(const Mesh& mesh) {
    static_assert(sizeof(MeshFace) == 3 * sizeof(uint16_t));
    return reinterpret_cast<const uint16_t*>(mesh.faces.get());
}

// Before the textures are loaded the table is empty; an object then draws untextured.
const platform::SurfaceRef& TextureSurface(uint32_t index) {
    // Being static, the empty reference outlives the call and can be returned by reference.
    static const platform::SurfaceRef none;
    return index < textureSurfaces.size() ? textureSurfaces[index] : none;
}

// Moves the pulse one step, turning back at 0 and 1.
void AdvancePulse(Light& light) {
    // With intensity 0.95 and step 0.1 the sum 1.05 is cut to 1 and the step becomes -0.1, so the
    // next call gives 0.9. Staying within 0 to 1 matters to PulseColor, whose channels would
    // otherwise spill into their neighbours or be converted from negative values.
    light.pulseIntensity += light.pulseStep;
    if (light.pulseIntensity > 1.0f) {
        light.pulseIntensity = 1.0f;
        light.pulseStep = -light.pulseStep;
    } else if (light.pulseIntensity < 0.0f) {
        light.pulseIntensity = 0.0f;
        light.pulseStep = -light.pulseStep;
    }
}

void DrawLightDynamicLightmaps(platform::SoftwareDevice& device, const LightmapTables& tables,
                               const Light& light) {
    const uint32_t color = PulseColor(light);
    const LevelObject* objects = TheLevel().objects[1].get();
    for (uint32_t j = 0; j < light.targetObjectCount; ++j) {
        const LevelObject& object = objects[light.targetObjects[j]];
        const Mesh& mesh = object.meshes[0];
        // Three lookups lead to the surface: the object's lightmap texture index gives a lightmap
        // number, the light maps that number to one of its own slots, and the slot selects the
        // surface.
        const uint32_t lightmap = tables.lightmapOfTexture[object.lightmapIndex];
        device.SetTexture(0, light.dlmSurfaces[light.dlmSlotOfLightmap[lightmap]]);
        // A stride of 0 makes every vertex read the same colour, so the whole mesh is tinted by
        // the light's current pulse without a colour array.
        const platform::StridedVertexData data{{mesh.vertices.get(), sizeof(MeshVertex)},
                                               {&color, 0},
                                               {object.lightmapUVs.get(), sizeof(LightmapUV)}};
        device.DrawIndexedPrimitiveStrided(platform::PrimitiveType::TriangleList, kLitTexturedFvf,
                                           data, mesh.vertexCount, FaceIndices(mesh),
                                           3 * mesh.faceCount);
    }
}

}  // namespace

uint32_t PulseColor(const Light& light) {
    const float pulse = light.pulseIntensity;
    // Colours are stored blue first, so index 2 is red. A red of 255 at pulse 0.5 gives 127.5,
    // truncated to 127, or 0x7F0000.
    const uint32_t red = static_cast<uint32_t>(light.color[2] * pulse);
    const uint32_t green = static_cast<uint32_t>(light.color[1] * pulse);
    const uint32_t blue = static_cast<uint32_t>(light.color[0] * pulse);
    return (red << 16) | (green << 8) | blue;
}

void DrawBaseTextures(platform::SoftwareDevice& device) {
    const Level& level = TheLevel();
    for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
        const LevelObject& object = level.objects[1][i];
        const Mesh& mesh = object.meshes[0];
        device.SetTexture(0, TextureSurface(object.textureIndex));
        device.DrawIndexedPrimitive(platform::PrimitiveType::TriangleList, kTexturedFvf,
                                    mesh.vertices.get(), mesh.vertexCount, FaceIndices(mesh),
                                    3 * mesh.faceCount);
    }
}

void DrawLightmaps(platform::SoftwareDevice& device) {
    const Level& level = TheLevel();
    for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
        const LevelObject& object = level.objects[1][i];
        if (!KindHasLightmap(object.kind)) continue;
        const Mesh& mesh = object.meshes[0];
        device.SetTexture(0, TextureSurface(object.lightmapIndex));
        // Positions and lightmap coordinates lie in separate arrays, hence the strided call. Both
        // are read with the same vertex index, so an object needs one lightmap coordinate pair per
        // mesh vertex.
        const platform::StridedVertexData data{{mesh.vertices.get(), sizeof(MeshVertex)},
                                               {nullptr, 0},
                                               {object.lightmapUVs.get(), sizeof(LightmapUV)}};
        device.DrawIndexedPrimitiveStrided(platform::PrimitiveType::TriangleList, kTexturedFvf,
                                           data, mesh.vertexCount, FaceIndices(mesh),
                                           3 * mesh.faceCount);
    }
}

void DrawDynamicLightmaps(platform::SoftwareDevice& device, const LightmapTables& tables) {
    if (!LightList) return;
    // The walk starts after the first node, which serves as the list's head and is not drawn.
    for (Light* light = LightList->next; light; light = light->next) {
        if (!light->isDynamic) continue;
        // The pulse moves before the check on the targets, so a light that can't be drawn still
        // keeps its rhythm. A second call within a frame would double the pulse speed.
        AdvancePulse(*light);
        if (LightTargetsUsable(*light)) DrawLightDynamicLightmaps(device, tables, *light);
    }
}

void RenderFrame(platform::SoftwareDevice& device, const LightmapTables& lightmapTables) {
    if (unlit) {
        device.SetTextureStageState(0, TextureStageState::ColorOp, platform::OpSelectArg1);
        device.SetTextureStageState(0, TextureStageState::ColorArg1, platform::ArgTexture);
        device.SetTextureStageState(0, TextureStageState::Address, platform::AddressWrap);
        DrawBaseTextures(device);
    } else {
        // Clamping keeps filtering at a lightmap's border from mixing in texels of the opposite
        // edge.
        device.SetTextureStageState(0, TextureStageState::Address, platform::AddressClamp);
        DrawLightmaps(device);

        device.SetRenderState(RenderState::ZBias, kDynamicLightmapZBias);
        // Depth stays as the static lightmap pass left it; the passes that follow change colour
        // alone.
        device.SetRenderState(RenderState::ZWriteEnable, 0);
        // One plus one adds the light to what is there: 100 in the target and 60 from the light
        // give 160.
        device.SetRenderState(RenderState::SrcBlend, platform::BlendOne);
        device.SetRenderState(RenderState::DestBlend, platform::BlendOne);
        device.SetRenderState(RenderState::AlphaBlendEnable, 1);
        device.SetTextureStageState(0, TextureStageState::ColorArg1, platform::ArgTexture);
        device.SetTextureStageState(0, TextureStageState::ColorOp, platform::OpModulate);
        device.SetTextureStageState(0, TextureStageState::ColorArg2, platform::ArgDiffuse);
        DrawDynamicLightmaps(device, lightmapTables);

        if (!lightmapsOnly) {
            // source x target + target x source: twice the base texture times the light.
            device.SetTextureStageState(0, TextureStageState::ColorOp, platform::OpSelectArg1);
            device.SetTextureStageState(0, TextureStageState::Address, platform::AddressWrap);
            device.SetRenderState(RenderState::ZBias, kBaseTextureZBias);
            device.SetRenderState(RenderState::SrcBlend, platform::BlendDestColor);
            // A target at half brightness leaves the texture unchanged: 200 x 0.5 + 0.5 x 200 =
            // 200. Brighter light can therefore raise a texture above its own colour.
            device.SetRenderState(RenderState::DestBlend, platform::BlendSrcColor);
            DrawBaseTextures(device);
        }
        // The next frame's first pass and the markers below count on opaque drawing, depth writes
        // and no bias.
        device.SetRenderState(RenderState::AlphaBlendEnable, 0);
        device.SetRenderState(RenderState::ZWriteEnable, 1);
        device.SetRenderState(RenderState::ZBias, 0);
    }
    DrawLightMarkers(device);
}
