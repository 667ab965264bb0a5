/*
 * Turns the command line into GltfExportOptions, hands them to ExportLevelGltf once and reports
 * what came back. CLI11 writes the preview options straight into the struct, while the two paths
 * and the light choice pass through local strings that are copied over once parsing has succeeded.
 * Errors and warnings go to standard error, the closing line of counts to standard output.
 */
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "interchange/gltf_export.h"

int main(int argc, char** argv) {
    CLI::App app{
        "Writes a baked level as a glTF 2.0 scene: every lit object with its base texture on "
        "the first texture coordinates and its lightmap on the second (as occlusion and "
        "MOZ_lightmap), and its lights as KHR_lights_punctual point, spot and directional lights "
        "(by default only the dynamic ones, which the lightmaps lack). A level imported by "
        "lumaren-import is written in metres, from its units per metre in NAME.units beside "
        "it; any other level in its own units. OUT.glb holds everything; "
        "OUT.gltf gets its .bin and PNG files beside it. The level's files are only read.",
        "lumaren-export"};
    interchange::GltfExportOptions options;
    std::string level, output;
    app.add_option("LEVEL", level, "The level file FOLDER/NAME.kq, as last baked")->required();
    app.add_option("OUT", output, "The scene to write: a .glb or .gltf file")->required();
    app.add_flag("--baked-preview", options.bakedPreview,
                 "Unlit materials whose pictures hold base x light x 2 on the lightmap "
                 "coordinates, for viewers that know no lightmaps");
    app.add_option("--preview-scale", options.previewScale,
                   "Preview texels per lightmap texel along each side")
        ->capture_default_str()
        ->check(CLI::Range(1, interchange::kMaxPreviewScale));
    // The default must be set before the option is declared: capture_default_str copies the
    // variable's value at that moment into the help text.
    std::string lights = "dynamic";
    app.add_option("--lights", lights,
                   "Which lights to write: dynamic (the lightmaps hold the static ones already, "
                   "so a viewer applying them too would light twice), all (for a viewer that "
                   "shows no lightmaps) or none")
        ->capture_default_str()
        ->check(CLI::IsMember({"dynamic", "all", "none"}));
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 throws for --help as well. exit prints the fitting text and returns 0 for help,
        // non-zero for a wrong command line.
        return app.exit(error);
    }
    options.levelFile = level;
    options.output = output;
    // IsMember has let only three words through, so the last branch stands for "dynamic". A
    // further word needs an entry in that list and a branch here, or it would export as Dynamic.
    options.lights = lights == "all"    ? interchange::GltfLightChoice::All
                     : lights == "none" ? interchange::GltfLightChoice::None
                                        : interchange::GltfLightChoice::Dynamic;
    interchange::GltfExportSummary summary;
    std::string error;
    if (!interchange::ExportLevelGltf(options, summary, error)) {
        fprintf(stderr, "lumaren-export: %s\n", error.c_str());
        return 1;
    }
    // Warnings come with a scene that was written, so they leave the exit code at 0.
    for (const std::string& warning : summary.warnings) {
        fprintf(stderr, "lumaren-export: %s\n", warning.c_str());
    }
    printf("%s: %zu objects, %zu triangles, %zu vertices, %zu images, %zu lights, %zu files\n",
           output.c_str(), summary.objects, summary.triangles, summary.vertices, summary.images,
           summary.lights, summary.files.size());
    return 0;
}
