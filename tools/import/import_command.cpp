/*
 * Declares the importer's options with CLI11, parses the command line and fills an ImportCommand.
 * Many options are bound directly to the command's fields, so a field keeps the default it came
 * with when its option is absent. The two paths and two of the flags go through locals, and the
 * packing mode follows from which option was given; these are set only after parsing has
 * succeeded.
 */
#include "import_command.h"

#include <CLI/CLI.hpp>

#include <bit>

#include "level/level_units_file.h"

// After a non-negative return the command may be partly filled, so the caller should leave it
// unused and just exit with that code.
int ParseImportCommand(int argc, char** argv, ImportCommand& command) {
    CLI::App app{
        "Reads a 3D scene (glTF, OBJ with MTL, FBX, Collada and the other formats assimp "
        "reads, or a Quake 3 map: MAP.bsp or a package PACKAGE.pk3) and writes a level "
        "folder: NAME.kq, its textures and lightmaps as BMP files, NAME.lit with the scene's "
        "lights, NAME.view, the editor's start view of the whole level, and NAME.units, its "
        "units per metre. The lightmaps are baked as 'lumaren-bake NAME.kq' in the folder "
        "bakes them (direct light, unless the level's NAME.bake asks for more), so the level "
        "opens lit. OUTDIR must not exist or be empty (its missing parent folders are made); "
        "nothing is left there when the import, its bake too, fails or is interrupted.",
        "lumaren-import"};
    std::string source, outDir;
    app.add_option("SOURCE", source, "The scene file")->required();
    app.add_option("OUTDIR", outDir, "The level folder to make")->required();
    // A reference, not a copy: the options bound to it below write into the command itself, which
    // outlives the parser.
    unwrap::UnwrapOptions& unwrap = command.options.unwrap;
    app.add_option("--hard-angle", unwrap.hardAngleDegrees,
                   "Degrees two neighbouring faces may bend before they lie in separate "
                   "lightmap charts")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 180.0));
    app.add_option("--lightmap-size", unwrap.pageSize,
                   "Texels per side of each lightmap: a power of two from 64 to 4096")
        ->capture_default_str()
        ->check(CLI::Range(64, 4096))
        ->check(CLI::Validator(
            [](std::string& text) {
                // Validators run in the order they were added, so the range check has already
                // turned away text that is no number, on which stoul would throw. An empty result
                // means accepted: 1024 has one bit set and passes, while 96 = 64 + 32 has two and
                // is refused.
                const unsigned value = static_cast<unsigned>(std::stoul(text));
                return std::has_single_bit(value) ? std::string() : "not a power of two";
            },
            "POWER OF TWO"));
    app.add_option("--padding", unwrap.padding, "Empty texels kept between lightmap charts")
        ->capture_default_str()
        ->check(CLI::Range(0, 64));
    // The option's pointer is kept because the exclusions and the packing mode below depend on
    // whether it was given, not on its value.
    auto* texelSize = app.add_option("--texel-size", unwrap.texelSize,
                                     "World units per lightmap texel; as many lightmaps as "
                                     "needed")
                          ->check(CLI::PositiveNumber);
    auto* pages = app.add_option("--pages", unwrap.pages,
                                 "Fit the level into this many lightmaps at the highest "
                                 "density (default: 1)")
                      ->check(CLI::Range(1, 1024));
    // An exclusion in CLI11 works both ways and looks only at options present on the command line,
    // so the default number of pages does not clash with --texel-size.
    texelSize->excludes(pages);
    // The figures in this text belong to a default of 32 units: 1.75 m x 32 = 56, and a map unit
    // of 1/32 m becomes one level unit. A changed default needs a changed text.
    app.add_option("--units-per-metre", command.options.unitsPerMetre,
                   "Level units a metre of the source becomes. glTF is in metres, FBX and "
                   "Collada files name their unit, the other formats (OBJ, STL, PLY, ...) are "
                   "taken as metres, and a Quake 3 map's unit as 1/32 m, so a map stays as it "
                   "is by default. The default suits the editor's camera: a 1.75 m person "
                   "stands 56 units tall. Kept beside the level as NAME.units, from which the "
                   "glTF export gives the level back in metres")
        ->capture_default_str()
        ->check(CLI::Range(kFewestUnitsPerMetre, kMostUnitsPerMetre));
    app.add_option("--map", command.options.map,
                   "The map of a Quake 3 package (.pk3) to import, maps/MAP.bsp (default: its "
                   "only map)");
    // Every option that steers the unwrapping is excluded here. The ones named by string are
    // looked up at once, and CLI11 throws when the name is unknown, so this flag has to be
    // declared after them.
    app.add_flag("--keep-lightmap-uvs", command.options.keepLightmapUVs,
                 "Keep a Quake 3 map's own lightmap layout (its 128 x 128 pages) instead of "
                 "unwrapping")
        ->excludes(texelSize)
        ->excludes(pages)
        ->excludes("--lightmap-size")
        ->excludes("--padding")
        ->excludes("--hard-angle");
    bool allowOutsidePaths = false;
    app.add_flag("--allow-outside-paths", allowOutsidePaths,
                 "Read the files the source names (buffers, material libraries, textures; a "
                 "Quake 3 map's game folder above maps/) also outside the source's folder; by "
                 "default such a file is refused");
    bool noBake = false;
    app.add_flag("--no-bake", noBake,
                 "Leave the lightmaps black: the level opens unlit until it is built, in the "
                 "editor or with lumaren-bake");
    app.add_flag("--report", command.printReport,
                 "Print the lightmap layout's report: coverage, density, stretch per page");
    app.add_option("--read-time-limit", command.options.reader.timeLimitSeconds,
                   "Seconds the source's reader may take before the import stops; 0: no limit")
        ->capture_default_str()
        ->check(CLI::NonNegativeNumber);
    // The upper bound is one day; the caller turns the value into milliseconds, at most
    // 86,400,000.
    app.add_option("--stages-after", command.stagesAfterSeconds,
                   "Seconds a stage runs before it shows on standard error, and then again with "
                   "how far it has got; 0: without waiting")
        ->capture_default_str()
        ->check(CLI::Range(0.0, 86400.0));
    app.add_option("--name", command.options.name,
                   "Level name for NAME.kq and NAME.lit, reduced to letters, digits, '_' and "
                   "'-' (default: the source file's name)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    // The flag is negative and the field positive, so without --no-bake the command bakes.
    command.bake = !noBake;
    command.options.source = source;
    command.options.outDir = outDir;
    command.options.outsidePaths = allowOutsidePaths ? interchange::OutsidePaths::Allowed
                                                     : interchange::OutsidePaths::Refused;
    // count() tells whether --texel-size was on the command line. Without it the level is fitted
    // into pages, whether --pages was given or its default applies.
    unwrap.mode = texelSize->count() ? unwrap::PackMode::FixedDensity
                                     : unwrap::PackMode::FittedPages;
    // Negative, so that it cannot be mistaken for an exit code; 0 already means that help was
    // shown.
    return -1;
}
