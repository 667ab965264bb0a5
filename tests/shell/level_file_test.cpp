// Opening a level by its file: the paths it sets, the editor run on a level in another folder,
// and the message for a level that cannot be opened.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/level_paths.h"
#include "platform/message_box.h"
#include "support/editor_run.h"
#include "support/guarded_fifo.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

// Runs SetLevelPathsFromFile over good and bad names. A good file sets folder and name, with "."
// as the folder of a bare name; a refused one gives a message and leaves both as they were.
TEST(LevelPathsFromFile, FolderAndNameComeFromTheFile) {
    ScopedTestDir dir;
    fs::create_directories("levels/room");
    WriteFileBytes("levels/room/hall.kq", "x");
    WriteFileBytes("top.kq", "x");
    // The name ends in .kq, so it passes the check on the name and must be refused for being a
    // folder.
    fs::create_directories("folder.kq");
    // Opening a pipe for reading normally waits for a writer, so the file's kind has to be found
    // out without such an open. The last check of the test confirms that nothing blocked on it.
    GuardedFifo fifo("pipe.kq");
    // 300 letters and ".kq" make 303 bytes, over the limit of 255.
    const std::string tooLong = std::string(300, 'a') + ".kq";
    struct Case {
        std::string file;
        bool opens;
        std::string folder, name, problem;
    };
    const Case cases[] = {
        {"levels/room/hall.kq", true, "levels/room", "hall", ""},
        {"top.kq", true, ".", "top", ""},
        {(dir.path() / "top.kq").string(), true, dir.path().string(), "top", ""},
        {"missing.kq", false, "", "", "Cannot open missing.kq: No such file or directory"},
        {"levels/room/hall.obj", false, "", "",
         "Cannot open levels/room/hall.obj: a level file's name ends in .kq"},
        {".kq", false, "", "", "Cannot open .kq: a level file's name ends in .kq"},
        {"folder.kq", false, "", "", "Cannot open folder.kq: it is a folder"},
        {"pipe.kq", false, "", "", "Cannot open pipe.kq: it is not a regular file"},
        {tooLong, false, "", "", "Cannot open " + tooLong + ": the path is longer than 255 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Back to data and demo before each case, so a refused file is compared with known values
        // and not with what the previous case left.
        SetLevelPaths();
        std::string problem;
        EXPECT_EQ(SetLevelPathsFromFile(c.file, problem), c.opens);
        EXPECT_EQ(problem, c.problem);
        EXPECT_EQ(std::string(dataFolder), c.opens ? c.folder : "data");
        EXPECT_EQ(std::string(levelName), c.opens ? c.name : "demo");
    }
    EXPECT_FALSE(fifo.blocked());
}

class LevelFileRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The small demo, moved to a folder of its own under another name.
        WriteSmallDemo();
        fs::create_directories("levels");
        // With the folder moved there is no "data" left, so a run that fell back to the default
        // paths would not find its level. The files are renamed second, under the folder's new
        // name; the .lit file follows the .kq file because both carry the level's name.
        fs::rename("data", "levels/room");
        fs::rename("levels/room/demo.kq", "levels/room/hall.kq");
        fs::rename("levels/room/demo.lit", "levels/room/hall.lit");
        UseFakeScreens();
        platform::HeadlessBox().Clear();
    }
    ScopedTestDir dir_;
    FakeWindowSystem system_;
};

TEST_F(LevelFileRunTest, TheEditorOpensTheLevelAndNamesItInTheTitle) {
    // The input is queued up front because RunEditor returns only once the whole run is over. The
    // two idle steps account for the two frames expected below.
    PressSpaceToStart(system_);
    system_.ThenIdle(2);
    EXPECT_EQ(RunEditor(system_, "levels/room/hall.kq"), 0);
    EXPECT_EQ(system_.state.title, "Lumaren - hall");
    EXPECT_GE(system_.Frames(), 2u);
    const std::string log = ReadLog();
    // The lightmap's line in the log shows that the level's content was loaded, which the title
    // alone would not prove.
    EXPECT_NE(log.find("Lightmap 0: wall_lm.bmp"), std::string::npos) << log;
    EXPECT_EQ(log.find("Failed"), std::string::npos) << log;
    // The lights go back to the level's own light file, and nothing lands in "data".
    EXPECT_TRUE(fs::exists("levels/room/hall.lit"));
    EXPECT_FALSE(fs::exists("data"));
    EXPECT_TRUE(platform::HeadlessBox().shown().empty());
}

TEST_F(LevelFileRunTest, ALevelThatCannotBeOpenedIsShownAndNothingStarts) {
    EXPECT_EQ(RunEditor(system_, "levels/room/none.kq"), 1);
    ASSERT_EQ(platform::HeadlessBox().shown().size(), 1u);
    EXPECT_EQ(platform::HeadlessBox().shown()[0].caption, "Lumaren");
    EXPECT_EQ(platform::HeadlessBox().shown()[0].text,
              "Cannot open levels/room/none.kq: No such file or directory");
    // Neither a window nor a log exists, so the file is checked before the editor creates either.
    EXPECT_FALSE(system_.state.shown);
    EXPECT_FALSE(fs::exists("log.txt"));
}

TEST_F(LevelFileRunTest, WithoutALevelFileTheTitleIsTheProductAlone) {
    // Undoes the fixture's renames, since a run given no file looks for data/demo.kq. The folder
    // goes first, as the two renames after it use its new path.
    fs::rename("levels/room", "data");
    fs::rename("data/hall.kq", "data/demo.kq");
    fs::rename("data/hall.lit", "data/demo.lit");
    PressSpaceToStart(system_);
    EXPECT_EQ(RunEditor(system_), 0);
    EXPECT_EQ(system_.state.title, "Lumaren");
}

}  // namespace
