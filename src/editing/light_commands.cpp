/*
 * Applies the frame's pending key to the selected light: it opens the properties, deletes that
 * light or clears the list. Movement comes first, so a command acts on the light where it now
 * stands.
 */
#include "editing/light_commands.h"

#include "base/log.h"
#include "base/pending_key.h"
#include "editing/light_dialog.h"
#include "editing/light_selection.h"
#include "lights/light_list.h"
#include "world/level_lightmaps.h"
#include "world/light_lifetime.h"

namespace {

constexpr uint32_t kDeleteSelectedKey = 'X';
constexpr uint32_t kClearAllKey = 'Y';
constexpr uint32_t kPropertiesKey = 'P';

}  // namespace

void ProcessLightCommands() {
    // Everything below dereferences the selection, so this return has to come first.
    if (!selectedLight) {
        if (pendingKey == kPropertiesKey || pendingKey == kDeleteSelectedKey) {
            ShowMessage("No light selected");
        }
        return;
    }
    MoveSelectedLight();
    if (pendingKey == kPropertiesKey) {
        // A new range changes what the light reaches.
        if (RunLightPropertiesDialog()) BuildLightTargets(*selectedLight);
    } else if (pendingKey == kDeleteSelectedKey) {
        DeleteLight(selectedLight);
        // The light is gone, and the next frame would otherwise move it through a dangling
        // pointer.
        selectedLight = nullptr;
    } else if (pendingKey == kClearAllKey) {
        while (LightList->next) DeleteLight(LightList->next);
        // The loop removes what follows the list's head, the selected light included, so the
        // selection goes too.
        selectedLight = nullptr;
    }
}
