/*
 * Brings the lights of the current level up and down. LightsInit makes the list head and fills the
 * list from the level's .lit file; LightsCleanup writes the list back under the same name and
 * leaves the freeing to ReleaseLights. dataFolder and levelName must be set before LightsInit and
 * still be the same at LightsCleanup, or the lights go to another file. A null LightList is the
 * sign that there is nothing to write or free.
 */
#include "world/lights_init.h"

#include <cstring>
#include <string>

#include "base/level_paths.h"
#include "base/log.h"
#include "level/bmp.h"
#include "lights/light_list.h"
#include "lights/light_move_steps.h"
#include "platform/working_dir.h"
#include "world/light_lifetime.h"
#include "world/light_list_file.h"

namespace {

constexpr float kLightMoveStep = 1.0f;
constexpr float kLightFineMoveStep = 0.1f;

std::string LightFileName() { return std::string(levelName) + ".lit"; }

}  // namespace

int LightsInit() {
    LogMessage("LightsInit\n\n");
    const std::string fileName = LightFileName();
    // The head and the default ambient colour come before the read: new lights are linked behind
    // the head, and the file's colour, when it has one, replaces the default.
    LightList = new Light{};
    memset(ambientColor, kDefaultAmbient, sizeof ambientColor);
    {
        // The file name carries no folder, so the check and the read both have to happen inside
        // this scope.
        platform::ScopedWorkingDir inDataFolder(dataFolder);
        if (FileExists(fileName.c_str())) {
            LogMessage("Loading %s\n", fileName.c_str());
            ReadLightFile(fileName.c_str());
        } else {
            NoteUnopenedLightFile(fileName.c_str());
        }
    }
    lightMoveStep = kLightMoveStep;
    lightFineMoveStep = kLightFineMoveStep;
    LogMessage("Out of lightsinit\n");
    return 1;
}

void LightsCleanup() {
    LogMessage("LightsCleanup\n\n");
    if (!LightList) return;
    const std::string fileName = LightFileName();
    {
        platform::ScopedWorkingDir inDataFolder(dataFolder);
        WriteLightFile(fileName.c_str());
    }
    ReleaseLights();
}

// DeleteLight unlinks what it frees, so taking the first light until none is left empties the
// list. The head goes last, and selectedLight is cleared here because DeleteLight leaves that to
// its caller.
void ReleaseLights() {
    if (!LightList) return;
    while (LightList->next) DeleteLight(LightList->next);
    delete LightList;
    LightList = nullptr;
    selectedLight = nullptr;
}
