/*
 * Checks the level file reader against files from the level writer and against byte strings put
 * together by hand. Many tests build a level from small triangle objects, write it, read it back
 * through ReadLevelFile and compare the result, the level and the log text. A failed read must
 * return 0 and leave the level without counts or arrays, whatever had been read before the fault.
 * Log capture runs from StartTestLog to StopTestLog, so a test that reads several files starts it
 * again for each.
 */
#include "level/level_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "authoring/level_builder.h"
#include "authoring/level_writer.h"
#include "support/test_dir.h"

namespace {

std::string U32(uint32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

// Pads with NULs to the fixed 50-byte name field; a longer text would be cut, and one of exactly
// 50 characters has no terminator.
std::string Name50(const std::string& text) {
    std::string name = text;
    name.resize(50, '\0');
    return name;
}

// One triangle with lightmap coordinates, for kind-1 style objects.
ObjectSpec Triangle(const std::string& name, uint32_t group = 1, uint32_t kind = 1) {
    ObjectSpec objectShape;
    objectShape.group = group;
    objectShape.kind = kind;
    objectShape.name = name;
    objectShape.vertices = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}};
    objectShape.faces = {{{0, 1, 2}}};
    objectShape.lightmapUVs = {{0, 0}, {1, 0}, {0, 1}};
    // Texture 0 and lightmap 1 need two texture names in the level, so tests that add only one
    // name set the lightmap index to 0 where that index is checked.
    objectShape.textureIndex = 0;
    objectShape.lightmapIndex = 1;
    return objectShape;
}

LevelBuilder ThreeObjectLevel() {
    LevelBuilder builder;
    builder.AddTexture("wall.bmp");
    builder.AddTexture("lm0.bmp");
    builder.AddObject(Triangle("first"));
    builder.AddObject(Triangle("second"));
    builder.AddObject(Triangle("third"));
    return builder;
}

// Pointers are tested along with counts, so an array left behind under a zero count also makes the
// level non-empty.
bool IsEmpty(const Level& level) {
    if (level.textureCount || level.textureNames) return false;
    for (uint32_t k = 0; k < kObjectKindCount; ++k) {
        if (level.objectCounts[k] || level.objects[k]) return false;
    }
    return true;
}

class LevelFileTest : public ::testing::Test {
protected:
    void SetUp() override { StartTestLog(); }
    // Ends the log that SetUp started, so it serves one read per test. The result goes to
    // lastResult because the log text is the return value.
    std::string ReadAndLog(Level& level, const char* path) {
        int result = ReadLevelFile(level, path);
        lastResult = result;
        return StopTestLog();
    }
    ScopedTestDir dir;
    int lastResult = -1;
};

TEST_F(LevelFileTest, EmptyLevelOf24Bytes) {
    // One texture count and five group counts of four bytes each make the 24 bytes.
    WriteFileBytes("empty.kq", U32(0) + U32(0) + U32(0) + U32(0) + U32(0) + U32(0));
    Level level{};
    std::string log = ReadAndLog(level, "empty.kq");
    EXPECT_EQ(lastResult, 1);
    EXPECT_TRUE(IsEmpty(level));
    EXPECT_EQ(log,
              "Reading file empty.kq\n0 textures\n"
              "Obj type 0: 0 objects\nObj type 1: 0 objects\nObj type 2: 0 objects\n"
              "Obj type 3: 0 objects\nObj type 4: 0 objects\n");
}

