// What a Quake 3 map or package may make the import read and write: only regular files in the
// source's folder and below (links resolved) unless outside paths are allowed, and no name in
// the map, its scripts or its packages ever leads a write out of the output folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "imported_level.h"
#include "level/bmp.h"
#include "level/image_writer.h"
#include "quake3_map_fixture.h"
#include "support/guarded_fifo.h"
#include "support/test_dir.h"

namespace {

namespace fs = std::filesystem;
namespace q3 = quake3_fixture;

constexpr int kShaderLump = 1;
constexpr size_t kShaderRecord = 72;  // a 64-byte name, surface and content flags
constexpr std::array<int, 3> kWallColour = {200, 100, 50};

std::string Joined(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    return joined;
}

void WriteFiles(const fs::path& folder, const q3::Files& files) {
    for (const auto& [name, bytes] : files) {
        fs::create_directories((folder / name).parent_path());
        WriteFileBytes(folder / name, bytes);
    }
}

std::string Picture(const std::string& name) {
    for (const auto& [entry, bytes] : q3::RoomPictures()) {
        if (entry == name) return bytes;
    }
    return {};
}

// The map with its shader `index` (0 wall, 1 floor, 2 patch, 4 lamp) renamed; names of up to
// 63 characters fit.
std::string WithShaderName(std::string map, int index, const std::string& name) {
    int32_t offset;
    memcpy(&offset, map.data() + 8 + 8 * kShaderLump, sizeof offset);
    char field[64] = {};
    strncpy(field, name.c_str(), sizeof field - 1);
    memcpy(map.data() + offset + kShaderRecord * index, field, sizeof field);
    return map;
}

// The middle texel's red, green and blue of every BMP in the folder.
std::vector<std::array<int, 3>> Colours(const fs::path& folder) {
    std::vector<std::array<int, 3>> colours;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ImagePixels image{};
        if (entry.path().extension() != ".bmp" || ReadBmp(entry.path().c_str(), image) != 1) {
            continue;
        }
        const uint8_t* bgr = PixelAt(image, image.width / 2, image.height / 2);
        colours.push_back({bgr[2], bgr[1], bgr[0]});
    }
    return colours;
}

bool HasColour(const fs::path& folder, const std::array<int, 3>& colour) {
    const auto colours = Colours(folder);
    return std::find(colours.begin(), colours.end(), colour) != colours.end();
}

void AllowOutsidePaths(interchange::ImportOptions& options) {
    options.outsidePaths = interchange::OutsidePaths::Allowed;
}

class Quake3ConfinementTest : public ::testing::Test {
protected:
    std::string Absolute(const fs::path& path) const { return (dir.path() / path).string(); }
    ScopedTestDir dir;
};

// Shader names and script stages that climb out of their folder, start at the root or use
// backslashes, with package entries and files at the places they would lead to: none is
// read, and every file the import writes lies in the output folder under a plain name.
TEST_F(Quake3ConfinementTest, NamesInTheMapOrPackageNeverLeadOutside) {
    const std::string absolute = Absolute("elsewhere/wall");
    std::string map = q3::RoomMap();
    map = WithShaderName(map, 0, "../../../wall");
    map = WithShaderName(map, 1, absolute);
    map = WithShaderName(map, 2, "textures\\..\\..\\..\\wall");
    map = WithShaderName(map, 4, "textures/test/climber");
    const std::string wall = Picture("textures/test/wall.tga");
    const q3::Files climbing = {
        {"../../../wall.tga", wall},
        {absolute + ".tga", wall},
        {"textures\\..\\..\\..\\wall.tga", wall},
        {"scripts/climb.shader",
         "textures/test/climber\n{\n\t{\n\t\tmap ../../../wall.tga\n\t}\n}\n"},
    };
    // Where the names lead from the source's folder, deep/a/b/src.
    WriteFileBytes("deep/wall.tga", wall);
    fs::create_directories("elsewhere");
    WriteFileBytes("elsewhere/wall.tga", wall);

    fs::create_directories("deep/a/b/src/scripts");
    WriteFileBytes("deep/a/b/src/room.bsp", map);
    WriteFileBytes("deep/a/b/src/scripts/climb.shader", climbing.back().second);
    q3::Files packaged = climbing;
    packaged.push_back({"maps/room.bsp", map});
    ASSERT_TRUE(q3::WritePackage("deep/a/b/src/room.pk3", packaged));

    for (const char* source : {"deep/a/b/src/room.bsp", "deep/a/b/src/room.pk3"}) {
        SCOPED_TRACE(source);
        const std::vector<std::string> before = FilesBelow(".");
        const ImportRun run = RunImport(source, "deep/a/b/out", AllowOutsidePaths);
        ASSERT_TRUE(run.ok) << run.error;
        for (const std::string& file : FilesBelow(".")) {
            if (std::find(before.begin(), before.end(), file) == before.end()) {
                EXPECT_TRUE(file == "deep/a/b/out" || file.rfind("deep/a/b/out/", 0) == 0)
                    << file << " written outside the output folder";
            }
        }
        CheckLevelFolder("deep/a/b/out", "room");
        EXPECT_FALSE(HasColour("deep/a/b/out", kWallColour)) << "a picture found by climbing";
        EXPECT_NE(Joined(run.warnings)
                      .find("no picture found for 4 shaders, drawn in grey: ../../../wall, " +
                            absolute + ", textures\\..\\..\\..\\wall, textures/test/climber\n"),
                  std::string::npos)
            << Joined(run.warnings);
        fs::remove_all("deep/a/b/out");
    }
}

