// lumaren-bake with the level's bake settings file, and its outputs checked before anything is
// written.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "bake_run.h"
#include "lightmap/bake_quality_options.h"
#include "support/test_dir.h"
#include "world/bake_quality_text.h"

namespace {

namespace fs = std::filesystem;

// The two lightmaps WriteShadowLevel makes, in the order in which Lightmaps joins their bytes.
constexpr const char* kLightmaps[] = {"floor_lm.bmp", "blocker_lm.bmp"};

// Every file below the folder with its bytes.
std::map<std::string, std::string> FilesBelow(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // A folder is entered as "/", so that a folder that appears or vanishes changes the map,
        // and an empty file is not taken for one.
        files[entry.path().string()] = entry.is_regular_file() ? ReadFileBytes(entry.path()) : "/";
    }
    return files;
}

// Each bake of a test gets a folder of its own, so the lightmaps of earlier bakes are still there
// when the results are compared.
class BakeSettingsTest : public ::testing::Test {
protected:
    // The level in `folder`/data, with its bake settings file when `settings` is given; the
    // bake runs in `folder`.
    BakeRun BakeLevel(const char* folder, const char* settings, const std::string& arguments) {
        fs::create_directories(folder);
        WriteShadowLevel((std::string(folder) + "/data").c_str(), "demo");
        // The settings file carries the level's name and lies beside the level file: demo.bake
        // next to demo.kq.
        if (settings) WriteFileBytes(fs::path(folder) / "data/demo.bake", settings);
        // The level path is relative to `folder`, because Bake changes into it before it starts
        // the program.
        return Bake(folder, "data/demo.kq " + arguments);
    }
    // Both pictures as one string, so that a single comparison covers the whole level. Call it
    // after the folder's bake; before that it gives the generated pictures.
    std::string Lightmaps(const char* folder) {
        std::string bytes;
        for (const char* name : kLightmaps)
            bytes += ReadFileBytes(fs::path(folder) / "data" / name);
        return bytes;
    }
    ScopedTestDir dir_;
};

// Each pair bakes the same level twice, once with the values in the file and once as flags. The
// flag runs keep the file in place but pass --no-settings, so their values can come only from the
// command line.
TEST_F(BakeSettingsTest, TheLevelsFileBakesAsTheSameOptionsGivenOnTheCommandLine) {
    const BakeRun fromFile = BakeLevel("file", "bounces=1\n", "");
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err;
    const BakeRun byFlag = BakeLevel("flag", "bounces=1\n", "--bounces 1 --no-settings");
    ASSERT_EQ(byFlag.exitCode, 0) << byFlag.err;
    EXPECT_EQ(Lightmaps("file"), Lightmaps("flag"));
    // Bounced light changes nothing on this level; texel samples do.
    const BakeRun direct = BakeLevel("direct", nullptr, "");
    ASSERT_EQ(direct.exitCode, 0) << direct.err;
    // The second pair adds texel samples, a setting that shows in the pictures. Equal results then
    // mean that both routes carry the value, and the difference from "direct" means that it had an
    // effect.
    ASSERT_EQ(BakeLevel("file2", "bounces=1\ntexel_samples=4\n", "").exitCode, 0);
    ASSERT_EQ(BakeLevel("flag2", "bounces=1\ntexel_samples=4\n",
                        "--bounces 1 --texel-samples 4 --no-settings")
                  .exitCode,
              0);
    EXPECT_EQ(Lightmaps("file2"), Lightmaps("flag2"));
    EXPECT_NE(Lightmaps("file2"), Lightmaps("direct")) << "the file reached the bake";

    // The lines of the options nobody set. They follow the bounces line in both logs, so one text
    // serves both searches.
    const char* defaults =
        "bounce_scale=1 by default\nshadow_samples=1 by default\nao_distance=0 by default\n"
        "texel_samples=1 by default\n";
    // One joined search text checks the order as well: the report follows directly on the light
    // loading and stands directly before the line that starts the bake.
    EXPECT_NE(fromFile.log.find("Out of lightsinit\nQuality options:\nbounces=1 from demo.bake\n" +
                                std::string(defaults) + "Quality bake: bounces 1"),
              std::string::npos)
        << fromFile.log;
    // With --no-settings the heading names the file that was passed over, and the source of the
    // value changes from the file to the flag.
    EXPECT_NE(byFlag.log.find("Quality options (demo.bake not read: --no-settings):\n"
                              "bounces=1 from --bounces\n" +
                              std::string(defaults)),
              std::string::npos)
        << byFlag.log;
    EXPECT_EQ(direct.log.find("Quality options"), std::string::npos) << "no file, no flag";
    EXPECT_EQ(ReadFileBytes("file/data/demo.bake"), "bounces=1\n") << "the bake only reads it";
}