TEST_F(LevelFileTest, ReadsBackWhatTheWriterWrote) {
    LevelBuilder builder = ThreeObjectLevel();
    ObjectSpec moved = Triangle("moved", 4, 4);
    // Element 12 is the x translation. The builder's bounds include it, so the triangle's smallest
    // x of 0 becomes 10 in the file.
    moved.matrix[12] = 10;
    moved.reserved = 0xDEADBEEF;
    builder.AddObject(moved);
    ASSERT_TRUE(WriteLevelFile(builder.Build(), "three.kq"));

    Level level{};
    std::string log = ReadAndLog(level, "three.kq");
    ASSERT_EQ(lastResult, 1);
    EXPECT_EQ(level.textureCount, 2u);
    EXPECT_STREQ(level.textureNames[1].text, "lm0.bmp");
    EXPECT_EQ(level.objectCounts[1], 3u);
    EXPECT_EQ(level.objectCounts[4], 1u);
    const LevelObject& third = level.objects[1][2];
    EXPECT_STREQ(third.name.text, "third");
    EXPECT_EQ(third.meshes[0].vertexCount, 3u);
    EXPECT_EQ(third.meshes[0].faces[0].indices[2], 2u);
    EXPECT_EQ(third.lightmapIndex, 1u);
    EXPECT_EQ(third.lightmapUVs[1].u, 1.0f);
    const LevelObject& fourth = level.objects[4][0];
    EXPECT_EQ(fourth.reserved, 0xDEADBEEFu);
    EXPECT_EQ(fourth.meshes[0].matrix[12], 10.0f);
    EXPECT_EQ(fourth.meshes[0].bounds[0], 10.0f);  // bounds stored as given, in world space
    EXPECT_NE(log.find("Tx 0: wall.bmp\nTx 1: lm0.bmp\n"), std::string::npos);
    EXPECT_NE(log.find("Reading KQ object second\n\nReading KQ object third\n\n"),
              std::string::npos);
    ReleaseLevel(level);
    EXPECT_TRUE(IsEmpty(level));
}

// The record's own kind decides its layout; the group only decides the array.
TEST_F(LevelFileTest, KindOfTheRecordDecidesTheLayout) {
    // The kind-2 and kind-7 records stand before "last" in group 1. If the reader took a wrong
    // number of bytes for either, "last" would come out with a wrong name or the read would fail.
    LevelBuilder builder;
    builder.AddTexture("t.bmp");
    builder.AddObject(Triangle("two meshes", 1, 2));
    builder.AddObject(Triangle("odd kind", 1, 7));
    builder.AddObject(Triangle("plain", 0, 0));
    builder.AddObject(Triangle("pair", 3, 3));
    ObjectSpec last = Triangle("last");
    last.lightmapIndex = 0;
    builder.AddObject(last);
    Level written = builder.Build();
    written.objects[1][0].lightmapIndex = 0;
    ASSERT_TRUE(WriteLevelFile(written, "kinds.kq"));

    Level level{};
    ReadAndLog(level, "kinds.kq");
    ASSERT_EQ(lastResult, 1);
    ASSERT_EQ(level.objectCounts[1], 3u);
    EXPECT_EQ(level.objects[1][0].kind, 2u);
    EXPECT_EQ(level.objects[1][0].meshes[1].vertexCount, 3u);
    EXPECT_EQ(level.objects[1][0].lightmapUVs[2].v, 1.0f);
    EXPECT_EQ(level.objects[1][1].kind, 7u);
    // The spec had lightmap coordinates and lightmap index 1, so null and 0 show that a record of
    // kind 7 is read without them.
    EXPECT_EQ(level.objects[1][1].lightmapUVs, nullptr);
    EXPECT_EQ(level.objects[1][1].lightmapIndex, 0u);
    EXPECT_STREQ(level.objects[1][2].name.text, "last");
    EXPECT_EQ(level.objects[3][0].meshes[1].faceCount, 1u);
}

TEST_F(LevelFileTest, FiftyCharacterNamesStayFiftyCharacters) {
    const std::string name(50, 'n');
    LevelBuilder builder;
    builder.AddTexture(std::string(50, 't'));
    ObjectSpec objectShape = Triangle(name);
    objectShape.lightmapIndex = 0;
    builder.AddObject(objectShape);
    ASSERT_TRUE(WriteLevelFile(builder.Build(), "names.kq"));

    Level level{};
    std::string log = ReadAndLog(level, "names.kq");
    ASSERT_EQ(lastResult, 1);
    // The field in the file has no room for a NUL, so the text in memory needs one after the 50
    // characters; without it this string would run on into the bytes behind.
    EXPECT_EQ(std::string(level.objects[1][0].name.text), name);
    EXPECT_EQ(std::string(level.textureNames[0].text), std::string(50, 't'));
    EXPECT_NE(log.find("Reading KQ object " + name + "\n"), std::string::npos);
}

