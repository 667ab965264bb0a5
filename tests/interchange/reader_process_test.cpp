// The source is read in a child process: a reader that crashes, aborts, loops or runs out of
// memory ends the import with one line and leaves nothing behind, and a signal that ends the
// import mid-way leaves nothing either.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <thread>

#include "imported_level.h"
#include "interchange/isolated_read.h"
#include "interchange/scene_reader.h"
#include "scene_fixtures.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr char kStopped[] = "the importer stopped on this file: ";

// Each test starts with box.obj as its one source, which ASignalMidImportLeavesNothing relies on
// when it compares the whole file list.
class ReaderProcessTest : public ::testing::Test {
protected:
    void SetUp() override { WriteFileBytes("box.obj", BoxObj()); }

    // The import of `source` into made/for/level fails with a line starting `messageStart`,
    // and nothing is left but the sources.
    void ExpectStopped(const fs::path& source, void (*adjust)(interchange::ImportOptions&),
                       const std::string& messageStart) {
        // The list holds folders as well as files, so made and made/for must be gone again too.
        // Files a test wrote earlier are in it and do not count as leftovers.
        const auto before = FilesBelow(".");
        const ImportRun run = RunImport(source, "made/for/level", adjust);
        // Returns from this helper only; the caller's loop goes on with its next case.
        ASSERT_FALSE(run.ok);
        EXPECT_EQ(run.error.rfind(messageStart, 0), 0u) << run.error;
        EXPECT_NE(run.error.find(" while reading " + source.string()), std::string::npos)
            << run.error;
        EXPECT_EQ(run.error.find('\n'), std::string::npos) << run.error;
        EXPECT_EQ(FilesBelow("."), before);
    }
    ScopedTestDir dir;
};

