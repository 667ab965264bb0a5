// Broken, hostile and odd sources: each gives a clear one-line message or a correct level,
// never a crash, and a failed import leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "imported_level.h"
#include "scene_fixtures.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr char kEngine[] =
    "/usr/share/assimp/models/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb";
constexpr char kInvalidSamples[] = "/usr/share/assimp/models/invalid";
// Its header claims billions of vertices: the read budget must turn that into a message.
constexpr char kSampleBeyondTheBudget[] = "OutOfMemory.off";
#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer ends the process on an allocation it cannot make instead of throwing
// bad_alloc, so that sample is checked by the plain build only.
constexpr bool kFailedAllocationsEndTheProcess = true;
#else
constexpr bool kFailedAllocationsEndTheProcess = false;
#endif

// One generated file and how its import must end. messageStart is a prefix, so a row can leave the
// reader's own wording after "cannot read ...: " open.
struct BadSource {
    const char* label;
    const char* fileName;
    std::string bytes;
    const char* messageStart;  // nullptr: the import succeeds
};

// A unit square split along its diagonal. It uses vertices 1 to 4, so a vertex that a case appends
// is number 5, which is what the added "f 1 2 5" faces refer to.
const std::string kTwoGoodTriangles = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n";

// A bad triangle beside good ones is dropped and the import succeeds: in "mixed.obj" vertices 1, 2
// and 5 lie on one line and "f 3 3 3" is a single point. An index past the vertices is different;
// it fails the whole file although two triangles are good. 1e999 is beyond the range of a double
// and stands for an infinite coordinate.
std::vector<BadSource> BadSources() {
    return {
        {"empty file", "empty.obj", "", "cannot read src/empty.obj: the file is empty"},
        {"not a scene", "noise.glb", "glTF\x02\0\0\0garbage", "cannot read src/noise.glb: "},
        {"faces only", "faces.obj", "f 1 2 3\nf 4 5 6\n", "cannot read src/faces.obj: "},
        {"points and lines only", "lines.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nl 1 2\np 3\n",
         "cannot read src/lines.obj"},
        {"only zero-area triangles", "flat.obj", "v 0 0 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\nf 1 1 2\n",
         "no triangles in src/flat.obj"},
        {"NaN positions", "nan.obj", kTwoGoodTriangles + "v nan 0 0\nf 1 2 5\n", nullptr},
        {"infinite positions", "inf.obj", kTwoGoodTriangles + "v 1e999 0 0\nf 1 2 5\n", nullptr},
        {"zero-area triangles beside good ones", "mixed.obj",
         kTwoGoodTriangles + "v 2 0 0\nf 1 2 5\nf 3 3 3\n", nullptr},
        {"index past the vertices", "index.obj", kTwoGoodTriangles + "f 1 2 99\n",
         "cannot read src/index.obj"},
    };
}

class BadInputTest : public ::testing::Test {
protected:
    // Imports into out/level and checks the outcome; on failure nothing may be left in "out".
    void Expect(const fs::path& source, const char* messageStart) {
        // Made beforehand, so that after a failed import its parent can be searched for anything
        // left behind.
        fs::create_directories("out");
        const ImportRun run = RunImport(source, "out/level");
        if (!messageStart) {
            // ASSERT leaves this helper alone, not the test, so a calling loop still goes on to
            // its next source.
            ASSERT_TRUE(run.ok) << run.error;
            const LevelFacts facts = CheckLevelFolder("out/level", run.summary.levelName);
            // The faces found in the written level must equal the reported count, which catches a
            // dropped triangle that is still counted.
            EXPECT_EQ(facts.faces, run.summary.triangles);
        } else {
            ASSERT_FALSE(run.ok);
            // rfind with position 0 can match at the very start alone, so this is a "starts with"
            // test.
            EXPECT_EQ(run.error.rfind(messageStart, 0), 0u) << run.error;
            EXPECT_EQ(run.error.find('\n'), std::string::npos) << run.error;
            // The streamed part is evaluated only when the check fails, so front() is never called
            // on an empty list.
            EXPECT_TRUE(FilesBelow("out").empty()) << FilesBelow("out").front();
        }
        // The next source needs an unused destination, since a folder with content is refused.
        fs::remove_all("out");
    }
    // The relative paths in these tests lie in this folder; the listing of "." further down relies
    // on it starting out empty.
    ScopedTestDir dir;
};

TEST_F(BadInputTest, GeneratedSources) {
    fs::create_directory("src");
    for (const BadSource& bad : BadSources()) {
        SCOPED_TRACE(bad.label);
        WriteFileBytes(fs::path("src") / bad.fileName, bad.bytes);
        Expect(fs::path("src") / bad.fileName, bad.messageStart);
    }
}

// Read in this process (as a fuzzer reads), every source ends as it does read in a child.
TEST_F(BadInputTest, TheReadEndsAlikeInThisProcess) {
    fs::create_directory("src");
    for (const BadSource& bad : BadSources()) {
        SCOPED_TRACE(bad.label);
        WriteFileBytes(fs::path("src") / bad.fileName, bad.bytes);
        const ImportRun inChild = RunImport(fs::path("src") / bad.fileName, "child");
        const ImportRun here = RunImport(fs::path("src") / bad.fileName, "here",
                                         [](interchange::ImportOptions& options) {
                                             // The single difference between the two runs, so a
                                             // mismatch in outcome, message or triangle count
                                             // comes from where the file was read.
                                             options.readInChildProcess = false;
                                         });
        EXPECT_EQ(here.ok, inChild.ok);
        EXPECT_EQ(here.error, inChild.error);
        EXPECT_EQ(here.summary.triangles, inChild.summary.triangles);
        fs::remove_all("child");
        fs::remove_all("here");
    }
}