// Three bakes share one settings file: "mixed" overrides two of its three values, "flags" spells
// out the expected result without the file, and "file" takes everything from it.
TEST_F(BakeSettingsTest, AFlagOverridesTheFilesValueAndTheRestComeFromTheFile) {
    const char* settings = "bounces=2\nao_distance=8\ntexel_samples=4\n";
    // --ao 0 is also the option's default. It has to count as given all the same, or the file's
    // distance of 8 would come through.
    const BakeRun mixed = BakeLevel("mixed", settings, "--bounces 1 --ao 0");
    ASSERT_EQ(mixed.exitCode, 0) << mixed.err;
    const BakeRun flags =
        BakeLevel("flags", settings, "--bounces 1 --texel-samples 4 --no-settings");
    ASSERT_EQ(flags.exitCode, 0) << flags.err;
    const BakeRun file = BakeLevel("file", settings, "");
    ASSERT_EQ(file.exitCode, 0) << file.err;
    // Both should bake with bounces 1, distance 0 and 4 texel samples: "mixed" takes the samples
    // from the file, "flags" takes the distance from the default.
    EXPECT_EQ(Lightmaps("mixed"), Lightmaps("flags"));
    EXPECT_NE(Lightmaps("mixed"), Lightmaps("file")) << "the file's distance was overridden";
    // The log gives the source line by line, so one report shows all three kinds: flag, default
    // and file.
    EXPECT_NE(mixed.log.find("Quality options:\nbounces=1 from --bounces\nbounce_scale=1 by "
                             "default\nshadow_samples=1 by default\nao_distance=0 from --ao\n"
                             "texel_samples=4 from demo.bake\n"),
              std::string::npos)
        << mixed.log;
}

TEST_F(BakeSettingsTest, TheSkyComesFromTheFileOrItsFlagsAndIsLoggedOnlyWhenSet) {
    const BakeRun file = BakeLevel("file", "sky_zenith=40,60,80\nsky_horizon=10,20,30\n", "");
    ASSERT_EQ(file.exitCode, 0) << file.err;
    // The file of this bake asks for one bounce but is not read. The log below must say "bounces
    // 0", which would fail if --no-settings let the file through.
    const BakeRun flags = BakeLevel("flags", "bounces=1\n",
                                    "--sky-zenith 40,60,80 --sky-horizon 10,20,30 --no-settings");
    ASSERT_EQ(flags.exitCode, 0) << flags.err;
    const BakeRun none = BakeLevel("none", nullptr, "");
    ASSERT_EQ(none.exitCode, 0) << none.err;
    EXPECT_EQ(Lightmaps("file"), Lightmaps("flags"));
    EXPECT_NE(Lightmaps("file"), Lightmaps("none")) << "the sky reached the bake";
    // The sky lines come after the five options that are listed in any case.
    EXPECT_NE(file.log.find("ao_distance=0 by default\ntexel_samples=1 by default\n"
                            "sky_zenith=40,60,80 from demo.bake\n"
                            "sky_horizon=10,20,30 from demo.bake\n"),
              std::string::npos)
        << file.log;
    // The closing line names the sky too, so this checks both the report and the values the bake
    // starts with.
    EXPECT_NE(flags.log.find("sky_zenith=40,60,80 from --sky-zenith\n"
                             "sky_horizon=10,20,30 from --sky-horizon\n"
                             "Quality bake: bounces 0 (scale 1), shadow samples 1, ambient "
                             "occlusion within 0, texel samples 1, sky 40,60,80 to 10,20,30 at "
                             "the horizon\n"),
              std::string::npos)
        << flags.log;
    // Searching for the bare word covers the option lines and the bake line at once.
    EXPECT_EQ(none.log.find("sky"), std::string::npos) << none.log;
    // Two channels where three are needed.
    const BakeRun bad = BakeLevel("bad", nullptr, "--sky-zenith 40,60");
    EXPECT_NE(bad.exitCode, 0);
    // Only the first line of the error output is compared, so text printed after it does not
    // matter to the test.
    EXPECT_EQ(bad.err.substr(0, bad.err.find('\n')),
              "--sky-zenith: must be three numbers R,G,B, each from 0 to 255");
}

