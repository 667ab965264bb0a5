/*
 * Exports a level file to .glb or .gltf. ExportLevelGltf checks the options, reads the level and
 * converts it to metres, has MakePictures encode the PNGs, builds the model from level and
 * pictures, and writes the files. The first step that fails ends the export with false. The counts
 * in the summary are filled only after the files are written, while the warnings are there as soon
 * as the level is read.
 */
#include "interchange/gltf_export.h"

#include <set>

#include "interchange/gltf_baked_preview.h"
#include "interchange/gltf_level_source.h"
#include "interchange/gltf_metres.h"
#include "interchange/gltf_model.h"
#include "interchange/gltf_output.h"

namespace interchange {

namespace {

namespace fs = std::filesystem;

// The level textures the file shows: every base texture and lightmap, or for a preview one
// picture per lightmap page.
std::set<uint32_t> PictureTextures(const ExportLevel& level, bool bakedPreview) {
    // The set drops duplicates, so a texture shared by many objects is encoded once. Its ascending
    // order also gives the same level the same picture order on each run.
    std::set<uint32_t> textures;
    for (const ExportObject& object : level.objects) {
        // A preview already contains the base colour, so base textures are left out.
        if (!bakedPreview) textures.insert(object.baseTexture);
        textures.insert(object.lightmap);
    }
    return textures;
}

// Encodes each needed texture as a PNG held in memory; nothing is written to disk here. On failure
// the pictures made so far stay in the list.
bool MakePictures(const ExportLevel& level, const GltfExportOptions& options,
                  std::vector<GltfPicture>& pictures, std::string& error) {
    const bool separate = options.output.extension() == ".gltf";
    const std::string stem = CompanionStem(options.output);
    for (uint32_t texture : PictureTextures(level, options.bakedPreview)) {
        GltfPicture picture;
        picture.texture = texture;
        // The level's own pictures are encoded where they lie; only a preview is made anew.
        const bool encoded =
            options.bakedPreview
                ? EncodePng(RenderBakedPreview(level, texture,
                                               static_cast<uint32_t>(options.previewScale)),
                            picture.png)
                : EncodePng(level.textures[texture].image, picture.png);
        if (!encoded) {
            error = "cannot encode texture '" + level.textures[texture].name + "' as PNG";
            return false;
        }
        // The number is the picture's place in the list, not its texture index: textures 3 and 7
        // get names ending in _0.png and _1.png. For .glb the uri stays empty.
        if (separate) picture.uri = stem + "_" + std::to_string(pictures.size()) + ".png";
        pictures.push_back(std::move(picture));
    }
    return true;
}

}  // namespace

bool ExportLevelGltf(const GltfExportOptions& options, GltfExportSummary& summary,
                     std::string& error) {
    // The totals below are added up with +=, so a reused summary has to start from zero.
    summary = GltfExportSummary{};
    const fs::path extension = options.output.extension();
    // The comparison is case-sensitive, so .GLB is refused. MakePictures relies on this check when
    // it treats everything but .gltf as a single file.
    if (extension != ".glb" && extension != ".gltf") {
        error = "the output must end in .glb or .gltf: " + options.output.string();
        return false;
    }
    // Checked even when no preview is asked for. It also keeps a negative scale from reaching the
    // unsigned cast in MakePictures.
    if (options.previewScale < 1 || options.previewScale > kMaxPreviewScale) {
        error = "the preview scale must be 1 to " + std::to_string(kMaxPreviewScale);
        return false;
    }
    ExportLevel level;
    // The conversion to metres runs only if the level was read, and before anything uses its
    // positions.
    if (!ReadExportLevel(options.levelFile, options.lights, level, error) ||
        !LevelInMetres(options.levelFile, level, error)) {
        return false;
    }
    // Taken over before the checks below, so a caller still sees the warnings when a later step
    // fails.
    summary.warnings = level.warnings;
    if (level.objects.empty()) {
        error = "the level " + options.levelFile.string() + " has no lit objects to export";
        return false;
    }
    std::vector<GltfPicture> pictures;
    if (!MakePictures(level, options, pictures, error)) return false;
    // Only .gltf names a separate binary file; an empty name goes with .glb.
    const std::string binUri =
        extension == ".gltf" ? CompanionStem(options.output) + ".bin" : std::string();
    const tinygltf::Model model = BuildGltfModel(level, pictures, options.bakedPreview, binUri);
    if (!WriteGltfFiles(model, pictures, options.output, summary.files, error)) return false;
    summary.objects = level.objects.size();
    for (const ExportObject& object : level.objects) {
        // Three indices make a triangle and three floats a position. Vertices are counted per
        // object, so equal ones in two objects count twice.
        summary.triangles += object.indices.size() / 3;
        summary.vertices += object.positions.size() / 3;
    }
    summary.images = pictures.size();
    summary.lights = model.lights.size();
    return true;
}

// A short form with default values for all other options. The summary is dropped, so its warnings
// don't reach the caller.
bool ExportLevelGltfFile(const std::string& levelFile, const std::string& output,
                         std::string& error) {
    GltfExportOptions options;
    options.levelFile = levelFile;
    options.output = output;
    GltfExportSummary summary;
    return ExportLevelGltf(options, summary, error);
}

}  // namespace interchange
