// The level's bake settings: the quality options as key=value text, and their file beside the
// level.

#include "world/bake_settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/level_paths.h"
#include "support/full_disk.h"
#include "support/test_dir.h"
#include "world/bake_quality_text.h"

namespace {

namespace fs = std::filesystem;

// Compares five options with no tolerance, since a value read back has to be the very float that
// was written. Two-sided shadows and the two sky colours take no part, so a test about those has
// to compare the fields themselves.
bool operator==(const BakeQuality& a, const BakeQuality& b) {
    return a.bounces == b.bounces && a.bounceScale == b.bounceScale &&
           a.shadowSamples == b.shadowSamples && a.aoDistance == b.aoDistance &&
           a.texelSamples == b.texelSamples;
}

// Finds the place of a key in the option table, which is also its place in BakeQualityKeys. An
// unknown key fails the test but does not stop it: the function then returns
// kBakeQualityOptionCount, one past the last option, so pass only keys that the table holds.
size_t OptionIndex(const std::string& key) {
    size_t index = 0;
    while (index < kBakeQualityOptionCount && BakeQualityOptions()[index].key != key) ++index;
    EXPECT_LT(index, kBakeQualityOptionCount) << key;
    return index;
}

// Sets the five options that operator== compares. Two-sided shadows and the sky colours keep the
// values a new BakeQuality has, so the text made from the result has no lines for them.
BakeQuality Quality(uint32_t bounces, float bounceScale, uint32_t shadowSamples, float aoDistance,
                    uint32_t texelSamples) {
    BakeQuality quality;
    quality.bounces = bounces;
    quality.bounceScale = bounceScale;
    quality.shadowSamples = shadowSamples;
    quality.aoDistance = aoDistance;
    quality.texelSamples = texelSamples;
    return quality;
}

TEST(BakeQualityText, WritesOneLineAnOptionAndReadsBackTheSameValues) {
    // These five options are written even at their defaults, in this fixed order. The order
    // matters because the tests compare whole texts.
    EXPECT_EQ(BakeQualityText(BakeQuality()),
              "bounces=0\nbounce_scale=1\nshadow_samples=1\nao_distance=0\ntexel_samples=1\n");
    // The float nearest to 0.35 is not exactly 0.35, yet the text has to be the short decimal that
    // reads back as the same float, not a long run of digits.
    EXPECT_EQ(BakeQualityText(Quality(2, 0.35f, 16, 32.5f, 4)),
              "bounces=2\nbounce_scale=0.35\nshadow_samples=16\nao_distance=32.5\n"
              "texel_samples=4\n");
    // Numbers are written without an exponent.
    EXPECT_EQ(BakeQualityText(Quality(0, 1, 256, 100000, 64)),
              "bounces=0\nbounce_scale=1\nshadow_samples=256\nao_distance=100000\n"
              "texel_samples=64\n");
    EXPECT_EQ(BakeQualityText(Quality(0, 1, 1, 1e-6f, 1)),
              "bounces=0\nbounce_scale=1\nshadow_samples=1\nao_distance=0.000001\n"
              "texel_samples=1\n");
    const BakeQuality cases[] = {
        BakeQuality(),
        Quality(8, 2, 64, 500, 16),
        Quality(0, 0, 1, 0, 1),
        // Floats that no short decimal holds come back to the bit.
        Quality(3, 1.0f / 3.0f, 7, 0.1f + 0.2f, 9),
        Quality(1, 0.05f * 7, 2, 1e-6f, 3),
        // The highest values each option takes.
        Quality(8, 2, 256, 100000, 64),
    };
    for (const BakeQuality& quality : cases) {
        // The start values differ from those of each case in all five options, so an option that
        // the parser failed to set would show up in the comparison.
        BakeQuality read = Quality(5, 1.5f, 5, 5, 5);
        std::string problem;
        ASSERT_TRUE(ParseBakeQuality(BakeQualityText(quality), read, problem)) << problem;
        EXPECT_TRUE(read == quality) << BakeQualityText(quality);
    }
}

TEST(BakeQualityText, ReadsCommentsSpacesLineEndsAndLeavesOutOptionsAtTheirDefaults) {
    struct Case {
        const char* what;
        const char* text;
        BakeQuality expected;
    };
    // The commented-out bounces=9 would be refused as a live line, because the highest value is 8,
    // so this case also proves that comments are skipped before any check. A carriage return left
    // on the value would make "2\r" no whole number. The last line of a text may lack its line
    // end.
    const Case cases[] = {
        {"empty", "", BakeQuality()},
        {"one option", "bounces=3", Quality(3, 1, 1, 0, 1)},
        {"comments and blank lines", "# mine\n\n  \nshadow_samples=8\n#bounces=9\n",
         Quality(0, 1, 8, 0, 1)},
        {"spaces and tabs", "  ao_distance \t=  12.5 \t\n", Quality(0, 1, 1, 12.5f, 1)},
        {"Windows line ends", "bounces=2\r\nbounce_scale=0.5\r\n", Quality(2, 0.5f, 1, 0, 1)},
        {"any order, an exponent", "texel_samples=16\nbounce_scale=2e0\nbounces=8",
         Quality(8, 2, 1, 0, 16)},
    };
    for (const Case& c : cases) {
        // An option left out of the text has to come back at its default, not at what the caller
        // held before. With the empty text, for example, bounces goes from 5 to 0.
        BakeQuality read = Quality(5, 1.5f, 5, 5, 5);
        std::string problem;
        EXPECT_TRUE(ParseBakeQuality(c.text, read, problem)) << c.what << ": " << problem;
        EXPECT_TRUE(read == c.expected) << c.what;
    }
}

// A level that does not use two-sided shadows keeps the text it always had; one that does
// names it on a line of its own.
TEST(BakeQualityText, TwoSidedShadowsIsWrittenOnlyWhenOnAndReadsBackAsWritten) {
    // The option stands after the five fixed lines, so the start of the text is the same whether
    // it is on or off.
    BakeQuality on = Quality(2, 0.75f, 16, 32, 4);
    on.twoSidedShadows = 1;
    EXPECT_EQ(BakeQualityText(on),
              "bounces=2\nbounce_scale=0.75\nshadow_samples=16\nao_distance=32\ntexel_samples=4\n"
              "two_sided_shadows=1\n");
    struct Case {
        const char* text;
        uint32_t twoSided;
    };
    // The second and third case both end with the value 0, but only the second names the key. The
    // flags in given are what tells an option set to its default from one left out.
    const Case cases[] = {
        {"two_sided_shadows=1\n", 1},
        {"two_sided_shadows = 0\nbounces=1\n", 0},
        {"bounces=1\n", 0},
    };
    for (const Case& c : cases) {
        BakeQuality read;
        // 7 is outside the range 0 to 1, so it cannot have come from the text. If it is still
        // there after the parse, a left-out option was not put back to its default.
        read.twoSidedShadows = 7;
        BakeQualityKeys given{};
        std::string problem;
        ASSERT_TRUE(ParseBakeQuality(c.text, read, problem, &given)) << c.text << problem;
        EXPECT_EQ(read.twoSidedShadows, c.twoSided) << c.text;
        // The flag is expected to be true exactly when the text names the key, whatever value it
        // gives.
        EXPECT_EQ(given[OptionIndex("two_sided_shadows")],
                  std::string(c.text).find("two_sided") != std::string::npos);
    }
    // The switch is read as a whole number with the range 0 to 1, so words, signs and fractions
    // get the same message as a number that is too high.
    for (const char* text : {"two_sided_shadows=2", "two_sided_shadows=yes",
                             "two_sided_shadows=-1", "two_sided_shadows=0.5"}) {
        BakeQuality read;
        std::string problem;
        EXPECT_FALSE(ParseBakeQuality(text, read, problem)) << text;
        EXPECT_EQ(problem, "line 1: two_sided_shadows must be a whole number from 0 to 1") << text;
    }
}

TEST(BakeQualityText, TheSkyIsWrittenOnlyWhenSetAndReadsBackAsWritten) {
    BakeQuality sky;
    // Only one of the two colours is set here, and only that one gets a line. The fraction 60.5
    // shows that a channel is not rounded to a whole number.
    sky.skyZenith = {40, 60.5f, 255};
    EXPECT_EQ(BakeQualityText(sky),
              "bounces=0\nbounce_scale=1\nshadow_samples=1\nao_distance=0\ntexel_samples=1\n"
              "sky_zenith=40,60.5,255\n");
    // One channel above zero is enough for the colour to be written, and then all three channels
    // are.
    sky.skyHorizon = {0, 0, 0.25f};
    const std::string text = BakeQualityText(sky);
    EXPECT_NE(text.find("sky_horizon=0,0,0.25\n"), std::string::npos) << text;
    BakeQuality read;
    BakeQualityKeys given{};
    std::string problem;
    ASSERT_TRUE(ParseBakeQuality(text, read, problem, &given)) << problem;
    EXPECT_EQ(read.skyZenith, sky.skyZenith);
    EXPECT_EQ(read.skyHorizon, sky.skyHorizon);
    EXPECT_TRUE(given[OptionIndex("sky_zenith")] && given[OptionIndex("sky_horizon")]);
    EXPECT_TRUE(read.HasSky());
    // Bounces are 0 and the ambient distance is at its default here, so the sky alone makes the
    // answer false.
    EXPECT_FALSE(read.IsDirectOnly()) << "a sky is light beyond the direct light";
    // The same object still holds both colours from the parse before. The text sets the horizon to
    // black and leaves the zenith out, and both have to end up black for HasSky to turn false. The
    // flags argument may be left out.
    ASSERT_TRUE(ParseBakeQuality("sky_horizon=0,0,0\nbounces=0\n", read, problem));
    EXPECT_FALSE(read.HasSky());
    EXPECT_TRUE(read.IsDirectOnly());
}

TEST(BakeQualityText, RefusesTheFirstBadLineAndKeepsWhatItHad) {
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"bounces", "line 1: not a key=value line"},
        {"bounces=1\n\nfog=3", "line 3: no setting is called \"fog\""},
        {"Bounces=1", "line 1: no setting is called \"Bounces\""},
        {"=1", "line 1: no setting is called \"\""},
        {"bounces=1\nbounces=2", "line 2: bounces is set twice"},
        {"bounces=", "line 1: bounces must be a whole number from 0 to 8"},
        {"bounces=9", "line 1: bounces must be a whole number from 0 to 8"},
        {"bounces=-1", "line 1: bounces must be a whole number from 0 to 8"},
        {"bounces=1.5", "line 1: bounces must be a whole number from 0 to 8"},
        {"bounces=2 3", "line 1: bounces must be a whole number from 0 to 8"},
        {"bounces=99999999999999999999", "line 1: bounces must be a whole number from 0 to 8"},
        {"shadow_samples=0", "line 1: shadow_samples must be a whole number from 1 to 256"},
        {"texel_samples=65", "line 1: texel_samples must be a whole number from 1 to 64"},
        {"bounce_scale=-0.5", "line 1: bounce_scale must be a number from 0 to 2"},
        {"bounce_scale=2.01", "line 1: bounce_scale must be a number from 0 to 2"},
        {"bounce_scale=nan", "line 1: bounce_scale must be a number from 0 to 2"},
        {"ao_distance=inf", "line 1: ao_distance must be a number from 0 to 100000"},
        {"ao_distance=1e39", "line 1: ao_distance must be a number from 0 to 100000"},
        {"ao_distance=12m", "line 1: ao_distance must be a number from 0 to 100000"},
        {"ao_distance=0x10", "line 1: ao_distance must be a number from 0 to 100000"},
        {"bounces=1\n\x01\x02\x03", "line 2: not a key=value line"},
        {"sky_zenith=1,2", "line 1: sky_zenith must be three numbers R,G,B, each from 0 to 255"},
        {"sky_zenith=1,2,3,", "line 1: sky_zenith must be three numbers R,G,B, each from 0 to 255"},
        {"sky_zenith=1,2,3,4",
         "line 1: sky_zenith must be three numbers R,G,B, each from 0 to 255"},
        {"sky_zenith=1,,3", "line 1: sky_zenith must be three numbers R,G,B, each from 0 to 255"},
        {"sky_horizon=1,2,256",
         "line 1: sky_horizon must be three numbers R,G,B, each from 0 to 255"},
        {"sky_horizon=-1,2,3",
         "line 1: sky_horizon must be three numbers R,G,B, each from 0 to 255"},
        {"sky_horizon=1, 2,3",
         "line 1: sky_horizon must be three numbers R,G,B, each from 0 to 255"},
        {"sky_horizon=nan,2,3",
         "line 1: sky_horizon must be three numbers R,G,B, each from 0 to 255"},
        {"sky_horizon=1 2 3",
         "line 1: sky_horizon must be three numbers R,G,B, each from 0 to 255"},
    };
    for (const Case& c : cases) {
        // Some texts have good lines ahead of the bad one. In "bounces=1", a blank line and
        // "fog=3", the 1 is valid, yet bounces has to stay 5, so values may reach the caller's
        // object only once the whole text has passed.
        const BakeQuality before = Quality(5, 1.5f, 5, 5, 5);
        BakeQuality read = before;
        std::string problem;
        EXPECT_FALSE(ParseBakeQuality(c.text, read, problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
        EXPECT_TRUE(read == before) << c.text << ": nothing of a refused text is taken";
    }
}

// The level "demo" in the folder "data".
class BakeSettingsFileTest : public ::testing::Test {
protected:
    // The folder name is relative. The member dir_ is constructed before SetUp runs, so "data" is
    // made inside the test's own folder.
    void SetUp() override {
        SetLevelPaths();
        fs::create_directory("data");
    }
    ScopedTestDir dir_;
};

TEST_F(BakeSettingsFileTest, MissingFileGivesTheDefaultsAndAWrittenOneReadsBack) {
    EXPECT_EQ(BakeSettingsPath(), "data/demo.bake");
    StartTestLog();
    EXPECT_TRUE(ReadBakeSettings() == BakeQuality());
    EXPECT_EQ(StopTestLog(), "") << "a missing file is no problem";

    StartTestLog();
    ASSERT_TRUE(WriteBakeSettings(Quality(2, 0.75f, 16, 32, 4)));
    EXPECT_EQ(StopTestLog(), "Writing bake settings to <demo.bake>\n");
    // The file holds exactly what BakeQualityText gives for these values, with no header or end
    // mark around it.
    EXPECT_EQ(ReadFileBytes("data/demo.bake"),
              "bounces=2\nbounce_scale=0.75\nshadow_samples=16\nao_distance=32\ntexel_samples=4\n");
    EXPECT_TRUE(ReadBakeSettings() == Quality(2, 0.75f, 16, 32, 4));
    // Nothing but the file itself is left in the folder, and the level file is not touched.
    EXPECT_EQ(std::distance(fs::directory_iterator("data"), {}), 1);
}

TEST_F(BakeSettingsFileTest, TwoSidedShadowsMakesTheRoundTripThroughTheFile) {
    BakeQuality quality;
    quality.twoSidedShadows = 1;
    ASSERT_TRUE(WriteBakeSettings(quality));
    EXPECT_EQ(ReadFileBytes("data/demo.bake"),
              "bounces=0\nbounce_scale=1\nshadow_samples=1\nao_distance=0\ntexel_samples=1\n"
              "two_sided_shadows=1\n");
    EXPECT_EQ(ReadBakeSettings().twoSidedShadows, 1u);
    // Turning the option off has to take its line out of the file again. The second write replaces
    // the whole file, which then equals the text of the defaults.
    quality.twoSidedShadows = 0;
    ASSERT_TRUE(WriteBakeSettings(quality));
    EXPECT_EQ(ReadBakeSettings().twoSidedShadows, 0u);
    EXPECT_EQ(ReadFileBytes("data/demo.bake"), BakeQualityText(BakeQuality()));
}

TEST_F(BakeSettingsFileTest, ABadFileIsLoggedGivesTheDefaultsAndIsKeptBeforeItIsReplaced) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* logged;
    };
    // The second case passes its length of 10 because the bytes end in zeros, at which a plain C
    // string would stop. The third has 5013 bytes, a long comment and a valid option, so its
    // length is the sole reason to refuse it, and bounces=1 must not get through.
    const Case cases[] = {
        {"a bad value", "bounces=2\nshadow_samples=0\n",
         "demo.bake: line 2: shadow_samples must be a whole number from 1 to 256; the default "
         "bake settings are used instead\n"},
        {"not ours", std::string("\x89PNG\r\n\x1a\n\0\0", 10),
         "demo.bake: line 1: not a key=value line; the default bake settings are used instead\n"},
        {"too long", "# " + std::string(5000, 'x') + "\nbounces=1\n",
         "demo.bake: it is longer than 4096 bytes; the default bake settings are used instead\n"},
    };
    for (const Case& c : cases) {
        // Removes the copy made by the case before, so that the one checked below can only come
        // from this case.
        fs::remove("data/demo.bake.bak");
        WriteFileBytes("data/demo.bake", c.bytes);
        StartTestLog();
        EXPECT_TRUE(ReadBakeSettings() == BakeQuality()) << c.what;
        EXPECT_EQ(StopTestLog(), c.logged) << c.what;
        EXPECT_EQ(ReadFileBytes("data/demo.bake"), c.bytes) << c.what << ": reading changes nothing";

        // The reader has just refused the file, so the write first sets it aside and then writes
        // the new one. The log shows that order, and the copy has to match the old bytes one for
        // one.
        StartTestLog();
        ASSERT_TRUE(WriteBakeSettings(Quality(1, 1, 1, 0, 1))) << c.what;
        EXPECT_EQ(StopTestLog(),
                  "Kept demo.bake that could not be read as demo.bake.bak\n"
                  "Writing bake settings to <demo.bake>\n")
            << c.what;
        EXPECT_EQ(ReadFileBytes("data/demo.bake.bak"), c.bytes) << c.what;
        EXPECT_TRUE(ReadBakeSettings() == Quality(1, 1, 1, 0, 1)) << c.what;
    }
    // A good file is replaced without a copy.
    fs::remove("data/demo.bake.bak");
    // The file in place is the good one written by the last case, so there is nothing to rescue.
    ASSERT_TRUE(WriteBakeSettings(Quality(3, 1, 1, 0, 1)));
    EXPECT_FALSE(fs::exists("data/demo.bake.bak"));
}

