#include "bake_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

#include "lightmap/lightmap_build.h"
#include "lightmap/texel_samples.h"

namespace {

// The options beyond direct light. They change the static lightmaps only: the dynamic
// lightmaps, which the editor rebuilds whenever a light moves, stay direct.
void AddQualityOptions(CLI::App& app, BakeQuality& quality) {
    const char* group = "Static lightmaps beyond direct light (the dynamic lightmaps stay direct)";
    app.add_option("--bounces", quality.bounces,
                   "Times diffuse light is reflected between surfaces, 0 to 8 (default 0)")
        ->check(CLI::Range(0u, 8u))
        ->group(group);
    app.add_option("--bounce-scale", quality.bounceScale,
                   "Factor on each surface's base-texture colour, its reflectance for bounced "
                   "light, 0 to 2 (default 1)")
        ->check(CLI::Range(0.0f, 2.0f))
        ->group(group);
    app.add_option("--shadow-samples", quality.shadowSamples,
                   "Shadow rays per texel point to a light with a radius, for soft shadows, 1 to "
                   "256 (default 1: hard shadows from the light's centre)")
        ->check(CLI::Range(1u, 256u))
        ->group(group);
    app.add_option("--ao", quality.aoDistance,
                   "Ambient occlusion: the ambient light scaled by the share of the hemisphere "
                   "with no face within this distance (world units, above 0 and at most 100000; "
                   "default: flat ambient)")
        ->check(CLI::Range(1e-3f, 1e5f))
        ->group(group);
    app.add_option("--texel-samples", quality.texelSamples,
                   "Points over each texel's footprint that are lit, for smooth shadow edges, 1 "
                   "to " + std::to_string(kMaxTexelSamples) + " (default 1: the texel's centre)")
        ->check(CLI::Range(1u, kMaxTexelSamples))
        ->group(group);
}

}  // namespace

int ParseBakeOptions(int argc, char** argv, BakeOptions& options) {
    CLI::App app{
        "Loads a level as the editor does, builds its lightmaps and writes them over the "
        "level's lightmap files. log.txt is written in the working folder.",
        "lumaren-bake"};
    std::vector<std::string> builds;
    CLI::Option* levelFile = app.add_option(
        "LEVEL", options.levelFile,
        "The level file FOLDER/NAME.kq to bake: FOLDER holds its files and NAME.lit its lights "
        "(default: data/demo.kq)");
    app.add_option("--data", options.dataFolder, "Folder holding the level's files")
        ->capture_default_str()
        ->excludes(levelFile);
    app.add_option("--level", options.levelName, "Level name: <name>.kq and <name>.lit")
        ->capture_default_str()
        ->excludes(levelFile);
    app.add_option("--build", builds,
                   "What to build: static, dynamic or all; repeatable, run in the order given "
                   "(default: all)")
        ->check(CLI::IsMember({"static", "dynamic", "all"}));
    app.add_option("--export-surfaces", options.exportFolder,
                   "After the builds, write every lightmap texture surface (lm<i>.bmp) and "
                   "dynamic lightmap surface (light<j>_slot<s>.bmp) into this folder");
    app.add_option("--preview", options.previewFile,
                   "After the builds, draw one 800 x 600 frame as the editor shows it and save "
                   "it as a PNG (FILE.png) or 24-bit BMP (FILE.bmp) file");
    app.add_option("--export", options.sceneFile,
                   "After the builds, write the baked level as a glTF scene (OUT.glb, or "
                   "OUT.gltf with its files beside it), as lumaren-export does");
    std::vector<float> camera;
    app.add_option("--camera", camera,
                   "Where the preview looks from: X,Y,Z,YAW,PITCH (degrees; default: where "
                   "the editor starts, the level's start view NAME.view or 0,0,0,0,0)")
        ->delimiter(',')
        ->expected(5);
    bool shadowsOff = false;
    app.add_flag("--shadows-off", shadowsOff, "Cast no shadow rays");
    app.add_option("--threads", options.settings.threads,
                   "Threads to bake on (default: every core); the results are the same for any "
                   "number")
        ->check(CLI::Range(1u, 1024u));
    app.add_flag("--reference", options.settings.reference,
                 "Bake with the plain step-by-step searches on one thread: slow, the same "
                 "results; for comparisons and bug reports")
        ->excludes("--threads");
    AddQualityOptions(app, options.settings.quality);
    bool noBlur = false, noFill = false;
    app.add_flag("--no-dlm-blur", noBlur, "Do not blur dynamic lightmaps");
    app.add_flag("--no-dlm-fill", noFill, "Do not fill uncovered texels of dynamic lightmaps");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    if (!options.previewFile.empty() && !PreviewFormatOf(options.previewFile)) {
        fprintf(stderr,
                "lumaren-bake: cannot write the preview %s: its name must end in .png or .bmp\n",
                options.previewFile.c_str());
        return 1;
    }
    if (!camera.empty()) {
        PreviewCamera& view = options.previewCamera.emplace();
        for (int i = 0; i < 3; ++i) view.position[i] = camera[i];
        view.yawDegrees = camera[3];
        view.pitchDegrees = camera[4];
    }
    options.settings.shadows = !shadowsOff;
    options.settings.dlmBlur = !noBlur;
    options.settings.dlmFill = !noFill;
    for (const std::string& build : builds) {
        options.builds.push_back(build == "static"    ? kBuildStatic
                                 : build == "dynamic" ? kBuildDynamic
                                                      : kBuildStatic | kBuildDynamic);
    }
    if (options.builds.empty()) options.builds.push_back(kBuildStatic | kBuildDynamic);
    return -1;
}
