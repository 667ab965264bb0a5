/*
 * Names the main menu and its commands, so that the menu table and the code that handles a command
 * agree on the numbers.
 */
#pragma once

#include <cstdint>

#include "platform/menu_resource.h"

// Menu 119, the main window's menu bar.
constexpr uint32_t kMainMenuId = 119;

constexpr uint32_t IDM_STATIC_LIGHT = 40005;
constexpr uint32_t IDM_DYNAMIC_LIGHT = 40006;
constexpr uint32_t IDM_LIGHT_PROPERTIES = 40011;
constexpr uint32_t IDM_DELETE_SELECTED = 40012;
constexpr uint32_t IDM_CLEAR_ALL = 40013;
constexpr uint32_t IDM_BUILD_ALL = 40014;
constexpr uint32_t IDM_BUILD_DYNAMIC = 40015;
constexpr uint32_t IDM_BUILD_STATIC = 40017;
constexpr uint32_t IDM_HELP = 40018;
constexpr uint32_t IDM_EXPORT_GLTF = 40019;
constexpr uint32_t IDM_BUILD_BOUNCE = 40020;
constexpr uint32_t IDM_BAKE_SETTINGS = 40021;
constexpr uint32_t IDM_VIEW_WHOLE_LEVEL = 40022;
// Identifiers don't follow the menu's order: Spot Light is third under Create, after 40006, yet
// has 40023. Nothing can be worked out from an item's place.
constexpr uint32_t IDM_SPOT_LIGHT = 40023;
constexpr uint32_t IDM_SUN_LIGHT = 40024;

const platform::MenuResource& MainMenu();
