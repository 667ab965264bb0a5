// lumaren-mkdemo: writes the demo level and everything the editor loads with it.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "mkdemo/demo_generator.h"

namespace {

// Adding up isDynamic counts the dynamic lights only as long as the field holds 0 or 1.
void PrintSummary(const std::string& outDir, const mkdemo::DemoPlan& plan) {
    size_t faces = 0;
    for (const mkdemo::DemoObject& object : plan.level.objects) faces += object.faces.size();
    uint32_t dynamicLights = 0;
    for (const mkdemo::DemoLight& light : plan.level.lights) dynamicLights += light.isDynamic;
    printf(
        "Wrote %s: %zu objects, %zu faces, %zu textures, %u lightmaps of %u x %u, %zu lights "
        "(%u dynamic), %zu rooms\n",
        outDir.c_str(), plan.level.objects.size(), faces, plan.textureNames.size(),
        plan.atlas.lightmapCount, plan.atlas.size, plan.atlas.size, plan.level.lights.size(),
        dynamicLights, plan.level.rooms.size());
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "Writes the Lumaren demo: start.bm and loading.bm in OUTDIR, and the level demo "
        "with its textures, lightmaps, logo and lights in OUTDIR/data."};
    std::string outDir;
    // This must be set before the option is registered, because capture_default_str copies the
    // current value into the help text.
    int scale = 1;
    app.add_option("OUTDIR", outDir, "Working folder to write (created when missing)")->required();
    app.add_option("--scale", scale,
                   "0: a tiny level for tests; 1: the demo; N >= 2: the demo with an N x N wing "
                   "of finely cut rooms for benchmarks")
        ->check(CLI::Range(0, 12))
        ->capture_default_str();
    bool hall = false;
    app.add_flag("--hall", hall,
                 "The open hall with rows of pillars and crates instead of the rooms; its floor "
                 "grows with the scale (0: a small hall for tests)");
    bool imagesOnly = false;
    app.add_flag("--images-only", imagesOnly,
                 "Write only the pictures that come with the program (start.bm, loading.bm, "
                 "klogo.bm) into OUTDIR");
    // On a bad argument or --help this macro prints the message and returns from main with CLI11's
    // exit code, so nothing is written. The bound variables hold the user's values only after it;
    // a scale of 13, for example, fails the range check and ends here.
    CLI11_PARSE(app, argc, argv);

    std::string error;
    // This branch returns before any level is planned, so --scale and --hall are still parsed and
    // checked but have no effect with --images-only.
    if (imagesOnly) {
        if (!mkdemo::WriteProgramImages(outDir, error)) {
            fprintf(stderr, "lumaren-mkdemo: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    mkdemo::DemoPlan plan;
    const mkdemo::DemoLayout layout = hall ? mkdemo::DemoLayout::Hall : mkdemo::DemoLayout::Rooms;
    // The plan and the error text are both passed in to be filled. The plan is read only after
    // success, for the summary; on failure the error goes to stderr and the exit code is 1.
    if (!mkdemo::WriteDemo(outDir, scale, layout, plan, error)) {
        fprintf(stderr, "lumaren-mkdemo: %s\n", error.c_str());
        return 1;
    }
    PrintSummary(outDir, plan);
    return 0;
}
