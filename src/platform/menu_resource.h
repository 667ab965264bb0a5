#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct MenuItem {
    const char* text;
    uint32_t id;
};

// One entry of the menu bar: a pop-up menu when it has items, else an item of the bar itself
// that sends its own identifier.
struct MenuBarEntry {
    const char* title;
    uint32_t id;
    std::vector<MenuItem> items;
};

struct MenuResource {
    std::vector<MenuBarEntry> entries;
};

}  // namespace platform
