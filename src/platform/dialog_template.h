#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Dialog messages and the identifiers of the standard buttons.
constexpr uint32_t WM_INITDIALOG = 0x0110;
constexpr uint32_t IDOK = 1;
constexpr uint32_t IDCANCEL = 2;

enum class ControlKind { GroupBox, StaticText, DefaultPushButton };

// Positions and sizes are in dialog units: a quarter of the font's average character width
// across, an eighth of its height down.
struct DialogControl {
    ControlKind kind;
    uint32_t id;
    int x;
    int y;
    int width;
    int height;
    const char* text;
};

struct DialogTemplate {
    const char* caption;
    const char* fontName;
    int fontPointSize;
    int width;
    int height;
    std::vector<DialogControl> controls;
};

// A modal dialog while it is open. Ending it closes it once its procedure has returned.
class Dialog {
public:
    virtual ~Dialog() = default;
    virtual void End(int64_t result) = 0;
};

// Receives WM_INITDIALOG when the dialog opens and WM_COMMAND with the control identifier in
// the low word of wParam when a button is pressed (IDCANCEL for Escape and the close box).
// Returns 1 for a message it handled.
using DialogProcedure = int64_t (*)(Dialog& dialog, uint32_t message, uint64_t wParam,
                                    int64_t lParam);

}  // namespace platform
