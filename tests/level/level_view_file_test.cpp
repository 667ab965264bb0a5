// A level's start view: its key=value text and its file beside the level.

#include "level/level_view_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/guarded_fifo.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

// These tests check that a start view survives the trip to text and back unchanged, and that a bad
// text or file changes nothing in the view passed in. Expected views are built here and compared
// field by field with exact equality. The text tests cover writing, the freedom allowed in
// hand-made text, and the message for the first fault. The file test then goes through a scoped
// test folder, where a missing file and a refused one give different results.
LevelView View(float x, float y, float z, float yaw, float pitch) {
    LevelView view;
    view.position[0] = x;
    view.position[1] = y;
    view.position[2] = z;
    view.yawDegrees = yaw;
    view.pitchDegrees = pitch;
    return view;
}

// Bit for bit: a view read back is the view written.
void ExpectSame(const LevelView& read, const LevelView& expected, const std::string& what) {
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(read.position[axis], expected.position[axis]) << what << " axis " << axis;
    }
    EXPECT_EQ(read.yawDegrees, expected.yawDegrees) << what;
    EXPECT_EQ(read.pitchDegrees, expected.pitchDegrees) << what;
}

TEST(LevelViewText, WritesThreeLinesAndReadsBackTheSameView) {
    EXPECT_EQ(LevelViewText(View(120, 80, -340.5f, 45, 30)),
              "position=120 80 -340.5\nyaw=45\npitch=30\n");
    // Without an exponent, as the level's other key=value files write their numbers.
    EXPECT_EQ(LevelViewText(View(1e6f, -0.0000001f, 0.5f, 0, 0)),
              "position=1000000 -0.0000001 0.5\nyaw=0\npitch=0\n");
    // The third view sits on the limits of position and both angles, so the ends of each range
    // must be accepted. The fourth holds floats such as 1/3 that come back equal only if enough
    // digits are written.
    const LevelView cases[] = {
        LevelView{},
        View(-659.744f, 477.763f, -219.744f, 45, 30),
        View(1e6f, -1e6f, 0, 360, -360),
        View(1.0f / 3.0f, 0.1f + 0.2f, -1e-7f, -0.001f, 89.99f),
    };
    for (const LevelView& view : cases) {
        // Starting from fives shows up a field the parser forgets to set; with a default view, a
        // skipped zero would go unnoticed.
        LevelView read = View(5, 5, 5, 5, 5);
        std::string problem;
        ASSERT_TRUE(ParseLevelView(LevelViewText(view), read, problem)) << problem;
        ExpectSame(read, view, LevelViewText(view));
    }
}

TEST(LevelViewText, ReadsCommentsSpacesAndLineEndsInAnyOrder) {
    struct Case {
        const char* what;
        const char* text;
        LevelView expected;
    };
    // The second case puts pitch first and position last, so keys are matched by name and not by
    // line. Its position mixes spaces and a tab between the numbers, and 6e1 reads as 60: an
    // exponent is accepted on reading though none is written.
    const Case cases[] = {
        {"comments and blank lines", "# from the gate\n\nposition=1 2 3\n  \nyaw=10\npitch=-5\n",
         View(1, 2, 3, 10, -5)},
        {"spaces and tabs", " pitch = 2.5 \t\nyaw\t=0\nposition =  4\t -5   6e1 \n",
         View(4, -5, 60, 0, 2.5f)},
        {"Windows line ends, no last line end", "position=0 0 0\r\nyaw=180\r\npitch=0",
         View(0, 0, 0, 180, 0)},
    };
    for (const Case& c : cases) {
        LevelView read;
        std::string problem;
        EXPECT_TRUE(ParseLevelView(c.text, read, problem)) << c.what << ": " << problem;
        ExpectSame(read, c.expected, c.what);
    }
}

