#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Dialog messages and the identifiers of the standard buttons.
constexpr uint32_t WM_INITDIALOG = 0x0110;
constexpr uint32_t IDOK = 1;
constexpr uint32_t IDCANCEL = 2;
// Controls that send nothing (frames, labels).
constexpr uint32_t IDC_STATIC = 0xFFFFFFFF;

// Scroll codes of WM_HSCROLL, in the low word of wParam.
constexpr uint32_t SB_LINELEFT = 0;
constexpr uint32_t SB_LINERIGHT = 1;
constexpr uint32_t SB_PAGELEFT = 2;
constexpr uint32_t SB_PAGERIGHT = 3;
constexpr uint32_t SB_THUMBPOSITION = 4;
constexpr uint32_t SB_THUMBTRACK = 5;
constexpr uint32_t SB_LEFT = 6;
constexpr uint32_t SB_RIGHT = 7;

// Check states of radio buttons and check boxes.
constexpr uint32_t BST_UNCHECKED = 0;
constexpr uint32_t BST_CHECKED = 1;

// Radio buttons and check boxes of the "text left" kinds show their text left of the box; the
// "auto" buttons check themselves when clicked (a radio button unchecks the dialog's others)
// before the dialog procedure hears of the click.
enum class ControlKind {
    GroupBox,
    StaticText,
    PushButton,
    DefaultPushButton,
    HorizontalScrollBar,
    AutoRadioButtonTextLeft,
    AutoCheckBoxTextLeft,
};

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
    bool systemMenu;  // a close box in the caption
    std::vector<DialogControl> controls;
};

// A modal dialog while it is open: its controls are reached by identifier. Ending it closes it
// once its procedure has returned.
class Dialog {
public:
    virtual ~Dialog() = default;
    virtual void End(int64_t result) = 0;

    // Scroll bars: both arrows usable (or neither), the range of positions, the thumb position
    // (kept within the range by the bar).
    virtual void EnableScrollBar(uint32_t id) = 0;
    virtual void DisableScrollBar(uint32_t id) = 0;
    virtual void SetScrollRange(uint32_t id, int32_t minimum, int32_t maximum) = 0;
    virtual void SetScrollPos(uint32_t id, int32_t position) = 0;
    // Radio buttons and check boxes: BST_CHECKED or BST_UNCHECKED; a disabled one takes no
    // clicks.
    virtual void SetCheck(uint32_t id, uint32_t state) = 0;
    virtual void DisableButton(uint32_t id) = 0;
    // The text of a label, button or frame.
    virtual void SetText(uint32_t id, const char* text) = 0;
};

// Receives WM_INITDIALOG when the dialog opens; WM_COMMAND with the control identifier in the
// low word of wParam when a button is clicked (IDCANCEL for Escape and the close box); and
// WM_HSCROLL from a horizontal scroll bar with the scroll code in the low word of wParam, the
// thumb position in its high word (for SB_THUMBPOSITION and SB_THUMBTRACK) and the bar's
// identifier in lParam. Returns 1 for a message it handled.
using DialogProcedure = int64_t (*)(Dialog& dialog, uint32_t message, uint64_t wParam,
                                    int64_t lParam);

}  // namespace platform
