/*
 * Checks how a Qt key event becomes a virtual-key code and which events count as shortcut letters.
 * Table rows are made into real QKeyEvents and handed straight to VirtualKeyOf or
 * IsShortcutLetter, with no window or event loop in between. The telling rows are those where the
 * Qt key and the physical key disagree, since they settle which of the two decides.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "platform/qt/virtual_key_map.h"
#include "platform/virtual_keys.h"

namespace {

using namespace platform;

TEST(VirtualKeyOf, LettersByMeaningDigitsAndPunctuationByPositionKeypadAsKeypad) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        uint32_t evdev;  // 0: no scan code, as in synthesised events
        uint32_t virtualKey;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // A Latin letter follows the Qt key: Key_A on code 16 gives 'A', not 'Q'. A digit key goes by
    // its place while there is a scan code, and by the Qt key without one, as in the Key_5 row.
    const Case cases[] = {
        {Qt::Key_A, none, 30, 'A'},
        {Qt::Key_Q, Qt::ShiftModifier, 16, 'Q'},
        {Qt::Key_A, none, 16, 'A'},                   // AZERTY: the key where Q sits on QWERTY
        {0x0424, none, 30, 'A'},                      // Cyrillic EF, no Latin letter: by position
        {Qt::Key_Exclam, Qt::ShiftModifier, 2, '1'},  // 0x21 would be Page Up
        {Qt::Key_Dollar, Qt::ShiftModifier, 5, '4'},  // 0x24 would be Home
        {Qt::Key_Ampersand, none, 2, '1'},            // AZERTY digit row
        {Qt::Key_0, none, 11, '0'},
        {Qt::Key_5, none, 0, '5'},
        {Qt::Key_8, Qt::KeypadModifier, 72, VK_NUMPAD0 + 8},
        // NumLock off: still the keypad, never the navigation keys' commands.
        {Qt::Key_Up, Qt::KeypadModifier, 72, VK_NUMPAD0 + 8},
        {Qt::Key_Home, Qt::KeypadModifier, 71, VK_NUMPAD0 + 7},
        {Qt::Key_End, Qt::KeypadModifier, 79, VK_NUMPAD0 + 1},
        {Qt::Key_PageUp, Qt::KeypadModifier, 73, VK_NUMPAD0 + 9},
        {Qt::Key_PageDown, Qt::KeypadModifier | Qt::ShiftModifier, 81, VK_NUMPAD0 + 3},
        {Qt::Key_Insert, Qt::KeypadModifier, 82, VK_NUMPAD0},
        {Qt::Key_Delete, Qt::KeypadModifier, 83, VK_DECIMAL},
        {Qt::Key_Clear, Qt::KeypadModifier, 76, VK_NUMPAD0 + 5},
        {Qt::Key_Minus, Qt::KeypadModifier, 74, VK_SUBTRACT},
        {Qt::Key_Minus, none, 12, VK_OEM_MINUS},
        {Qt::Key_Escape, none, 1, VK_ESCAPE},
        {Qt::Key_Space, none, 57, VK_SPACE},
        {Qt::Key_PageUp, none, 104, VK_PRIOR},
        {Qt::Key_PageDown, none, 109, VK_NEXT},
        {Qt::Key_End, none, 107, VK_END},
        {Qt::Key_Home, none, 102, VK_HOME},
        {Qt::Key_Insert, none, 110, VK_INSERT},
        {Qt::Key_Delete, none, 111, VK_DELETE},
        {Qt::Key_F1, none, 59, VK_F1},
        {Qt::Key_F12, none, 88, VK_F1 + 11},
        {Qt::Key_Shift, Qt::ShiftModifier, 42, VK_SHIFT},
        {Qt::Key_unknown, none, 0, 0},
    };
    // The native scan code is the X keycode, the input-event code plus 8, so 30 goes in as 38. A 0
    // has to stay 0: adding 8 would turn "no scan code" into a code.
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.evdev ? c.evdev + 8 : 0, 0,
                              0);
        EXPECT_EQ(VirtualKeyOf(event), c.virtualKey)
            << std::hex << c.qtKey << " " << std::dec << c.evdev;
    }
}

TEST(IsShortcutLetter, LettersWithAltOrCtrlOnly) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        uint32_t evdev;
        bool shortcut;
    };
    // Shift neither makes a shortcut nor spoils one: Alt+Shift+Q counts, Shift+Y does not. Digits
    // and function keys are refused even with Alt or Ctrl held.
    const Case cases[] = {
        {Qt::Key_Y, Qt::AltModifier, 21, true},
        {Qt::Key_X, Qt::ControlModifier, 45, true},
        {Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier, 16, true},
        {0x0424, Qt::ControlModifier, 30, true},  // a letter by position is a letter too
        {Qt::Key_Y, Qt::NoModifier, 21, false},
        {Qt::Key_Y, Qt::ShiftModifier, 21, false},
        {Qt::Key_1, Qt::AltModifier, 2, false},
        {Qt::Key_F1, Qt::ControlModifier, 59, false},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers, c.evdev + 8, 0, 0);
        EXPECT_EQ(IsShortcutLetter(event), c.shortcut) << std::hex << c.qtKey;
    }
}

}  // namespace