TEST_F(ReaderProcessTest, AReaderThatFailsBecomesOneLine) {
    struct Case {
        const char* label;
        void (*adjust)(interchange::ImportOptions&);
        const char* reason;
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case.
    // beforeRead acts in the reading process; in the test's own, the abort case would end the
    // whole test run.
    const Case cases[] = {
        {"segmentation fault",
         [](interchange::ImportOptions& o) {
             o.reader.beforeRead = [] {
                 signal(SIGSEGV, SIG_DFL);  // past any sanitizer's handler
                 raise(SIGSEGV);
             };
         },
         "it crashed (segmentation fault)"},
        {"abort", [](interchange::ImportOptions& o) { o.reader.beforeRead = [] { abort(); }; },
         "it aborted"},
        {"endless loop",
         [](interchange::ImportOptions& o) {
             o.reader.timeLimitSeconds = 0.2;
             o.reader.beforeRead = [] {
                 // pause() uses no processor time, so the limit has to count elapsed time to end
                 // this case.
                 for (;;) pause();
             };
         },
         "it took longer than 0.2 s"},
        {"out of memory",
         [](interchange::ImportOptions& o) {
             o.reader.beforeRead = [] { throw std::bad_alloc(); };
         },
         "it ran out of memory"},
        {"an exit without a result",
         [](interchange::ImportOptions& o) { o.reader.beforeRead = [] { _exit(3); }; },
         "it ended without a result (exit status 3)"},
        {"killed, as by the system when memory runs out",
         [](interchange::ImportOptions& o) { o.reader.beforeRead = [] { raise(SIGKILL); }; },
         "it was killed"},
        {"another signal",
         [](interchange::ImportOptions& o) { o.reader.beforeRead = [] { raise(SIGUSR1); }; },
         "it was ended by a signal (user defined signal 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The tail " while reading" must follow the reason at once, as in "the importer stopped on
        // this file: it aborted while reading box.obj", so extra words after a reason fail the
        // case.
        ExpectStopped("box.obj", c.adjust, kStopped + std::string(c.reason) + " while reading");
    }
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizers end a process that crashes with their report's abort.
constexpr bool kCrashesShowAsCrashes = false;
#else
constexpr bool kCrashesShowAsCrashes = true;
#endif

// Inputs on which Debian 12's assimp crashes, aborts and loops (the glTF five times deeper than
// the depth that overflows an 8 MB stack).
TEST_F(ReaderProcessTest, FilesThatBreakTheReaderBecomeOneLine) {
    // Empty under the address sanitizer, where the crash is reported as something else: the prefix
    // check then covers only kStopped.
    const std::string crashed = kCrashesShowAsCrashes ? "it crashed (segmentation fault)" : "";
    const struct {
        const char* fileName;
        std::string bytes;
        std::string reason;
        void (*adjust)(interchange::ImportOptions&);
    } cases[] = {
        {"deep.gltf", NestedNodesGltf(100000), crashed, nullptr},
        {"stray.md5mesh", Md5MeshWithAStrayJoint(), crashed, nullptr},
        {"faceless.ply", PlyWithoutItsFaces(), "it aborted", nullptr},
        {"modelless.3mf", ThreeMfWithoutItsModel(), "it aborted", nullptr},
        {"endless.ply", PlyPromisingEndlessFaces(), "it took longer than 0.5 s",
         [](interchange::ImportOptions& o) { o.reader.timeLimitSeconds = 0.5; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        // Written before ExpectStopped takes its file list, so the input counts as a source.
        WriteFileBytes(c.fileName, c.bytes);
        ExpectStopped(c.fileName, c.adjust, kStopped + c.reason);
    }
}

// Reads one file twice, directly into `here` and through a child into `there`, so a compared field
// that is lost on the way back shows as a difference.
TEST_F(ReaderProcessTest, TheChildReadsWhatThisProcessReads) {
    WriteFileBytes("box.mtl", PaintMtl("0.5 0.25 1", "wood.png"));
    WriteFileBytes("textured.obj", BoxObj("box.mtl", 3));
    interchange::SourceScene here, there;
    std::string error;
    ASSERT_TRUE(interchange::ReadSourceScene("textured.obj", here, error)) << error;
    const auto read = [](interchange::SourceScene& scene, std::string& reason) {
        return interchange::ReadSourceScene("textured.obj", scene, reason);
    };
    ASSERT_EQ(interchange::ReadInChildProcess(read, {}, 1 << 20, there, error),
              interchange::IsolatedRead::Read)
        << error;
    ASSERT_EQ(there.meshes.size(), here.meshes.size());
    EXPECT_EQ(there.meshes[0].positions, here.meshes[0].positions);
    EXPECT_EQ(there.meshes[0].textureUVs, here.meshes[0].textureUVs);
    EXPECT_EQ(there.meshes[0].indices, here.meshes[0].indices);
    ASSERT_EQ(there.materials.size(), here.materials.size());
    EXPECT_EQ(there.materials.back().texture.filePath, here.materials.back().texture.filePath);
    EXPECT_EQ(memcmp(there.materials.back().baseColor, here.materials.back().baseColor,
                     sizeof here.materials.back().baseColor),
              0);

    // A refusal keeps the reader's own words; a result past the limit is refused.
    const auto refuse = [](interchange::SourceScene&, std::string& reason) {
        reason = "not a scene";
        return false;
    };
    EXPECT_EQ(interchange::ReadInChildProcess(refuse, {}, 1 << 20, there, error),
              interchange::IsolatedRead::Refused);
    EXPECT_EQ(error, "not a scene");
    // 100 bytes are too few for the box and come to 0 in whole megabytes, hence the "0 MB" below.
    EXPECT_EQ(interchange::ReadInChildProcess(read, {}, 100, there, error),
              interchange::IsolatedRead::Stopped);
    EXPECT_EQ(error, "it sent back more than the 0 MB a scene of this file may take");
    // The first call filled `there`, so an empty mesh list means that a later call cleared it.
    EXPECT_TRUE(there.meshes.empty());
}

// The reading process writes its id here and waits, so a test can signal the import mid-way.
int readerReady = -1;

// A missing stat file makes the extraction fail, which counts as gone; so does state Z, a process
// that has ended but is not reaped yet. The name is read up to a space, so it must contain none.
bool Gone(pid_t process) {
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string pid, name, state;
    return !(stat >> pid >> name >> state) || state == "Z";
}

TEST_F(ReaderProcessTest, ASignalMidImportLeavesNothing) {
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        // The import runs in a process of its own, since the signal has to end it and not the
        // test.
        const pid_t importer = fork();
        if (importer == 0) {
            close(ready[0]);
            // The lambdas below cannot capture, so the pipe's end reaches the reading process
            // through this global.
            readerReady = ready[1];
            RunImport("box.obj", "made/for/level", [](interchange::ImportOptions& o) {
                o.reader.beforeRead = [] {
                    const pid_t self = getpid();
                    if (write(readerReady, &self, sizeof self) != sizeof self) _exit(5);
                    for (;;) pause();
                };
            });
            _exit(4);  // the signal should have ended the import
        }
        // With this copy open, the read below would wait for ever if importer and reader ended
        // before writing; closed, it returns 0 and the assertion fails.
        close(ready[1]);
        pid_t reader = 0;
        // Blocks until the reader is in its hook, so the signal arrives with the import under way.
        ASSERT_EQ(read(ready[0], &reader, sizeof reader), ssize_t(sizeof reader));
        close(ready[0]);
        EXPECT_EQ(FilesBelow("made").size(), 2u) << "the staging folder waits in made/for";
        kill(importer, signal);
        int status = 0;
        ASSERT_EQ(waitpid(importer, &status, 0), importer);
        // The importer has to die of the signal itself, not clean up and exit; exit 4 here would
        // mean that RunImport returned.
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_EQ(FilesBelow("."), std::vector<std::string>{"box.obj"});
        // The reader ends with its importer (as a zombie of init until reaped).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The reader is a grandchild, which waitpid cannot wait for, so its end is polled for up
        // to 10 seconds.
        while (!Gone(reader) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(Gone(reader));
    }
}

}  // namespace