TEST_F(BakeSettingsTest, APresetOverridesTheFileAndGivesWayToEachFlagGivenBesideIt) {
    const char* settings = "bounces=1\nao_distance=2\ntexel_samples=4\n";
    // The default preset is the bake without one, byte for byte.
    ASSERT_EQ(BakeLevel("none", "bounces=1\nao_distance=2\n", "").exitCode, 0);
    // The file sets bounces and distance but no texel samples, so nothing of the file is
    // overridden here and only the preset's own values are added to it.
    const BakeRun medium = BakeLevel("medium", "bounces=1\nao_distance=2\n", "--quality medium");
    ASSERT_EQ(medium.exitCode, 0) << medium.err;
    EXPECT_EQ(Lightmaps("medium"), Lightmaps("none"));
    // The preset supplies ray counts, shadow samples and texel samples, while bounces and distance
    // still come from the file. The bake line names no ray counts here, unlike the one for the
    // preview preset below.
    EXPECT_NE(medium.log.find("Quality options:\nbounces=1 from demo.bake\nbounce_scale=1 by "
                              "default\nbounce_rays=98 from --quality medium\nshadow_samples=1 "
                              "from --quality medium\nao_distance=2 from demo.bake\nao_rays=100 "
                              "from --quality medium\ntexel_samples=1 from --quality medium\n"
                              "Quality bake: bounces 1 (scale 1), shadow samples 1, ambient "
                              "occlusion within 2, texel samples 1\n"),
              std::string::npos)
        << medium.log;

    // Three sources meet: bounces 1 and distance 2 come from the file, 49 bounce rays and 1 texel
    // sample from the preset, and 60 occlusion rays from the flag. The preset's texel samples win
    // over the file's 4.
    const BakeRun preset = BakeLevel("preset", settings, "--quality preview --ao-rays 60");
    ASSERT_EQ(preset.exitCode, 0) << preset.err;
    // The same mixture spelled out. Texel samples are not given, because their default of 1 is
    // what the preset is expected to set.
    const BakeRun flags = BakeLevel(
        "flags", settings, "--bounces 1 --ao 2 --bounce-rays 49 --ao-rays 60 --no-settings");
    ASSERT_EQ(flags.exitCode, 0) << flags.err;
    EXPECT_EQ(Lightmaps("preset"), Lightmaps("flags"));
    ASSERT_EQ(BakeLevel("file", settings, "").exitCode, 0);
    EXPECT_NE(Lightmaps("preset"), Lightmaps("file")) << "the file's texel samples overridden";
    // Each line names the source that won. The ray counts of 49 and 60 now appear in the bake line
    // too.
    EXPECT_NE(preset.log.find("Quality options:\nbounces=1 from demo.bake\nbounce_scale=1 by "
                              "default\nbounce_rays=49 from --quality preview\nshadow_samples=1 "
                              "from --quality preview\nao_distance=2 from demo.bake\nao_rays=60 "
                              "from --ao-rays\ntexel_samples=1 from --quality preview\n"
                              "Quality bake: bounces 1 (scale 1), shadow samples 1, ambient "
                              "occlusion within 2, texel samples 1, bounce rays 49, ambient "
                              "occlusion rays 60\n"),
              std::string::npos)
        << preset.log;

    // The settings file is a good one here, so the failure can come only from the name of the
    // preset.
    const BakeRun unknown = BakeLevel("unknown", settings, "--quality ultra");
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_EQ(unknown.err.substr(0, unknown.err.find('\n')),
              "--quality: must be one of preview, medium, high, final");
}