// A line that is wrong is reported with its number, counted from 1; a key that never appears has
// no line, so its message has none.
TEST(LevelViewText, RefusesTheFirstBadLineOrAMissingKeyAndKeepsWhatItHad) {
    constexpr char kPosition[] = "position must be three numbers from -1000000 to 1000000";
    struct Case {
        std::string text;
        std::string problem;
    };
    // Gives the position cases valid yaw and pitch lines, so that a missing key can't be the
    // reason for the refusal.
    const std::string rest = "\nyaw=0\npitch=0";
    // The empty text lacks all three keys and names position, so one problem is reported, not a
    // list. Key names are case sensitive, as Position shows. Numbers must fill the value exactly:
    // too few, too many, commas or a trailing unit are refused. -1e39 is beyond what a float can
    // hold and gets the same range message as 1000001, which is just one past the limit.
    const Case cases[] = {
        {"", "position is missing"},
        {"position=1 2 3\npitch=0", "yaw is missing"},
        {"position=1 2 3\nyaw=0", "pitch is missing"},
        {"position 1 2 3", "line 1: not a key=value line"},
        {"position=1 2 3\nroll=4", "line 2: no setting is called \"roll\""},
        {"Position=1 2 3", "line 1: no setting is called \"Position\""},
        {"position=1 2 3\nposition=1 2 3", "line 2: position is set twice"},
        {"position=1 2 3\nyaw=1\nyaw=1", "line 3: yaw is set twice"},
        {"position=" + rest, std::string("line 1: ") + kPosition},
        {"position=1 2" + rest, std::string("line 1: ") + kPosition},
        {"position=1 2 3 4" + rest, std::string("line 1: ") + kPosition},
        {"position=1,2,3" + rest, std::string("line 1: ") + kPosition},
        {"position=1 nan 3" + rest, std::string("line 1: ") + kPosition},
        {"position=1 2 inf" + rest, std::string("line 1: ") + kPosition},
        {"position=1000001 0 0" + rest, std::string("line 1: ") + kPosition},
        {"position=0 0 -1e39" + rest, std::string("line 1: ") + kPosition},
        {"position=1 2 3m" + rest, std::string("line 1: ") + kPosition},
        {"position=0 0 0\nyaw=361\npitch=0", "line 2: yaw must be a number from -360 to 360"},
        {"position=0 0 0\nyaw=0\npitch=-361", "line 3: pitch must be a number from -360 to 360"},
        {"position=0 0 0\nyaw=north\npitch=0", "line 2: yaw must be a number from -360 to 360"},
        {"position=0 0 0\nyaw=\npitch=0", "line 2: yaw must be a number from -360 to 360"},
        {"position=0 0 0\nyaw=1 2\npitch=0", "line 2: yaw must be a number from -360 to 360"},
        {"position=0 0 0\nyaw=0\npitch=nan", "line 3: pitch must be a number from -360 to 360"},
        {"position=0 0 0\n\x01\x02", "line 2: not a key=value line"},
    };
    for (const Case& c : cases) {
        // Five different values, so a field that was overwritten or swapped with another would
        // show. Several cases have a valid position before the fault, and that position must not
        // leak into the result.
        const LevelView before = View(5, 6, 7, 8, 9);
        LevelView read = before;
        std::string problem;
        EXPECT_FALSE(ParseLevelView(c.text, read, problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
        ExpectSame(read, before, c.text + ": nothing of a refused text is taken");
    }
}

TEST(LevelViewFile, WritesTheFileAndReadsItBackOrSaysWhyNot) {
    ScopedTestDir dir;
    const LevelView view = View(-12.25f, 300, 7, -45, 30);
    ASSERT_TRUE(WriteLevelViewFile("demo.view", view));
    // The file holds the text form byte for byte, with nothing added before or after it.
    EXPECT_EQ(ReadFileBytes("demo.view"), LevelViewText(view));
    LevelView read;
    std::string problem;
    EXPECT_EQ(ReadLevelViewFile("demo.view", read, problem), LevelViewRead::Read);
    ExpectSame(read, view, "written and read");

    // A second write replaces the first.
    ASSERT_TRUE(WriteLevelViewFile("demo.view", LevelView{}));
    // The default view's text is shorter than the one it replaces, so leftover bytes of the old
    // file would show here.
    EXPECT_EQ(ReadFileBytes("demo.view"), "position=0 0 0\nyaw=0\npitch=0\n");

    EXPECT_EQ(ReadLevelViewFile("none.view", read, problem), LevelViewRead::Missing);

    struct Case {
        const char* what;
        std::string bytes;  // empty: a folder of that name
        std::string problem;
    };
    // The long file ends with a valid view after a 5000 character comment, so it is refused for
    // its size and not for its contents.
    const Case cases[] = {
        {"a folder", "", "it is not a file"},
        {"bad values", "position=0 0 0\nyaw=500\npitch=0\n",
         "line 2: yaw must be a number from -360 to 360"},
        {"far too long", "# " + std::string(5000, 'x') + "\n" + LevelViewText(view),
         "it is longer than 4096 bytes"},
    };
    for (const Case& c : cases) {
        // The case before may have left a folder or a file under this name; remove_all clears
        // either and does not mind if nothing is there.
        fs::remove_all("bad.view");
        if (c.bytes.empty()) {
            fs::create_directory("bad.view");
        } else {
            WriteFileBytes("bad.view", c.bytes);
        }
        // A fresh view for each case, so a value taken from one refused file can't hide behind the
        // next.
        LevelView kept = View(1, 2, 3, 4, 5);
        EXPECT_EQ(ReadLevelViewFile("bad.view", kept, problem), LevelViewRead::Refused) << c.what;
        EXPECT_EQ(problem, c.problem) << c.what;
        ExpectSame(kept, View(1, 2, 3, 4, 5), c.what);
    }
    // A FIFO is refused at once, never waited on for a writer.
    fs::remove_all("bad.view");
    {
        const GuardedFifo fifo("bad.view");
        EXPECT_EQ(ReadLevelViewFile("bad.view", read, problem), LevelViewRead::Refused);
        EXPECT_EQ(problem, "it is not a file");
        EXPECT_FALSE(fifo.blocked());
    }
    // A folder stays in the way of a write; the failure is reported.
    fs::remove_all("bad.view");
    fs::create_directory("bad.view");
    EXPECT_FALSE(WriteLevelViewFile("bad.view", view));
    // The failed write must not have removed the folder or put a file in its place.
    EXPECT_TRUE(fs::is_directory("bad.view"));
}

}  // namespace
