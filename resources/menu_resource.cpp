/*
 * Supplies the main window's menu bar as a table built once and returned by reference.
 */
#include "resources/menu_resource.h"

const platform::MenuResource& MainMenu() {
    // An entry with identifier 0 only opens its list of commands. Help is the other case: it has
    // an identifier and an empty list, so clicking it on the bar is itself the command.
    static const platform::MenuResource menu = {{
        {"Create",
         0,
         {{"Static Light", IDM_STATIC_LIGHT},
          {"Dynamic Light", IDM_DYNAMIC_LIGHT},
          {"Spot Light", IDM_SPOT_LIGHT},
          {"Sun", IDM_SUN_LIGHT}}},
        {"Edit",
         0,
         {{"Light Properties", IDM_LIGHT_PROPERTIES},
          {"Delete Selected", IDM_DELETE_SELECTED},
          {"Clear All", IDM_CLEAR_ALL},
          {"View Whole Level", IDM_VIEW_WHOLE_LEVEL}}},
        {"Build",
         0,
         {{"Build All", IDM_BUILD_ALL},
          {"Build Dynamic", IDM_BUILD_DYNAMIC},
          {"Build Static", IDM_BUILD_STATIC},
          {"Build with Bounce Light", IDM_BUILD_BOUNCE},
          {"Bake Settings...", IDM_BAKE_SETTINGS},
          {"Export glTF...", IDM_EXPORT_GLTF}}},
        {"Help", IDM_HELP, {}},
    }};
    return menu;
}