TEST_F(BakeSettingsTest, AFileThatCannotBeReadStopsTheBakeBeforeAnythingIsWritten) {
    struct Case {
        const char* settings;  // nullptr: a folder in the file's place
        const char* err;
    };
    // The whole error output is compared, which is why each text ends with its line break. A fault
    // inside the file is reported with its line number; a folder has none.
    const Case cases[] = {
        {"bounces=two\n",
         "lumaren-bake: data/demo.bake: line 1: bounces must be a whole number from 0 to 8 (bake "
         "without it with --no-settings)\n"},
        {"bounces=1\nfog=2\n",
         "lumaren-bake: data/demo.bake: line 2: no setting is called \"fog\" (bake without it "
         "with --no-settings)\n"},
        {nullptr,
         "lumaren-bake: data/demo.bake: it is not a file (bake without it with --no-settings)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.err);
        // The previous case ended with a successful bake that left lightmaps and a log, so each
        // case starts from an empty place.
        fs::remove_all("level");
        // Makes the level's folders and, in the place of the settings file, a folder. Cases with
        // settings swap it for a real file below; the nullptr case keeps it.
        fs::create_directories("level/data/demo.bake");
        WriteShadowLevel("level/data", "demo");
        if (c.settings) {
            fs::remove("level/data/demo.bake");
            WriteFileBytes("level/data/demo.bake", c.settings);
        }
        // Taken after the whole setup and before the bake, so any later difference comes from the
        // run.
        const auto before = FilesBelow("level");
        const BakeRun run = Bake("level", "data/demo.kq");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        // Both files come from the redirection in Bake, not from the program, and would otherwise
        // count as a difference.
        fs::remove("level/out.txt");
        fs::remove("level/err.txt");
        EXPECT_EQ(FilesBelow("level"), before) << "no lightmap, no log, no copy of the file";

        // The same level bakes once the settings file is passed over, which shows that the file
        // alone stopped the first run.
        EXPECT_EQ(Bake("level", "data/demo.kq --no-settings").exitCode, 0);
    }
}

// Tries each quality option at both limits and just beyond them, once through the file's parser in
// this process and once as a flag of the program, and expects the two to agree.
TEST_F(BakeSettingsTest, TheCommandLineTakesTheValuesTheFileTakes) {
    fs::create_directories("level");
    WriteShadowLevel("level/data", "demo");
    for (const BakeQualityOption& option : BakeQualityOptions()) {
        // The distance by which a value misses the range. A whole option from 0 to 8 is tried with
        // 0, 8, -1 and 9; the others go only half beyond, so a limit rounded to whole numbers
        // would show.
        const float step = option.whole ? 1.0f : 0.5f;
        for (const float value :
             {option.minimum, option.maximum, option.minimum - step, option.maximum + step}) {
            const std::string number = ShortestNumberText(value);
            // A colour with the value in every channel.
            const std::string text =
                option.colour ? number + "," + number + "," + number : number;
            SCOPED_TRACE(std::string(option.key) + " " + text);
            BakeQuality quality;
            std::string problem;
            // Builds the line as it would stand in a settings file, such as "bounces=9".
            const bool fileTakes = ParseBakeQuality(option.key + ("=" + text), quality, problem);
            // Both limits belong to the range.
            EXPECT_EQ(fileTakes, value >= option.minimum && value <= option.maximum);
            // The dynamic build alone: the options are read but not baked.
            const BakeRun run = Bake(
                "level", "data/demo.kq --build dynamic " + std::string(option.flag) + " " + text);
            // The exit code only has to be zero or not; what the parser decided is the
            // expectation.
            EXPECT_EQ(run.exitCode == 0, fileTakes) << run.err;
            // The first error line names the flag and describes the limits with the text
            // OptionLimitsText makes, so the wording cannot drift from the option table.
            if (!fileTakes) {
                EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
                          std::string(option.flag) + ": must be " + OptionLimitsText(option));
            }
        }
    }
}

