#include "platform/qt/virtual_key_map.h"

#include <QKeyEvent>

#include "platform/virtual_keys.h"

namespace platform {

namespace {

// X keycodes are the input-event codes plus 8: the Q key is 24 natively and 16 in the tables
// below.
constexpr uint32_t kXKeycodeOffset = 8;

struct NamedKey {
    int qtKey;
    uint32_t virtualKey;
};

// Shift+Tab arrives as Key_Backtab, so it needs its own entry to stay VK_TAB.
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE},    {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},   {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},    {Qt::Key_Delete, VK_DELETE},   {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_PRINT},      {Qt::Key_Home, VK_HOME},       {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},        {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},        {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Shift, VK_SHIFT},      {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Space, VK_SPACE},      {Qt::Key_Meta, VK_LWIN},       {Qt::Key_Menu, VK_APPS},
    {Qt::Key_Clear, VK_CLEAR},
};

// With NumLock off, or Shift with it on, the keypad reports the navigation keys printed on it.
// They stay keypad keys: moving a light must not also move the far plane or change a step.
constexpr NamedKey kKeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},
    {Qt::Key_Minus, VK_SUBTRACT},    {Qt::Key_Period, VK_DECIMAL},
    {Qt::Key_Comma, VK_DECIMAL},     {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Insert, VK_NUMPAD0},    {Qt::Key_End, VK_NUMPAD0 + 1},
    {Qt::Key_Down, VK_NUMPAD0 + 2},  {Qt::Key_PageDown, VK_NUMPAD0 + 3},
    {Qt::Key_Left, VK_NUMPAD0 + 4},  {Qt::Key_Clear, VK_NUMPAD0 + 5},
    {Qt::Key_Right, VK_NUMPAD0 + 6}, {Qt::Key_Home, VK_NUMPAD0 + 7},
    {Qt::Key_Up, VK_NUMPAD0 + 8},    {Qt::Key_PageUp, VK_NUMPAD0 + 9},
    {Qt::Key_Delete, VK_DECIMAL},
};

struct PositionKey {
    uint32_t evdev;
    uint32_t virtualKey;
};

// Punctuation keys, by their place on the keyboard.
constexpr PositionKey kPunctuationKeys[] = {
    {12, VK_OEM_MINUS}, {13, VK_OEM_PLUS},   {26, VK_OEM_4}, {27, VK_OEM_6},
    {39, VK_OEM_1},     {40, VK_OEM_7},      {41, VK_OEM_3}, {43, VK_OEM_5},
    {51, VK_OEM_COMMA}, {52, VK_OEM_PERIOD}, {53, VK_OEM_2}, {86, VK_OEM_102},
};

// The letter rows of a QWERTY keyboard, by input-event code, for layouts without Latin letters.
constexpr struct {
    uint32_t firstEvdev;
    const char* letters;
} kLetterRows[] = {{16, "QWERTYUIOP"}, {30, "ASDFGHJKL"}, {44, "ZXCVBNM"}};

uint32_t Lookup(const NamedKey* table, size_t count, int qtKey) {
    for (size_t i = 0; i < count; ++i) {
        if (table[i].qtKey == qtKey) return table[i].virtualKey;
    }
    return 0;
}

// Keys whose code follows from where they sit; 0 for the others.
uint32_t KeyByPosition(uint32_t evdev) {
    // Code 2 gives '1' and 10 gives '9'; the 0 key sits after the 9, so it needs its own line.
    if (evdev >= 2 && evdev <= 10) return '1' + (evdev - 2);
    if (evdev == 11) return '0';
    for (const PositionKey& key : kPunctuationKeys) {
        if (key.evdev == evdev) return key.virtualKey;
    }
    for (const auto& row : kLetterRows) {
        for (uint32_t i = 0; row.letters[i]; ++i) {
            if (row.firstEvdev + i == evdev) return static_cast<uint8_t>(row.letters[i]);
        }
    }
    return 0;
}

}  // namespace

uint32_t VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    // Qt's letter keys and the virtual-key codes are both the ASCII capitals, so the value passes
    // unchanged.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<uint32_t>(key);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
    if (keypad) {
        if (const uint32_t code = Lookup(kKeypadKeys, std::size(kKeypadKeys), key)) return code;
    }
    if (const uint32_t code = Lookup(kNamedKeys, std::size(kNamedKeys), key)) return code;
    const uint32_t native = event.nativeScanCode();
    // Guards the unsigned subtraction, which would wrap for a missing scan code of 0. Shift+1 on a
    // US layout arrives as Key_Exclam with scan code 10, so position 2 still gives '1'.
    if (native > kXKeycodeOffset) {
        if (const uint32_t code = KeyByPosition(native - kXKeycodeOffset)) return code;
    }
    // Without a scan code (synthesised events) the digits still have their own code.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<uint32_t>(key);
    return 0;
}

bool IsShortcutLetter(const QKeyEvent& event) {
    const uint32_t key = VirtualKeyOf(event);
    return key >= 'A' && key <= 'Z' &&
           (event.modifiers() & (Qt::AltModifier | Qt::ControlModifier));
}

}  // namespace platform