TEST_F(BakeSettingsFileTest, AFileMendedBeforeTheWriteIsReplacedWithoutACopy) {
    // 100 is over the highest value of 8, so the first read fails. The file is then mended and
    // read again before the write. That early failure must not linger, or a good file would be set
    // aside as a bad one.
    WriteFileBytes("data/demo.bake", "bounces=100\n");
    ReadBakeSettings();
    WriteFileBytes("data/demo.bake", "bounces=4\n");
    EXPECT_EQ(ReadBakeSettings().bounces, 4u);
    ASSERT_TRUE(WriteBakeSettings(Quality(5, 1, 1, 0, 1)));
    EXPECT_FALSE(fs::exists("data/demo.bake.bak"));
}

TEST_F(BakeSettingsFileTest, AFolderInTheWayOrAFullDiskLeavesWhatIsThere) {
    // The inner folder makes data/demo.bake a folder that is not empty, which neither a plain
    // remove nor a rename of a file onto it can displace.
    fs::create_directories("data/demo.bake/inside");
    StartTestLog();
    EXPECT_TRUE(ReadBakeSettings() == BakeQuality());
    EXPECT_FALSE(WriteBakeSettings(Quality(2, 1, 1, 0, 1)));
    const std::string log = StopTestLog();
    EXPECT_NE(log.find("demo.bake: it is not a file; the default bake settings are used"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Failed opening demo.bake\n"), std::string::npos) << log;
    EXPECT_TRUE(fs::is_directory("data/demo.bake/inside"));
    fs::remove_all("data/demo.bake");

    // The settings need 74 bytes: the disk is full after 10 (the log is closed).
    WriteFileBytes("data/demo.bake", "bounces=1\n");
    {
        // The old file is 10 bytes long and the new text is longer, so the write runs out of room
        // partway. The block ends the limit before the checks below. The old text can only survive
        // if the new one is not written over it in place.
        ScopedFileSizeLimit fullDisk(10);
        EXPECT_FALSE(WriteBakeSettings(Quality(2, 1, 1, 0, 1)));
    }
    EXPECT_EQ(ReadFileBytes("data/demo.bake"), "bounces=1\n");
    EXPECT_EQ(std::distance(fs::directory_iterator("data"), {}), 1) << "no temporary is left";
}

TEST_F(BakeSettingsFileTest, ALevelNameThatIsNoPlainFileNameWritesNothing) {
    // Each of these is refused before a path is built: BakeSettingsPath gives no value, the write
    // returns false and the read falls back to the defaults.
    for (const char* name : {"../outside", "sub/demo", "", ".", ".."}) {
        snprintf(levelName, sizeof levelName, "%s", name);
        EXPECT_EQ(BakeSettingsPath(), std::nullopt) << name;
        StartTestLog();
        EXPECT_FALSE(WriteBakeSettings(Quality(2, 1, 1, 0, 1))) << name;
        EXPECT_TRUE(ReadBakeSettings() == BakeQuality()) << name;
        EXPECT_NE(StopTestLog().find("names no file in its folder; bake settings not written"),
                  std::string::npos)
            << name;
    }
    // The count is recursive and starts above data/, so it would also find a file that
    // "../outside" had placed next to that folder.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator("."), {}), 2)
        << "only data/ and log.txt";
}

}  // namespace
