// A FIFO (or any file that is not a regular file) where the level expects one of its files is
// refused at once, and the load goes on exactly as it does when that file cannot be opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "authoring/level_builder.h"
#include "level/level_file.h"
#include "level/picture_files.h"
#include "level/textures.h"
#include "support/guarded_fifo.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int result = -1;
    std::string log;
    bool blocked = false;
};

// Runs `load` in a fresh folder holding `pictures` (4 x 4 BMPs, in "Mips" where named so),
// with `special` a FIFO or, when `asFifo` is false, not there at all.
template <typename Load>
Outcome LoadBeside(const std::vector<std::string>& pictures, const std::string& special,
                   bool asFifo, Load load) {
    ScopedTestDir dir;
    fs::create_directory("Mips");
    for (const std::string& picture : pictures) WriteSolidBmp(picture, 4, 4, {0, 0, 255});
    std::optional<GuardedFifo> fifo;
    if (asFifo) fifo.emplace(special);
    StartTestLog();
    Outcome outcome;
    outcome.result = load();
    outcome.log = StopTestLog();
    outcome.blocked = fifo && fifo->blocked();
    return outcome;
}

int LoadTexturesOf(const std::string& name) {
    LevelBuilder builder;
    builder.AddTexture(name);
    const Level level = builder.Build();
    const int result = LoadTextures(level);
    ReleaseTextures();
    return result;
}

TEST(NonRegularFiles, AreRefusedLikeFilesThatCannotBeOpened) {
    struct Case {
        const char* label;
        std::vector<std::string> pictures;
        std::string special;
        int result;  // of the load, either way
    };
    const Case cases[] = {
        {"texture", {}, "wall.bmp", 0},
        {"mip level", {"wall.bmp"}, "Mips/01wall.bmp", 1},
        {"alpha companion", {"wall.bmp"}, "wall_a.bmp", 1},
        {"alpha companion's mip level", {"wall.bmp", "wall_a.bmp", "Mips/01wall.bmp"},
         "Mips/01wall_a.bmp", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto load = [] { return LoadTexturesOf("wall.bmp"); };
        const Outcome fifo = LoadBeside(c.pictures, c.special, true, load);
        const Outcome missing = LoadBeside(c.pictures, c.special, false, load);
        EXPECT_FALSE(fifo.blocked);
        EXPECT_EQ(fifo.result, c.result);
        EXPECT_EQ(missing.result, c.result);
        EXPECT_EQ(fifo.log, missing.log);
    }
    SCOPED_TRACE("level file");
    const auto load = [] {
        Level level{};
        return ReadLevelFile(level, "level.kq");
    };
    const Outcome fifo = LoadBeside({}, "level.kq", true, load);
    const Outcome missing = LoadBeside({}, "level.kq", false, load);
    EXPECT_FALSE(fifo.blocked);
    EXPECT_EQ(fifo.result, 0);
    EXPECT_EQ(fifo.log, "Reading file level.kq\nFailed reading i/p file\n");
    EXPECT_EQ(fifo.log, missing.log);
}

}  // namespace