TEST_F(LevelFileTest, FileCutInsideTheThirdObjectLeavesAnEmptyLevel) {
    ASSERT_TRUE(WriteLevelFile(ThreeObjectLevel().Build(), "full.kq"));
    std::string bytes = ReadFileBytes("full.kq");
    // Header: 4 + 2 x 50 + 20; each object: 66 + 96 + 3 x 20 + 6 + 3 x 8 = 252 bytes.
    const size_t thirdStart = 124 + 2 * 252;
    // The third object starts at 124 + 504 = 628. Its kind, name and vertex count take 4 + 50 + 4
    // = 58 bytes, so a cut after 70 leaves 12 of the 60 bytes its vertices need. By then the name
    // is logged, and two whole objects have to be discarded.
    WriteFileBytes("cut.kq", bytes.substr(0, thirdStart + 70));

    Level level{};
    std::string log = ReadAndLog(level, "cut.kq");
    EXPECT_EQ(lastResult, 0);
    EXPECT_TRUE(IsEmpty(level));
    EXPECT_NE(log.find("Reading KQ object third\nFailed reading i/p file\n\n"), std::string::npos);
    EXPECT_EQ(log.find("Failed reading i/p file\n"), log.rfind("Failed reading i/p file\n"));
    EXPECT_TRUE(log.ends_with("Failed reading i/p file\n\n"));
}

TEST_F(LevelFileTest, MissingFileIsAFailedRead) {
    Level level{};
    std::string log = ReadAndLog(level, "none.kq");
    EXPECT_EQ(lastResult, 0);
    EXPECT_EQ(log, "Reading file none.kq\nFailed reading i/p file\n");
}

TEST_F(LevelFileTest, CountLinesAlreadyWrittenStayWhenALaterCountIsMissing) {
    // The texture count and the counts of groups 0 and 1 are there; the read fails at the count of
    // group 2, after two group lines.
    WriteFileBytes("counts.kq", U32(0) + U32(0) + U32(0));
    Level level{};
    std::string log = ReadAndLog(level, "counts.kq");
    EXPECT_EQ(lastResult, 0);
    EXPECT_EQ(log,
              "Reading file counts.kq\n0 textures\nObj type 0: 0 objects\n"
              "Obj type 1: 0 objects\nFailed reading i/p file\n");
}

