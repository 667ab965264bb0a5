#include "support/lit_level.h"

#include "level/face_plane.h"
#include "level/level_file.h"
#include "level/textures.h"
#include "world/level_lightmaps.h"

ObjectSpec LightmapQuad(float x0, float y0, float x1, float y1, float z, uint32_t lightmapIndex,
                        bool facingDown) {
    ObjectSpec objectShape;
    objectShape.name = "quad";
    objectShape.vertices = {
        {x0, y0, z, 0, 0}, {x1, y0, z, 1, 0}, {x1, y1, z, 1, 1}, {x0, y1, z, 0, 1}};
    objectShape.lightmapUVs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (facingDown) {
        objectShape.faces = {{{0, 2, 1}}, {{0, 3, 2}}};
    } else {
        objectShape.faces = {{{0, 1, 2}}, {{0, 2, 3}}};
    }
    objectShape.lightmapIndex = lightmapIndex;
    return objectShape;
}

LoadedLevel::LoadedLevel(const LevelBuilder& builder, const std::vector<TextureSize>& sizes) {
    Level& level = TheLevel();
    level = builder.Build();
    textureSurfaces.assign(level.textureCount, nullptr);
    for (uint32_t i = 0; i < level.textureCount; ++i) {
        const TextureSize size = i < sizes.size() ? sizes[i] : TextureSize{4, 4};
        textureSurfaces[i] =
            platform::Surface::Create(size.width, size.height, platform::PixelFormat::Rgb565());
    }
    for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
        Mesh& mesh = level.objects[1][i].meshes[0];
        TransformToWorld(mesh);
        BuildFacePlanes(mesh);
    }
}

LoadedLevel::~LoadedLevel() {
    ReleaseLightmapInfo();
    ReleaseTextures();
    ReleaseLevel(TheLevel());
}
