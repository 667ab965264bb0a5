/*
 * Generates a demo level and writes it with its pictures, textures and lights. PlanDemo builds the
 * level in memory, packs its lightmaps and fixes the list of texture names; MakeLevelRecords turns
 * that plan into level records, and WriteDemo puts everything on disk. The order of the texture
 * names is shared by these steps: objects refer to textures by their position in it, base textures
 * first and lightmaps after them. Functions that can fail return false with a message in `error`,
 * and files written before the failure stay.
 */
#include "mkdemo/demo_generator.h"

#include <cstdio>

#include "level/image_writer.h"
#include "authoring/level_builder.h"
#include "authoring/level_writer.h"
#include "mkdemo/hall_level.h"
#include "mkdemo/light_file_writer.h"
#include "mkdemo/screens.h"
#include "mkdemo/texture_files.h"

namespace mkdemo {

namespace {

// A count, not an index: 65536 vertices are allowed, since the last one then has index 65535.
constexpr size_t kMaxVertices = 65536;  // faces hold 16-bit vertex indices

bool CheckVertexCounts(const DemoPlan& plan, std::string& error) {
    for (const DemoObject& object : plan.level.objects) {
        if (object.vertices.size() > kMaxVertices) {
            error = "object " + object.name + " has " + std::to_string(object.vertices.size()) +
                    " vertices; faces can index at most 65536";
            return false;
        }
    }
    return true;
}

// Used both for the names in the level and for the files on disk, so the two agree. The number has
// at least two digits: 3 gives lightmap03.bmp, 100 gives lightmap100.bmp. Even a ten-digit index
// fits the buffer, with 22 characters and the terminator.
std::string LightmapName(uint32_t index) {
    char name[32];
    snprintf(name, sizeof name, "lightmap%02u.bmp", index);
    return name;
}

// The start and loading screens go into `outDir`, the logo into `dataDir`.
bool WriteImages(const std::filesystem::path& outDir, const std::filesystem::path& dataDir,
                 std::string& error) {
    struct RawImage {
        std::filesystem::path path;
        Canvas canvas;
    };
    // All three pictures are drawn before the first is written.
    const RawImage images[] = {{outDir / "start.bm", DrawStartScreen()},
                               {outDir / "loading.bm", DrawLoadingImage()},
                               {dataDir / "klogo.bm", DrawLogo()}};
    for (const RawImage& image : images) {
        if (!WriteRawImage(image.path.c_str(), ToImage(image.canvas))) {
            error = "cannot write " + image.path.string();
            return false;
        }
    }
    return true;
}

bool WriteTextures(const std::filesystem::path& dataDir, const DemoPlan& plan, std::string& error) {
    for (uint32_t m = 0; m < kMaterialCount; ++m) {
        if (!WriteMaterialFiles(dataDir, static_cast<Material>(m))) {
            error = std::string("cannot write the texture ") +
                    InfoOf(static_cast<Material>(m)).fileName;
            return false;
        }
    }
    // The files are square, with the side the atlas was packed for, so the lightmap coordinates of
    // the objects match them.
    for (uint32_t i = 0; i < plan.atlas.lightmapCount; ++i) {
        if (!WriteLightmapTexture(dataDir / LightmapName(i), static_cast<int>(plan.atlas.size))) {
            error = "cannot write the lightmap " + LightmapName(i);
            return false;
        }
    }
    return true;
}

}  // namespace

bool PlanDemo(int scale, DemoPlan& plan, std::string& error) {
    return PlanDemo(scale, DemoLayout::Rooms, plan, error);
}

bool PlanDemo(int scale, DemoLayout layout, DemoPlan& plan, std::string& error) {
    // Clears what an earlier call left, as the names below are appended. After a failure the plan
    // is only partly filled.
    plan = DemoPlan{};
    plan.level = layout == DemoLayout::Hall ? BuildHallLevel(scale) : BuildDemoLevel(scale);
    if (!CheckVertexCounts(plan, error)) return false;
    plan.atlas = PackLightmaps(plan.level.objects, plan.level.lightmapSize);
    // Checked again because packing splits vertices shared by faces of several charts, so an
    // object that passed before may now have too many.
    if (!CheckVertexCounts(plan, error)) return false;
    // Material m gets position m and lightmap i position kMaterialCount + i; MakeLevelRecords
    // counts on this order.
    for (uint32_t m = 0; m < kMaterialCount; ++m) {
        plan.textureNames.push_back(InfoOf(static_cast<Material>(m)).fileName);
    }
    for (uint32_t i = 0; i < plan.atlas.lightmapCount; ++i)
        plan.textureNames.push_back(LightmapName(i));
    return true;
}

Level MakeLevelRecords(const DemoPlan& plan) {
    LevelBuilder builder;
    // Added in list order, so that a name's position in the plan is the index the objects use
    // below.
    for (const std::string& name : plan.textureNames) builder.AddTexture(name);
    for (const DemoObject& object : plan.level.objects) {
        ObjectSpec objectShape;
        objectShape.group = 1;
        objectShape.kind = 1;
        objectShape.name = object.name;
        objectShape.vertices = object.vertices;
        objectShape.faces = object.faces;
        objectShape.lightmapUVs = object.lightmapUVs;
        objectShape.textureIndex = object.material;
        // Lightmaps follow the base textures, so lightmap 0 has the index kMaterialCount.
        objectShape.lightmapIndex = kMaterialCount + object.lightmap;
        // The vertices are passed on unmoved; the object's place in the level comes from these
        // three matrix elements alone.
        objectShape.matrix[12] = object.translation.x;
        objectShape.matrix[13] = object.translation.y;
        objectShape.matrix[14] = object.translation.z;
        builder.AddObject(objectShape);
    }
    return builder.Build();
}

bool WriteProgramImages(const std::filesystem::path& folder, std::string& error) {
    // With an error_code, create_directories reports a failure here instead of throwing. A folder
    // that already exists is no error.
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    if (made) {
        error = "cannot create " + folder.string() + ": " + made.message();
        return false;
    }
    // Both destinations are the same folder here, so the logo lands beside the two screens.
    return WriteImages(folder, folder, error);
}

bool WriteDemo(const std::filesystem::path& outDir, int scale, DemoPlan& plan, std::string& error) {
    return WriteDemo(outDir, scale, DemoLayout::Rooms, plan, error);
}

bool WriteDemo(const std::filesystem::path& outDir, int scale, DemoLayout layout, DemoPlan& plan,
               std::string& error) {
    const std::filesystem::path dataDir = outDir / "data";
    std::error_code made;
    // Makes outDir too, as the parent of the data folder, so the start and loading screens have a
    // place to go.
    std::filesystem::create_directories(dataDir, made);
    if (made) {
        error = "cannot create " + dataDir.string() + ": " + made.message();
        return false;
    }
    // Planned before any file is written, so a level with too many vertices leaves only the
    // folders behind. The caller keeps the plan, even if a later write fails.
    if (!PlanDemo(scale, layout, plan, error)) return false;
    if (!WriteTextures(dataDir, plan, error) || !WriteImages(outDir, dataDir, error)) return false;
    const std::filesystem::path levelPath = dataDir / "demo.kq";
    // The level file comes after the textures it names, so a failure among those leaves no newly
    // written level that refers to them.
    if (!WriteLevelFile(MakeLevelRecords(plan), levelPath.c_str())) {
        error = "cannot write " + levelPath.string();
        return false;
    }
    const std::filesystem::path lightPath = dataDir / "demo.lit";
    if (!WriteDemoLightFile(lightPath, plan.level)) {
        error = "cannot write " + lightPath.string();
        return false;
    }
    return true;
}

}  // namespace mkdemo
