/*
 * Turns the command line into BakeOptions with CLI11. ParseBakeOptions declares the options,
 * AddQualityOptions adds the group generated from the quality and preset tables, and only then
 * does parsing run the stored callbacks. Those callbacks write through references, so the
 * BakeOptions must outlive the parse. Values whose form differs from the field they end in, such
 * as the camera numbers, the build words and the negative flags, are gathered in locals and
 * converted once parsing has succeeded.
 */
#include "bake_options.h"

#include <CLI/CLI.hpp>

#include "lightmap/lightmap_build.h"

namespace {

// The options beyond direct light, one for each of BakeQualityOptions(), read as the level's
// bake settings file reads them. They change the static lightmaps only: the dynamic
// lightmaps, which the editor rebuilds whenever a light moves, stay direct. Two-sided shadows
// alone changes every lightmap.
void AddQualityOptions(CLI::App& app, BakeOptions& options) {
    const char* group =
        "Static lightmaps beyond direct light (the dynamic lightmaps stay direct) and two-sided "
        "shadows (every lightmap); each option "
        "not given is read from the level's NAME.bake beside it, when there is one";
    for (size_t i = 0; i < kBakeQualityOptionCount; ++i) {
        const BakeQualityOption& option = BakeQualityOptions()[i];
        // The index is captured by value because the callback runs during the parse, long after
        // this loop has ended. It marks the same slot of qualityGiven that ChooseBakeQuality later
        // tests. The result of ReadOptionText can be ignored, since CLI11 runs the check below
        // before the callback.
        const auto take = [&options, &option, i](const std::string& text) {
            ReadOptionText(text, option, options.settings.quality);
            options.qualityGiven[i] = true;
        };
        // Parses into a scratch BakeQuality, so refused text never reaches the options. An empty
        // string tells CLI11 that the value is accepted; other text is the error message.
        const auto check = [&option](const std::string& text) {
            BakeQuality read;
            if (ReadOptionText(text, option, read)) return std::string();
            return "must be " + OptionLimitsText(option);
        };
        // The type name is for the help text only: an option marked whole shows UINT even if it
        // were also marked colour.
        app.add_option_function<std::string>(option.flag, take, OptionHelpText(option))
            ->check(CLI::Validator(check, ""))
            ->type_name(option.whole ? "UINT" : option.colour ? "R,G,B" : "FLOAT")
            ->group(group);
    }
    std::string names;
    for (const BakeQualityPreset& preset : BakeQualityPresets()) {
        names += std::string(names.empty() ? "" : ", ") + preset.name;
    }
    std::string setBy;
    // Lists the flags a preset sets from the table itself, so the help text follows any change to
    // setByPreset.
    for (const BakeQualityOption& option : BakeQualityOptions()) {
        if (option.setByPreset) setBy += std::string(setBy.empty() ? "" : ", ") + option.flag;
    }
    app.add_option_function<std::string>(
           "--quality",
           [&options](const std::string& name) { options.preset = FindBakeQualityPreset(name); },
           "A preset for " + setBy + " together (default " + DefaultBakeQualityPreset().name +
               "); each of them given as well overrides it, and it overrides the level's "
               "NAME.bake:\n" +
               BakeQualityPresetsText())
        ->check(CLI::Validator(
            [names](const std::string& name) {
                if (FindBakeQualityPreset(name)) return std::string();
                return "must be one of " + names;
            },
            ""))
        ->type_name("NAME")
        ->group(group);
    app.add_flag("--no-settings", options.noSettings,
                 "Do not read the level's NAME.bake: each option above not given takes its default")
        ->group(group);
}

}  // namespace

int ParseBakeOptions(int argc, char** argv, BakeOptions& options) {
    CLI::App app{
        "Loads a level as the editor does, builds its lightmaps and writes them over the "
        "level's lightmap files. log.txt is written in the working folder.",
        "lumaren-bake"};
    std::vector<std::string> builds;
    // The option's pointer is kept so that --data and --level can exclude it: a level is named
    // either by its file or by folder and name, not both.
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
    // Filled only when --camera is given, so an empty vector after the parse means that no camera
    // was asked for.
    std::vector<float> camera;
    app.add_option("--camera", camera,
                   "Where the preview looks from: X,Y,Z,YAW,PITCH (degrees; default: where "
                   "the editor starts, the level's start view NAME.view or 0,0,0,0,0)")
        ->delimiter(',')
        ->expected(5)
        // One word after the flag holds the five numbers, so a level named after it is not
        // taken for a sixth.
        ->allow_extra_args(false);
    bool shadowsOff = false;
    app.add_flag("--shadows-off", shadowsOff, "Cast no shadow rays");
    app.add_option("--threads", options.settings.threads,
                   "Threads to bake on (default: every core); the results are the same for any "
                   "number")
        ->check(CLI::Range(1u, 1024u));
    // Excludes --threads because this bake runs on one thread, where a thread count would
    // contradict it.
    app.add_flag("--reference", options.settings.reference,
                 "Bake with the plain step-by-step searches on one thread: slow, the same "
                 "results; for comparisons and bug reports")
        ->excludes("--threads");
    AddQualityOptions(app, options);
    bool noBlur = false, noFill = false;
    app.add_flag("--no-dlm-blur", noBlur, "Do not blur dynamic lightmaps");
    app.add_flag("--no-dlm-fill", noFill, "Do not fill uncovered texels of dynamic lightmaps");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // CLI11 throws for a help request as well as for a wrong command line. exit prints the
        // matching text and returns 0 for help, non-zero for an error.
        return app.exit(error);
    }
    // The parse has made sure of five numbers, so the fixed indexes are in range. For example,
    // 1,2,3,90,10 gives position 1, 2, 3, yaw 90 and pitch 10.
    if (!camera.empty()) {
        PreviewCamera& view = options.previewCamera.emplace();
        for (int i = 0; i < 3; ++i) view.position[i] = camera[i];
        view.yawDegrees = camera[3];
        view.pitchDegrees = camera[4];
    }
    // The flags switch things off while the settings say what is on, so each is inverted; without
    // flags all three are true.
    options.settings.shadows = !shadowsOff;
    options.settings.dlmBlur = !noBlur;
    options.settings.dlmFill = !noFill;
    // Each word becomes one build, in the order given: "dynamic" then "static" makes two entries
    // run in that order, while "all" makes one entry with both flags set. The membership check has
    // refused other words, so the last branch can only be "all".
    for (const std::string& build : builds) {
        options.builds.push_back(build == "static"    ? kBuildStatic
                                 : build == "dynamic" ? kBuildDynamic
                                                      : kBuildStatic | kBuildDynamic);
    }
    if (options.builds.empty()) options.builds.push_back(kBuildStatic | kBuildDynamic);
    // CLI11's own exit codes are not negative, so -1 cannot be mistaken for one.
    return -1;
}
