#pragma once

#include <cstdint>

#include "platform/dialog_template.h"

// Dialog 120: the keys and the mouse, with an OK button.
constexpr uint32_t kHelpDialogId = 120;

const platform::DialogTemplate& HelpDialogTemplate();