// Files the map finds in its folder or beside it that lead outside it, or that are no regular
// file: each is refused at once with a line naming it, the rest of the map imports, and
// allowing outside paths reads the ones outside.
TEST_F(Quake3ConfinementTest, FilesOutsideOrNotRegularAreRefusedByName) {
    const std::string game = Absolute("game");
    struct Case {
        const char* label;
        const char* link;    // in game, a link to ../outside/NAME or, when fifo, a FIFO
        bool fifo;
        std::string refusal;  // the warning that holds the refusal
    };
    const std::string outside = " lies outside " + game +
                                ", the source's folder (--allow-outside-paths reads it)";
    const Case cases[] = {
        {"picture through a link", "textures/test/wall.tga", false,
         "cannot use the picture textures/test/wall.tga: refused game/textures/test/wall.tga: " +
             Absolute("outside/textures/test/wall.tga") + outside},
        {"shader script through a link", "scripts/test.shader", false,
         "left out the shader script scripts/test.shader: refused game/scripts/test.shader: " +
             Absolute("outside/scripts/test.shader") + outside},
        {"package through a link", "pak0.pk3", false,
         "left out the package game/pak0.pk3: refused game/pak0.pk3: " +
             Absolute("outside/pak0.pk3") + outside},
        {"picture as a FIFO", "textures/test/wall.tga", true,
         "cannot use the picture textures/test/wall.tga: refused "
         "game/textures/test/wall.tga: it is not a regular file"},
        {"package as a FIFO", "pak0.pk3", true,
         "left out the package game/pak0.pk3: refused game/pak0.pk3: it is not a regular "
         "file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::create_directories("game");
        WriteFileBytes("game/room.bsp", q3::RoomMap());
        WriteFiles("game", q3::RoomPictures());
        WriteFiles("game", q3::RoomScripts());
        WriteFiles("outside", q3::RoomPictures());
        WriteFiles("outside", q3::RoomScripts());
        ASSERT_TRUE(q3::WritePackage("outside/pak0.pk3", q3::RoomPictures()));
        const fs::path link = fs::path("game") / c.link;
        fs::remove(link);
        std::optional<GuardedFifo> fifo;
        if (c.fifo) {
            fifo.emplace(link);
        } else {
            fs::create_symlink(fs::relative(fs::path("outside") / c.link, link.parent_path()),
                               link);
        }

        const ImportRun refused = RunImport("game/room.bsp", "refused");
        ASSERT_TRUE(refused.ok) << refused.error;
        EXPECT_NE(Joined(refused.warnings).find(c.refusal + "\n"), std::string::npos)
            << Joined(refused.warnings);
        CheckLevelFolder("refused", "room");
        if (c.fifo) {
            EXPECT_FALSE(fifo->blocked());
            fifo.reset();
        } else {
            const ImportRun allowed = RunImport("game/room.bsp", "allowed", AllowOutsidePaths);
            ASSERT_TRUE(allowed.ok) << allowed.error;
            EXPECT_EQ(Joined(allowed.warnings).find("refused"), std::string::npos)
                << Joined(allowed.warnings);
            EXPECT_TRUE(HasColour("allowed", kWallColour));
        }
        fs::remove_all("game");
        fs::remove_all("outside");
        fs::remove_all("refused");
        fs::remove_all("allowed");
    }
}

// A map in a game's maps folder finds its pictures in the game folder above only when
// outside paths are allowed; without, a warning says what is left out.
TEST_F(Quake3ConfinementTest, GameFolderAboveMapsIsReadOnlyWhenAllowed) {
    fs::create_directories("game/maps");
    WriteFileBytes("game/maps/room.bsp", q3::RoomMap());
    WriteFiles("game", q3::RoomPictures());
    WriteFiles("game", q3::RoomScripts());
    ASSERT_TRUE(q3::WritePackage("game/pak0.pk3", q3::RoomPictures()));

    const ImportRun refused = RunImport("game/maps/room.bsp", "refused");
    ASSERT_TRUE(refused.ok) << refused.error;
    EXPECT_NE(Joined(refused.warnings)
                  .find("left out the pictures, shader scripts and packages of the game folder " +
                        Absolute("game") + " above the map's: it lies outside the source's "
                                           "folder (--allow-outside-paths reads it)\n"),
              std::string::npos)
        << Joined(refused.warnings);
    EXPECT_NE(Joined(refused.warnings).find("no picture found for 4 shaders"), std::string::npos)
        << Joined(refused.warnings);
    EXPECT_FALSE(HasColour("refused", kWallColour));

    const ImportRun allowed = RunImport("game/maps/room.bsp", "allowed", AllowOutsidePaths);
    ASSERT_TRUE(allowed.ok) << allowed.error;
    EXPECT_EQ(Joined(allowed.warnings).find("left out"), std::string::npos)
        << Joined(allowed.warnings);
    EXPECT_TRUE(HasColour("allowed", kWallColour));
}

TEST_F(Quake3ConfinementTest, SourceThatIsNoRegularFileIsRefusedAtOnce) {
    for (const char* source : {"pipe.bsp", "pipe.pk3"}) {
        SCOPED_TRACE(source);
        std::optional<GuardedFifo> fifo;
        fifo.emplace(source);
        const ImportRun run = RunImport(source, "out");
        EXPECT_FALSE(fifo->blocked());
        fifo.reset();
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.error, std::string("cannot read ") + source + ": refused " + source +
                                 ": it is not a regular file");
        EXPECT_FALSE(fs::exists("out"));
    }
}

}  // namespace
