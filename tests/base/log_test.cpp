/*
 * Checks the text that the logging functions leave in the log file, and that they carry on when no
 * file can be opened. Most tests open a log in a folder of their own, write with LogMessage and
 * compare what StopTestLog returns with the exact bytes expected.
 */
#include "base/log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/message_box.h"
#include "support/test_dir.h"

namespace {

TEST(Log, WritesTextsAsFormattedAndKeepsPercentInValues) {
    ScopedTestDir dir;
    StartTestLog();
    LogMessage("Log file\n\n");
    // The percent signs sit in the argument, so formatting the finished text a second time would
    // spoil them.
    LogMessage("Reading file %s\n", "100%done%s.kq");
    LogMessage("%u textures\n", 3u);
    EXPECT_EQ(StopTestLog(), "Log file\n\nReading file 100%done%s.kq\n3 textures\n");
}

TEST(Log, EveryTextIsOnDiskBeforeTheFileIsClosed) {
    ScopedTestDir dir;
    StartTestLog();
    LogMessage("Shutdown\n");
    // Read before LogCleanup: text still waiting in a buffer would be missing here.
    EXPECT_EQ(ReadFileBytes("log.txt"), "Shutdown\n");
    LogCleanup();
}

TEST(Log, CutsFormattedTextsAt1023Characters) {
    ScopedTestDir dir;
    StartTestLog();
    const std::string longName(2000, 'x');
    LogMessage("Loading %s\n", longName.c_str());
    const std::string written = StopTestLog();
    ASSERT_EQ(written.size(), 1023u);
    // "Loading " takes 8 characters, so 1015 of the 2000 x's fit and the newline is lost.
    EXPECT_EQ(written, ("Loading " + longName).substr(0, 1023));
}

TEST(Log, OpeningTwiceTruncatesAgain) {
    ScopedTestDir dir;
    StartTestLog();
    LogMessage("first run\n");
    LogInit("log.txt");
    LogMessage("second\n");
    EXPECT_EQ(StopTestLog(), "second\n");
}

TEST(Log, RunsOnWithoutALogWhenTheFolderIsNotWritable) {
    ScopedTestDir dir;
    mkdir("locked", 0500);
    // The parent folder does not exist, so opening fails even for a user whom mode 0500 does not
    // stop.
    LogInit("locked/missing/log.txt");
    LogMessage("nothing to see %u\n", 1u);  // must not crash
    LogCleanup();
    SUCCEED();
}

TEST(Log, ShowMessageUsesTheBoxAndWritesNothingToTheLog) {
    ScopedTestDir dir;
    // The box is shared by the whole process; earlier messages would upset the count below.
    platform::HeadlessBox().Clear();
    StartTestLog();
    ShowMessage("No light selected");
    EXPECT_EQ(StopTestLog(), "");
    ASSERT_EQ(platform::HeadlessBox().shown().size(), 1u);
    EXPECT_EQ(platform::HeadlessBox().shown()[0].caption, "Vantrel");
    EXPECT_EQ(platform::HeadlessBox().shown()[0].text, "No light selected");
}

TEST(Log, LoggingBeforeInitDoesNothing) {
    LogCleanup();
    LogMessage("ignored %s\n", "value");
    ShowMessage("ignored");
    SUCCEED();
}

}  // namespace
