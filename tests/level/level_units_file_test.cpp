// A level's units per metre: its key=value text and its file beside the level.

#include "level/level_units_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/guarded_fifo.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

// These tests hold the parser, the text writer and the file functions for a level's scale to each
// other: what is written must read back as the same double, and a refused text must leave the
// caller's number alone. The text tests work on strings; the file test does the same through a
// scoped test folder and also tells a missing file apart from one that is refused. Refusals are
// compared word for word, line number included.
TEST(LevelUnitsText, WritesOneLineThatReadsBackToTheSameScale) {
    EXPECT_EQ(LevelUnitsText(32), "units_per_metre=32\n");
    EXPECT_EQ(LevelUnitsText(39.37), "units_per_metre=39.37\n");
    EXPECT_EQ(LevelUnitsText(kMostUnitsPerMetre), "units_per_metre=1000000\n");
    for (double scale : {32.0, 39.37, 1.0 / 3, kFewestUnitsPerMetre, kMostUnitsPerMetre}) {
        double read = 0;
        std::string problem;
        ASSERT_TRUE(ParseLevelUnits(LevelUnitsText(scale), read, problem)) << problem;
        // Compared exactly, not within a tolerance, so the text must carry enough digits to
        // restore the double. 1.0 / 3 has no short decimal form and would fail if digits were cut;
        // the two limits show that the range includes its ends.
        EXPECT_EQ(read, scale);
    }
    double read = 0;
    std::string problem;
    // The last line has spaces around key and value and no line end, and the comment ends in a
    // carriage return; 2.5e1 reads as 25.
    EXPECT_TRUE(ParseLevelUnits("# by hand\r\n\n units_per_metre = 2.5e1 ", read, problem))
        << problem;
    EXPECT_EQ(read, 25);
}

TEST(LevelUnitsText, RefusesTheFirstBadLineOrAMissingKeyAndKeepsWhatItHad) {
    const std::string range = "units_per_metre must be a number from 0.001 to 1000000";
    struct Case {
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"", "units_per_metre is missing"},
        {"units_per_metre 32", "line 1: not a key=value line"},
        {"metres=32", "line 1: no setting is called \"metres\""},
        {"units_per_metre=32\nunits_per_metre=32", "line 2: units_per_metre is set twice"},
        {"units_per_metre=", "line 1: " + range},
        {"units_per_metre=0", "line 1: " + range},
        {"units_per_metre=-32", "line 1: " + range},
        {"units_per_metre=0.0009", "line 1: " + range},
        {"units_per_metre=1000001", "line 1: " + range},
        {"units_per_metre=nan", "line 1: " + range},
        {"units_per_metre=inf", "line 1: " + range},
        {"units_per_metre=32cm", "line 1: " + range},
    };
    for (const Case& c : cases) {
        // No case holds a 7, so a parser that stored a value before finding the fault would be
        // caught. In the doubled key case the first line is valid, yet its 32 must not reach the
        // caller.
        double read = 7;
        std::string problem;
        EXPECT_FALSE(ParseLevelUnits(c.text, read, problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
        EXPECT_EQ(read, 7) << c.text << ": nothing of a refused text is taken";
    }
}

TEST(LevelUnitsFile, WritesTheFileAndReadsItBackOrSaysWhyNot) {
    ScopedTestDir dir;
    ASSERT_TRUE(WriteLevelUnitsFile("demo.units", 100));
    EXPECT_EQ(ReadFileBytes("demo.units"), "units_per_metre=100\n");
    double read = 0;
    std::string problem;
    EXPECT_EQ(ReadLevelUnitsFile("demo.units", read, problem), LevelUnitsRead::Read);
    EXPECT_EQ(read, 100);
    EXPECT_EQ(ReadLevelUnitsFile("none.units", read, problem), LevelUnitsRead::Missing);

    WriteFileBytes("bad.units", "units_per_metre=0\n");
    EXPECT_EQ(ReadLevelUnitsFile("bad.units", read, problem), LevelUnitsRead::Refused);
    EXPECT_EQ(problem, "line 1: units_per_metre must be a number from 0.001 to 1000000");
    // The text is 5021 bytes and its setting is valid, so the length alone is the reason for
    // refusing it.
    WriteFileBytes("bad.units", "# " + std::string(5000, 'x') + "\nunits_per_metre=1\n");
    EXPECT_EQ(ReadLevelUnitsFile("bad.units", read, problem), LevelUnitsRead::Refused);
    EXPECT_EQ(problem, "it is longer than 4096 bytes");
    fs::remove("bad.units");
    fs::create_directory("bad.units");
    EXPECT_EQ(ReadLevelUnitsFile("bad.units", read, problem), LevelUnitsRead::Refused);
    EXPECT_EQ(problem, "it is not a file");
    EXPECT_FALSE(WriteLevelUnitsFile("bad.units", 32)) << "a folder stays in the way";
    fs::remove_all("bad.units");
    {
        // Opening a FIFO to read normally waits for a writer, so the reader has to refuse it
        // without being held up.
        const GuardedFifo fifo("bad.units");
        EXPECT_EQ(ReadLevelUnitsFile("bad.units", read, problem), LevelUnitsRead::Refused);
        EXPECT_EQ(problem, "it is not a file");
        EXPECT_FALSE(fifo.blocked());
    }
    EXPECT_EQ(read, 100) << "nothing refused is taken";
}

}  // namespace