// Gives the program outputs it must turn down while everything else about the level is in order,
// then checks that it left the folder as it was.
TEST_F(BakeSettingsTest, AnOutputThatCannotBeWrittenStopsTheBakeBeforeAnythingIsWritten) {
    fs::create_directories("level");
    WriteShadowLevel("level/data", "demo");
    WriteFileBytes("level/data/demo.bake", "bounces=1\n");
    WriteFileBytes("level/note.txt", "a file");
    struct Case {
        std::string arguments, err;
    };
    // Paths are relative to "level", where data is a folder, note.txt is a file and "missing" does
    // not exist. Each case also has the expected text without the program's name in front.
    std::vector<Case> cases = {
        {"--preview missing/shot.bmp", "the output folder missing does not exist"},
        {"--preview data", "data is a folder"},
        {"--preview note.txt/shot.bmp", "note.txt is not a folder"},
        {"--export scene.obj", "the output must end in .glb or .gltf: scene.obj"},
        {"--export missing/scene.gltf", "the output folder missing does not exist"},
        {"--export data", "the output must end in .glb or .gltf: data"},
        {"--export-surfaces note.txt", "cannot write note.txt"},
        {"--export-surfaces note.txt/shots/all",
         "cannot write note.txt/shots/all: note.txt is not a folder"},
        // One bad output among good ones.
        {"--preview shot.bmp --export scene.glb --export-surfaces note.txt",
         "cannot write note.txt"},
    };
    if (geteuid() != 0) {
        // A folder that takes no new file (the superuser writes into any).
        fs::create_directories("level/locked");
        // Read and execute are kept so that FilesBelow can still list the folder; without the
        // write permission no new file can be made in it.
        fs::permissions("level/locked", fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back(
            {"--preview locked/shot.bmp", "cannot write locked/shot.bmp: Permission denied"});
        cases.push_back(
            {"--export-surfaces locked/shots", "cannot write locked/shots: Permission denied"});
    }
    // One snapshot serves all cases, because each run must leave the folder unchanged and its two
    // redirected outputs are deleted before the comparison.
    const auto before = FilesBelow("level");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const BakeRun run = Bake("level", "data/demo.kq " + c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "lumaren-bake: " + c.err + "\n");
        EXPECT_EQ(run.out, "");
        fs::remove("level/out.txt");
        fs::remove("level/err.txt");
        EXPECT_EQ(FilesBelow("level"), before) << "no lightmap, no log, no probe left behind";
    }
    // Only there when the locked cases were added. The folder gets its write permission back so
    // that it does not stay locked after the test.
    if (fs::exists("level/locked")) fs::permissions("level/locked", fs::perms::owner_all);

    // The same outputs where they can be written.
    const BakeRun run = Bake("level",
                             "data/demo.kq --preview shot.bmp --export scene.glb "
                             "--export-surfaces new/shots");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // new/shots did not exist before, so --export-surfaces makes its folders, while --preview and
    // --export turned down a missing one above. lm0.bmp stands for the set of surfaces.
    for (const char* written : {"shot.bmp", "scene.glb", "new/shots/lm0.bmp"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::path("level") / written)) << written;
    }
}

}  // namespace
