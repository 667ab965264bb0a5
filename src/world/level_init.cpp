#include "world/level_init.h"

#include <string>

#include "base/level_paths.h"
#include "base/log.h"
#include "level/face_plane.h"
#include "level/level.h"
#include "level/level_file.h"
#include "level/textures.h"
#include "platform/native_path.h"
#include "platform/working_dir.h"
#include "world/bake_settings_file.h"
#include "world/level_lightmaps.h"

int LevelInit() {
    return LevelInit(BakeSettings{});
}

int LevelInit(const BakeSettings& settings) {
    LogMessage("LevelInit\n");
    // Read beside the level file, as its paths name it, before the folder is entered.
    FollowLevelBakeSettings(ReadLevelBakeSettingsQuietly());
    // Everything the level names is relative to its folder.
    platform::ScopedWorkingDir inData(dataFolder);
    const std::string fileName = std::string(levelName) + ".kq";
    LogMessage("Loading %s\n", fileName.c_str());

    Level& level = TheLevel();
    if (!ReadLevelFile(level, platform::NativePath(fileName.c_str()).c_str())) return 0;
    // On failure the level stays loaded; LevelCleanup releases it.
    if (!LoadTextures(level)) return 0;

    for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
        Mesh& mesh = level.objects[1][i].meshes[0];
        TransformToWorld(mesh);
        BuildFacePlanes(mesh);
    }
    return BuildLightmapInfo(settings);
}

void LevelCleanup() {
    LogMessage("LevelCleanup\n\n");
    ReleaseLightmapInfo();
    // The cached blocker points into the level's faces.
    ForgetShadowCache();
    ReleaseTextures();
    Level& level = TheLevel();
    for (uint32_t i = 0; i < level.objectCounts[1]; ++i) {
        LevelObject& object = level.objects[1][i];
        if (object.meshes) object.meshes[0].facePlanes.reset();
    }
    ReleaseLevel(level);
}
