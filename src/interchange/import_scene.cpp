/*
 * Turns a source scene into a complete level folder, all or nothing. ImportScene settles the
 * level's name, keeps the time and turns memory exhaustion into an error line, while Import runs
 * the stages: read, scale, drop unusable triangles, combine, lay out lightmaps, write, bake,
 * commit. The files are written to a staging folder, and a stage that fails returns before the
 * commit. The summary is filled along the way and is also an input: WriteLevel takes the level
 * name and lightmap size from it, so both must be set first.
 */
#include "interchange/import_scene.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <stdexcept>
#include <system_error>

#include "interchange/given_lightmap_layout.h"
#include "interchange/layout_advice.h"
#include "interchange/level_bake_settings.h"
#include "interchange/level_daylight.h"
#include "interchange/level_lights.h"
#include "interchange/level_names.h"
#include "interchange/level_objects.h"
#include "interchange/level_start_view.h"
#include "interchange/level_textures.h"
#include "interchange/light_reach.h"
#include "interchange/quake3_scene.h"
#include "interchange/scene_reader.h"
#include "interchange/staging_folder.h"
#include "interchange/triangle_filter.h"
#include "authoring/level_writer.h"
#include "level/level_units_file.h"

namespace interchange {

namespace fs = std::filesystem;

namespace {

// The level's own file names get a few characters more than texture names; the folder holds
// nothing else with these extensions.
constexpr size_t kMaxLevelFileStem = 64;

// Both callbacks are optional, and calling an empty std::function would throw.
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

// Only a refusal of the input becomes an error here; running out of memory passes on to
// ImportScene, which has its own message for it.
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

// Fills the same result as Unwrap, so the later stages needn't know which of the two made the
// layout. Triangles without a page are only a warning, not a failure.
bool KeepLightmapLayout(const SourceScene& scene, const ImportOptions& options,
                        unwrap::UnwrapResult& result, std::string& error) {
    size_t withoutPage = 0;
    if (!GivenLightmapLayout(scene, result, withoutPage, error)) {
        error = "cannot keep the lightmap layout: " + error;
        return false;
    }
    if (withoutPage) {
        Tell(options.warning, std::to_string(withoutPage) +
                                  " triangles the source lights by their vertices get no "
                                  "lightmap texels of their own");
    }
    return true;
}

// Writes into the folder it is given, here the staging folder, and returns at the first file that
// fails, leaving the clean-up to the caller. The scene must already be scaled, because bounds,
// lights and start view are taken from it in level units.
bool WriteLevel(const SourceScene& scene, const CombinedMesh& combined,
                const unwrap::UnwrapResult& unwrapped, const ImportOptions& options,
                const fs::path& folder, ImportSummary& summary, std::string& error) {
    // Base textures and lightmaps draw on one set of file names because they land in the same
    // folder; object names are a set of their own.
    UniqueNames fileNames, objectNames;
    BaseTextures base;
    const ReadConfinement reads(options.source, options.outsidePaths);
    if (!WriteBaseTextures(scene, reads, folder, fileNames, base, options.warning, error)) {
        return false;
    }
    std::vector<std::string> lightmaps;
    if (!WriteLightmaps(unwrapped.pageCount, summary.lightmapSize, folder, fileNames,
                        lightmaps, error)) {
        return false;
    }
    LevelBuilder builder;
    // The order matters: base textures go first and lightmap pages follow. With 3 base textures
    // and 2 pages the lightmaps stand at 3 and 4, counting from 0, and BuildObjects is given that
    // 3 as the number of base textures.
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
    const std::array<float, 6> bounds = SceneBounds(scene);
    const auto lights = PlaceLevelLights(scene.lights, bounds, notes, options.unitsPerMetre);
    for (const std::string& note : notes) Tell(options.warning, note);
    for (const std::string& note :
         NotesOnLightsReachingNoFace(combined.positions, combined.indices, lights)) {
        Tell(options.warning, note);
    }
    const fs::path lightFile = folder / (summary.levelName + ".lit");
    // A source without lights is lit by daylight: PlaceLevelLights's sun, the sky and its ambient.
    const bool daylight = scene.lights.empty();
    if (!WriteLevelLightFile(lightFile, lights,
                             daylight ? kDaylightAmbientBgr : kSourceLightsAmbientBgr)) {
        error = "cannot write " + lightFile.string();
        return false;
    }
    const fs::path viewFile = folder / (summary.levelName + ".view");
    // The light notes have been told by now; without this they would be told again with those of
    // the start view.
    notes.clear();
    if (!WriteLevelStartView(viewFile, bounds, scene.starts, notes)) {
        error = "cannot write " + viewFile.string();
        return false;
    }
    for (const std::string& note : notes) Tell(options.warning, note);
    const fs::path bakeFile = folder / (summary.levelName + ".bake");
    if (!WriteImportedBakeSettings(bakeFile, daylight)) {
        error = "cannot write " + bakeFile.string();
        return false;
    }
    const fs::path unitsFile = folder / (summary.levelName + ".units");
    if (!WriteLevelUnitsFile(unitsFile.string(), options.unitsPerMetre)) {
        error = "cannot write " + unitsFile.string();
        return false;
    }
    // Set only once every file is written, so these three stay 0 when writing fails.
    summary.objects = objects.size();
    summary.textures = base.names.size();
    summary.lights = lights.size();
    return true;
}

// What the reading process may send back: far more than the placed triangles and vertices of
// the largest import take, and room for the source's embedded pictures.
uint64_t ResultLimitBytes(const fs::path& source) {
    // The error_code overload doesn't throw: a source whose size can't be found counts as 0 bytes
    // and gets the plain 1 GiB.
    std::error_code unknown;
    const uintmax_t size = fs::file_size(source, unknown);
    // A 100 MiB source may send back 1024 + 16 * 100 = 2624 MiB.
    return (1ull << 30) + 16 * static_cast<uint64_t>(unknown ? 0 : size);
}

// Reads with the same function in either process and adds the path to the reason. Refused means
// the reader turned the file down or no process could be started; Stopped means the reading itself
// broke off, which gets a different message.
bool ReadSource(const ImportOptions& options, SourceScene& scene, std::string& error) {
    const std::string path = options.source.string();
    const OutsidePaths outside = options.outsidePaths;
    const auto read = [&path, outside](SourceScene& into, std::string& reason) {
        return ReadSourceScene(path, into, reason, outside);
    };
    // Reading in this process yields only Read or Refused, since a crash there ends the importer
    // as well.
    const IsolatedRead outcome =
        options.readInChildProcess
            ? ReadInChildProcess(read, options.reader, ResultLimitBytes(options.source), scene,
                                 error)
            : (read(scene, error) ? IsolatedRead::Read : IsolatedRead::Refused);
    if (outcome == IsolatedRead::Refused) error = "cannot read " + path + ": " + error;
    if (outcome == IsolatedRead::Stopped) {
        error = "the importer stopped on this file: " + error + " while reading " + path;
    }
    return outcome == IsolatedRead::Read;
}

// Runs the stages in their fixed order. Each one relies on the results of those before it, and a
// false return at any point leaves the output uncommitted, with the reason in `error`.
bool Import(const ImportOptions& options, ImportSummary& summary, std::string& error) {
    // The range is tested as a negated whole so that NaN, which fails every comparison, is refused
    // too.
    if (!(options.unitsPerMetre >= kFewestUnitsPerMetre &&
          options.unitsPerMetre <= kMostUnitsPerMetre)) {
        char limits[96];
        snprintf(limits, sizeof limits, "the units per metre must be from %.3f to %.0f",
                 kFewestUnitsPerMetre, kMostUnitsPerMetre);
        error = limits;
        return false;
    }
    // Made before the source is read, so an output folder that can't be used is reported before
    // the long work starts.
    StagingFolder staging;
    if (!staging.Create(options.outDir, error)) return false;

    Tell(options.progress, "reading " + options.source.string());
    SourceScene scene;
    const bool quake3 = IsQuake3Source(options.source);
    if (!quake3 && !options.map.empty()) {
        error = "--map chooses a map of a Quake 3 package (.pk3)";
        return false;
    }
    if (quake3) {
        // Our own reader, fuzzed with the rest of our code, reads in this process.
        if (!ReadQuake3Scene(options.source, options.map, options.outsidePaths, scene, error)) {
            error = "cannot read " + options.source.string() + ": " + error;
            return false;
        }
    } else if (!ReadSource(options, scene, error)) {
        return false;
    }
    for (const std::string& warning : scene.warnings) Tell(options.warning, warning);
    // Scaling comes before the filter, so triangles are judged by the positions the level will
    // really have.
    summary.unitsPerSourceUnit = LevelUnitsPerSourceUnit(scene, options.unitsPerMetre);
    ScaleSourceScene(scene, summary.unitsPerSourceUnit);
    WarnDropped(DropUnusableTriangles(scene), options);
    // Tested after the drop, because dropping triangles can leave nothing to import.
    if (scene.meshes.empty()) {
        error = "no triangles in " + options.source.string();
        return false;
    }

    // The scene must not change from here on: the layout is made from the combined mesh or the
    // scene, and WriteLevel hands both of these to BuildObjects together with it.
    const CombinedMesh combined = CombineMeshes(scene);
    summary.triangles = combined.indices.size() / 3;
    unwrap::UnwrapResult unwrapped;
    // The page size follows the layout: a kept one brings the source's size, a new one uses the
    // size asked for. WriteLevel makes the lightmap files from it.
    if (options.keepLightmapUVs) {
        if (!KeepLightmapLayout(scene, options, unwrapped, error)) return false;
        summary.lightmapSize = scene.lightmapPageSize;
    } else {
        Tell(options.progress, "unwrapping " + std::to_string(summary.triangles) + " triangles");
        if (!Unwrap(combined, options, unwrapped, error)) return false;
        summary.lightmapSize = options.unwrap.pageSize;
    }
    summary.charts = unwrapped.chartCount;
    summary.lightmapPages = unwrapped.pageCount;
    // Turns density into size: 4 texels per unit make a texel 0.25 units wide. A density of 0
    // gives 0 instead of a division by zero.
    summary.texelSize =
        unwrapped.report.texelsPerUnit > 0 ? 1 / unwrapped.report.texelsPerUnit : 0;
    summary.layout = unwrapped.report;
    // The advice below concerns density and page count, which the user can't choose when the
    // source's layout is kept.
    if (!options.keepLightmapUVs) {
        if (const auto note = CoarseLayoutNote(combined.positions, combined.indices, unwrapped)) {
            Tell(options.warning, *note);
        }
    }
    if (!options.keepLightmapUVs && options.unwrap.mode == unwrap::PackMode::FittedPages &&
        !unwrapped.report.fitsRequestedPages) {
        Tell(options.warning, "the level does not fit " + std::to_string(options.unwrap.pages) +
                                  " lightmap pages even at the lowest density; it uses " +
                                  std::to_string(unwrapped.pageCount));
    }

    Tell(options.progress, "writing " + options.outDir.string());
    if (!WriteLevel(scene, combined, unwrapped, options, staging.path(), summary, error)) {
        return false;
    }
    // The level file's path is rebuilt just as WriteLevel built it and still points into the
    // staging folder, so a failed bake never reaches the output folder.
    if (options.bakeLightmaps) {
        Tell(options.progress,
             "baking " + std::to_string(summary.lightmapPages) + " lightmap pages");
        const fs::path levelFile = staging.path() / (summary.levelName + ".kq");
        if (!options.bakeLightmaps(levelFile, error)) return false;
    }
    Tell(options.progress, "flushing the level to disk");
    // Commit must stay last: it is the only way to success, and nothing may be written to the
    // level after it.
    return staging.Commit(error);
}

}  // namespace

// Only the last extension is cut off: hall.v2.glb goes to PlainName as hall.v2.
std::string DefaultLevelName(const fs::path& source) {
    return PlainName(source.stem().string(), kMaxLevelFileStem, "level");
}

bool ImportScene(const ImportOptions& options, ImportSummary& summary, std::string& error) {
    const auto start = std::chrono::steady_clock::now();
    // Clears figures left from an earlier import, as some fields are set only by later stages.
    summary = ImportSummary{};
    // A package's map is named after the map, not the package.
    const fs::path named = options.map.empty() ? options.source : fs::path(options.map);
    summary.levelName = options.name.empty()
                            ? DefaultLevelName(named)
                            : PlainName(options.name, kMaxLevelFileStem, "level");
    bool imported = false;
    // Standard containers throw length_error when asked for more than they can ever hold, so it is
    // reported like a failed allocation.
    try {
        imported = Import(options, summary, error);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    } catch (const std::length_error&) {
        error = "out of memory";
    }
    // Measured after the catch blocks, so a failed import reports its time as well.
    summary.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return imported;
}

}  // namespace interchange