// Counts are checked against the bytes left before anything is allocated.
TEST_F(LevelFileTest, HugeCountsFailBeforeAllocating) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string meshHead = U32(1) + Name50("obj");
    // Each count asks for far more than the file holds: 0x40000000 faces of 6 bytes would be 6
    // GiB, with 100 bytes left. The face case has a vertex count of 0 so that its face count
    // follows at once.
    const Case cases[] = {
        {"texture count", U32(0xFFFFFFFF) + Name50("a")},
        {"object count", U32(0) + U32(0) + U32(0x7FFFFFFF) + U32(0) + U32(0) + U32(0)},
        {"vertex count", U32(0) + U32(0) + U32(1) + U32(0) + U32(0) + U32(0) + meshHead +
                             U32(0xFFFFFFF0) + std::string(100, '\0')},
        {"face count", U32(0) + U32(0) + U32(1) + U32(0) + U32(0) + U32(0) + meshHead + U32(0) +
                           U32(0x40000000) + std::string(100, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartTestLog();
        WriteFileBytes("huge.kq", c.bytes);
        Level level{};
        EXPECT_EQ(ReadLevelFile(level, "huge.kq"), 0);
        EXPECT_TRUE(IsEmpty(level));
        EXPECT_NE(StopTestLog().find("Failed reading i/p file\n"), std::string::npos);
    }
}

// Indices the rest of the program trusts are checked for the objects it uses.
TEST_F(LevelFileTest, BrokenIndicesOfUsedObjectsFailTheLoad) {
    struct Case {
        const char* what;
        void (*breakIt)(ObjectSpec&);
        const char* logLine;
    };
    // Vertex 3 and texture 2 are the first values past their tables of three vertices and two
    // names, so a check that let an index equal the count would show up here.
    const Case cases[] = {
        {"face index", [](ObjectSpec& s) { s.faces[0].indices[1] = 3; },
         "Object bad: face 0 uses vertex 3 of 3\n"},
        {"texture index", [](ObjectSpec& s) { s.textureIndex = 2; },
         "Object bad: texture index 2, but only 2 textures\n"},
        {"lightmap index", [](ObjectSpec& s) { s.lightmapIndex = 9; },
         "Object bad: lightmap index 9, but only 2 textures\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelBuilder builder;
        builder.AddTexture("a.bmp");
        builder.AddTexture("b.bmp");
        builder.AddObject(Triangle("good"));
        ObjectSpec bad = Triangle("bad");
        c.breakIt(bad);
        builder.AddObject(bad);
        // The same fault in an object that is only kept does not matter.
        ObjectSpec kept = Triangle("kept", 0, 0);
        c.breakIt(kept);
        builder.AddObject(kept);
        ASSERT_TRUE(WriteLevelFile(builder.Build(), "bad.kq"));
        StartTestLog();
        Level level{};
        EXPECT_EQ(ReadLevelFile(level, "bad.kq"), 0);
        EXPECT_TRUE(IsEmpty(level));
        // The index message has to close the log, so the general failure line does not follow it.
        EXPECT_TRUE(StopTestLog().ends_with(c.logLine));
    }
}

// The load in the test above fails because of "bad", so it takes a file whose only faults lie in a
// kept object to show that they are let through. Here index 77 meets three vertices and texture 5
// meets one name.
TEST_F(LevelFileTest, FaultsInKeptObjectsDoNotFailTheLoad) {
    LevelBuilder builder;
    builder.AddTexture("a.bmp");
    ObjectSpec kept = Triangle("kept", 2, 0);
    kept.faces[0].indices[0] = 77;
    kept.textureIndex = 5;
    builder.AddObject(kept);
    ASSERT_TRUE(WriteLevelFile(builder.Build(), "kept.kq"));
    Level level{};
    ReadAndLog(level, "kept.kq");
    EXPECT_EQ(lastResult, 1);
}

// Every prefix of a valid file must fail cleanly with an empty level; only the whole file
// (or more) reads.
TEST_F(LevelFileTest, EveryTruncationFailsCleanly) {
    LevelBuilder builder = ThreeObjectLevel();
    // These add records with two meshes, so that cuts also fall inside a second mesh.
    builder.AddObject(Triangle("pair", 3, 3));
    builder.AddObject(Triangle("shared", 2, 2));
    ASSERT_TRUE(WriteLevelFile(builder.Build(), "full.kq"));
    const std::string bytes = ReadFileBytes("full.kq");
    // Ends the log from SetUp; each length gets one of its own.
    StopTestLog();
    for (size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        WriteFileBytes("cut.kq", bytes.substr(0, length));
        StartTestLog();
        Level level{};
        EXPECT_EQ(ReadLevelFile(level, "cut.kq"), 0);
        EXPECT_TRUE(IsEmpty(level));
        const std::string log = StopTestLog();
        EXPECT_EQ(log.find("Failed reading i/p file\n"), log.rfind("Failed reading i/p file\n"));
    }
    WriteFileBytes("long.kq", bytes + "trailing bytes");
    Level level{};
    EXPECT_EQ(ReadLevelFile(level, "long.kq"), 1);
}

}  // namespace
