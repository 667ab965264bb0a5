#include "interchange/import_scene.h"

#include <chrono>
#include <new>
#include <stdexcept>

#include "interchange/level_lights.h"
#include "interchange/level_names.h"
#include "interchange/level_objects.h"
#include "interchange/level_textures.h"
#include "interchange/scene_reader.h"
#include "interchange/staging_folder.h"
#include "interchange/triangle_filter.h"
#include "authoring/level_writer.h"

namespace interchange {

namespace fs = std::filesystem;

namespace {

// The level's own file names get a few characters more than texture names; the folder holds
// nothing else with these extensions.
constexpr size_t kMaxLevelFileStem = 64;

void Tell(const std::function<void(const std::string&)>& to, const std::string& line) {
    if (to) to(line);
}

void WarnDropped(const DroppedTriangles& dropped, const ImportOptions& options) {
    if (dropped.notFinite) {
        Tell(options.warning, "dropped " + std::to_string(dropped.notFinite) +
                                  " triangles with NaN or infinite positions");
    }
    if (dropped.zeroArea) {
        Tell(options.warning,
             "dropped " + std::to_string(dropped.zeroArea) + " triangles without area");
    }
}

bool Unwrap(const CombinedMesh& combined, const ImportOptions& options,
            unwrap::UnwrapResult& result, std::string& error) {
    try {
        result = unwrap::Unwrap({combined.positions, combined.indices}, options.unwrap);
    } catch (const std::invalid_argument& refused) {
        error = std::string("cannot unwrap: ") + refused.what();
        return false;
    }
    return true;
}

bool WriteLevel(const SourceScene& scene, const CombinedMesh& combined,
                const unwrap::UnwrapResult& unwrapped, const ImportOptions& options,
                const fs::path& folder, ImportSummary& summary, std::string& error) {
    UniqueNames fileNames, objectNames;
    BaseTextures base;
    const ReadConfinement reads(options.source, options.outsidePaths);
    if (!WriteBaseTextures(scene, reads, folder, fileNames, base, options.warning, error)) {
        return false;
    }
    std::vector<std::string> lightmaps;
    if (!WriteLightmaps(unwrapped.pageCount, options.unwrap.pageSize, folder, fileNames,
                        lightmaps, error)) {
        return false;
    }
    LevelBuilder builder;
    for (const std::string& name : base.names) builder.AddTexture(name);
    for (const std::string& name : lightmaps) builder.AddTexture(name);
    const std::vector<ObjectSpec> objects =
        BuildObjects(scene, combined, unwrapped, base.ofMaterial,
                     static_cast<uint32_t>(base.names.size()), objectNames);
    for (const ObjectSpec& object : objects) builder.AddObject(object);
    const fs::path levelFile = folder / (summary.levelName + ".kq");
    if (!WriteLevelFile(builder.Build(), levelFile.c_str())) {
        error = "cannot write " + levelFile.string();
        return false;
    }
    std::vector<std::string> notes;
    const auto lights = PlaceLevelLights(scene.lights, SceneBounds(scene), notes);
    for (const std::string& note : notes) Tell(options.warning, note);
    const fs::path lightFile = folder / (summary.levelName + ".lit");
    if (!WriteLevelLightFile(lightFile, lights)) {
        error = "cannot write " + lightFile.string();
        return false;
    }
    summary.objects = objects.size();
    summary.textures = base.names.size();
    summary.lights = lights.size();
    return true;
}

bool Import(const ImportOptions& options, ImportSummary& summary, std::string& error) {
    StagingFolder staging;
    if (!staging.Create(options.outDir, error)) return false;

    Tell(options.progress, "reading " + options.source.string());
    SourceScene scene;
    if (!ReadSourceScene(options.source.string(), scene, error, options.outsidePaths)) {
        error = "cannot read " + options.source.string() + ": " + error;
        return false;
    }
    for (const std::string& warning : scene.warnings) Tell(options.warning, warning);
    WarnDropped(DropUnusableTriangles(scene), options);
    if (scene.meshes.empty()) {
        error = "no triangles in " + options.source.string();
        return false;
    }

    const CombinedMesh combined = CombineMeshes(scene);
    summary.triangles = combined.indices.size() / 3;
    Tell(options.progress, "unwrapping " + std::to_string(summary.triangles) + " triangles");
    unwrap::UnwrapResult unwrapped;
    if (!Unwrap(combined, options, unwrapped, error)) return false;
    summary.charts = unwrapped.chartCount;
    summary.lightmapPages = unwrapped.pageCount;
    summary.texelSize =
        unwrapped.report.texelsPerUnit > 0 ? 1 / unwrapped.report.texelsPerUnit : 0;
    summary.layout = unwrapped.report;
    if (options.unwrap.mode == unwrap::PackMode::FittedPages &&
        !unwrapped.report.fitsRequestedPages) {
        Tell(options.warning, "the level does not fit " + std::to_string(options.unwrap.pages) +
                                  " lightmap pages even at the lowest density; it uses " +
                                  std::to_string(unwrapped.pageCount));
    }

    Tell(options.progress, "writing " + options.outDir.string());
    if (!WriteLevel(scene, combined, unwrapped, options, staging.path(), summary, error)) {
        return false;
    }
    return staging.Commit(error);
}

}  // namespace

std::string DefaultLevelName(const fs::path& source) {
    return PlainName(source.stem().string(), kMaxLevelFileStem, "level");
}

bool ImportScene(const ImportOptions& options, ImportSummary& summary, std::string& error) {
    const auto start = std::chrono::steady_clock::now();
    summary = ImportSummary{};
    summary.levelName = options.name.empty()
                            ? DefaultLevelName(options.source)
                            : PlainName(options.name, kMaxLevelFileStem, "level");
    bool imported = false;
    try {
        imported = Import(options, summary, error);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    } catch (const std::length_error&) {
        error = "out of memory";
    }
    summary.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return imported;
}

}  // namespace interchange
