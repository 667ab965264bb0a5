/*
 * Carries out the pending key on the selected light and the light list. Without a selection it
 * goes no further than a message; with one, the light is moved before the key is looked at.
 */
#include "lights/light_commands.h"

#include "lights/light_list.h"
#include "lights/light_selection.h"
#include "shell/log.h"
#include "shell/pending_key.h"

namespace {

constexpr uint32_t kDeleteSelectedKey = 'X';
constexpr uint32_t kClearAllKey = 'Y';
constexpr uint32_t kPropertiesKey = 'P';

}  // namespace

void ProcessLightCommands() {
    if (!selectedLight) {
        if (pendingKey == kPropertiesKey || pendingKey == kDeleteSelectedKey) {
            ShowMessage("No light selected");
        }
        return;
    }
    MoveSelectedLight();
    if (pendingKey == kPropertiesKey) {
        // The properties dialog is not part of this build yet; say so rather than ignore P.
        LogMessage("Light properties dialog not available\n");
    } else if (pendingKey == kDeleteSelectedKey) {
        DeleteLight(selectedLight);
        // Left set, the pointer would send the next call on to MoveSelectedLight with a deleted
        // light.
        selectedLight = nullptr;
    } else if (pendingKey == kClearAllKey) {
        while (LightList->next) DeleteLight(LightList->next);
        selectedLight = nullptr;
    }
}