TEST_F(BadInputTest, NonFiniteAndFlatTrianglesAreDroppedWithAWarning) {
    // Vertex 5 is the NaN one and vertex 6 lies on the line through 1 and 2. Four faces less one
    // non-finite and one flat leave the two expected below, and each loss has its own warning.
    WriteFileBytes("mixed.obj", kTwoGoodTriangles + "v nan 0 0\nv 2 0 0\nf 1 2 5\nf 1 2 6\n");
    const ImportRun run = RunImport("mixed.obj", "out");
    ASSERT_TRUE(run.ok) << run.error;
    EXPECT_EQ(run.summary.triangles, 2u);
    std::string warnings;
    for (const std::string& warning : run.warnings) warnings += warning + "\n";
    EXPECT_NE(warnings.find("dropped 1 triangles with NaN or infinite positions"),
              std::string::npos) << warnings;
    EXPECT_NE(warnings.find("dropped 1 triangles without area"), std::string::npos) << warnings;
}

TEST_F(BadInputTest, TruncatedBinaryGltf) {
    if (!fs::exists(kEngine)) GTEST_SKIP() << kEngine << " is not installed";
    const std::string whole = ReadFileBytes(kEngine);
    fs::create_directory("src");
    // 12 bytes are just the binary glTF header, 20 add the first chunk's own header, and 1000 and
    // half the file cut inside the content. One byte short is the subtlest cut: nearly everything
    // is there, but less than the header's stated length.
    for (size_t length : {size_t{12}, size_t{20}, size_t{1000}, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(length);
        WriteFileBytes("src/cut.glb", whole.substr(0, length));
        Expect("src/cut.glb", "cannot read src/cut.glb: ");
    }
}

TEST_F(BadInputTest, AssimpsInvalidSamples) {
    if (!fs::is_directory(kInvalidSamples)) GTEST_SKIP() << kInvalidSamples << " is not installed";
    int tried = 0;
    for (const auto& entry : fs::directory_iterator(kInvalidSamples)) {
        if (entry.path().extension() == ".txt") continue;
        if (kFailedAllocationsEndTheProcess && entry.path().filename() == kSampleBeyondTheBudget) {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        fs::create_directories("out");
        const ImportRun run = RunImport(entry.path(), "out/level");
        // Either outcome is accepted for these samples: a level that passes the folder check, or
        // one of the two known messages with nothing left in "out".
        if (run.ok) {
            CheckLevelFolder("out/level", run.summary.levelName);
        } else {
            const bool clear = run.error.rfind("cannot read " + entry.path().string() + ": ", 0) == 0 ||
                               run.error.rfind("no triangles in ", 0) == 0;
            EXPECT_TRUE(clear) << run.error;
            // For this sample a general read error is not enough; the message must say that the
            // budget was exceeded.
            if (entry.path().filename() == kSampleBeyondTheBudget) {
                EXPECT_NE(run.error.find("it needs more than the"), std::string::npos) << run.error;
            }
            EXPECT_TRUE(FilesBelow("out").empty());
        }
        fs::remove_all("out");
        ++tried;
    }
    // Keeps the test from passing when the folder exists but holds hardly any samples.
    EXPECT_GT(tried, 10);
}

TEST_F(BadInputTest, DestinationThatIsNotEmptyIsRefusedAndKept) {
    WriteFileBytes("box.obj", BoxObj());
    fs::create_directory("taken");
    WriteFileBytes("taken/notes.txt", "mine");
    WriteFileBytes("file", "mine");
    // A folder with content, an existing file, a path directly below that file and one deeper
    // below it, where a parent folder cannot be made.
    for (const char* destination : {"taken", "file", "file/out", "file/below/out"}) {
        SCOPED_TRACE(destination);
        const ImportRun run = RunImport("box.obj", destination);
        EXPECT_FALSE(run.ok);
        EXPECT_FALSE(run.error.empty());
    }
    // The listing is exact, so a partly made folder or temporary file from any of the four
    // attempts would show up.
    EXPECT_EQ(FilesBelow("."), (std::vector<std::string>{"box.obj", "file", "taken", "taken/notes.txt"}));
    fs::create_directory("empty");
    // A folder that exists but is empty is accepted. The level takes its name from the source,
    // "box", not from the destination.
    const ImportRun run = RunImport("box.obj", "empty");
    ASSERT_TRUE(run.ok) << run.error;
    CheckLevelFolder("empty", "box");
}

TEST_F(BadInputTest, MissingParentFoldersAreMadeAndRemovedAgainOnFailure) {
    WriteFileBytes("box.obj", BoxObj());
    WriteFileBytes("broken.obj", "f 1 2 3\n");
    fs::create_directory("levels");
    // Of this path only "levels" exists, so the import has to make the parents itself and, on
    // failure, take "new" and "deeper" away again.
    const ImportRun failed = RunImport("broken.obj", "levels/new/deeper/box");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(FilesBelow("levels"), std::vector<std::string>{});
    // The same path must still work after the failed attempt.
    const ImportRun run = RunImport("box.obj", "levels/new/deeper/box");
    ASSERT_TRUE(run.ok) << run.error;
    CheckLevelFolder("levels/new/deeper/box", "box");
    // An exact listing again: a working file or folder left beside "box" would fail it.
    EXPECT_EQ(FilesBelow("levels/new/deeper"),
              (std::vector<std::string>{"box", "box/box.bake", "box/box.kq", "box/box.lit",
                                        "box/box.units", "box/box.view", "box/lightmap00.bmp",
                                        "box/paint.bmp"}));
}

}  // namespace
