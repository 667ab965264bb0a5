#include "import_command.h"

#include <CLI/CLI.hpp>

#include <bit>

int ParseImportCommand(int argc, char** argv, ImportCommand& command) {
    CLI::App app{
        "Reads a 3D scene (glTF, OBJ with MTL, FBX, Collada and the other formats assimp "
        "reads) and writes a level folder: NAME.kq, its textures and black lightmaps as BMP "
        "files, and NAME.lit with the scene's lights. OUTDIR must not exist or be empty; "
        "nothing is left there when the import fails.",
        "lumaren-import"};
    std::string source, outDir;
    app.add_option("SOURCE", source, "The scene file")->required();
    app.add_option("OUTDIR", outDir, "The level folder to make")->required();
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
                const unsigned value = static_cast<unsigned>(std::stoul(text));
                return std::has_single_bit(value) ? std::string() : "not a power of two";
            },
            "POWER OF TWO"));
    app.add_option("--padding", unwrap.padding, "Empty texels kept between lightmap charts")
        ->capture_default_str()
        ->check(CLI::Range(0, 64));
    auto* texelSize = app.add_option("--texel-size", unwrap.texelSize,
                                     "World units per lightmap texel; as many lightmaps as "
                                     "needed")
                          ->check(CLI::PositiveNumber);
    auto* pages = app.add_option("--pages", unwrap.pages,
                                 "Fit the level into this many lightmaps at the highest "
                                 "density (default: 1)")
                      ->check(CLI::Range(1, 1024));
    texelSize->excludes(pages);
    bool allowOutsidePaths = false;
    app.add_flag("--allow-outside-paths", allowOutsidePaths,
                 "Read the files the source names (buffers, material libraries, textures) "
                 "also outside the source's folder; by default such a file is refused");
    app.add_flag("--report", command.printReport,
                 "Print the lightmap layout's report: coverage, density, stretch per page");
    app.add_option("--name", command.options.name,
                   "Level name for NAME.kq and NAME.lit, reduced to letters, digits, '_' and "
                   "'-' (default: the source file's name)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    }
    command.options.source = source;
    command.options.outDir = outDir;
    command.options.outsidePaths = allowOutsidePaths ? interchange::OutsidePaths::Allowed
                                                     : interchange::OutsidePaths::Refused;
    unwrap.mode = texelSize->count() ? unwrap::PackMode::FixedDensity
                                     : unwrap::PackMode::FittedPages;
    return -1;
}
