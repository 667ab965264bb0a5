/*
 * Routes menu commands either to their own handlers or to the key that does the same work. Sending
 * the key through the window means that a command such as Build All ends up as pending key Q, just
 * as if it had been typed.
 */
#include "shell/menu_commands.h"

#include "editing/bake_settings_dialog.h"
#include "graphics/device_context.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"
#include "resources/menu_resource.h"
#include "shell/bounce_build.h"
#include "shell/export_command.h"

namespace {

struct CommandKey {
    uint32_t command;
    uint32_t key;
};

// Commands paired with the key that carries them out. No entry may use key 0, since KeyOfCommand
// returns 0 for "not found".
constexpr CommandKey kCommandKeys[] = {
    {IDM_STATIC_LIGHT, '1'},     {IDM_DYNAMIC_LIGHT, '2'}, {IDM_LIGHT_PROPERTIES, 'P'},
    {IDM_DELETE_SELECTED, 'X'},  {IDM_CLEAR_ALL, 'Y'},     {IDM_BUILD_ALL, 'Q'},
    {IDM_BUILD_DYNAMIC, 'J'},    {IDM_BUILD_STATIC, 'K'},  {IDM_HELP, platform::VK_F1},
    {IDM_VIEW_WHOLE_LEVEL, 'V'}, {IDM_SPOT_LIGHT, '3'},
    {IDM_SUN_LIGHT, '4'},
};

}  // namespace

uint32_t KeyOfCommand(uint32_t command) {
    for (const CommandKey& entry : kCommandKeys) {
        if (entry.command == command) return entry.key;
    }
    return 0;
}

void OnCommand(uint32_t command) {
    switch (command) {
        // These three commands have no key, so each is handled here and returns before the table
        // is searched.
        case IDM_EXPORT_GLTF:
            ExportLevelFromMenu();
            return;
        case IDM_BUILD_BOUNCE:
            RequestBounceBuild();
            return;
        case IDM_BAKE_SETTINGS:
            RunBakeSettingsDialog();
            return;
        default:
            break;
    }
    // An identifier outside the table yields 0 and sends nothing.
    if (const uint32_t key = KeyOfCommand(command)) {
        deviceContext.window->Send(platform::WM_KEYDOWN, key, 0);
    }
}
