#pragma once

#include <cstdint>

#include "scripted_input.h"

// Input-event codes of the keys the tests press.
constexpr uint32_t kEvdevEscape = 1;
constexpr uint32_t kEvdev1 = 2;
constexpr uint32_t kEvdevQ = 16;
constexpr uint32_t kEvdevY = 21;
constexpr uint32_t kEvdevP = 25;
constexpr uint32_t kEvdevA = 30;
constexpr uint32_t kEvdevK = 37;
constexpr uint32_t kEvdevX = 45;
constexpr uint32_t kEvdevSpace = 57;
constexpr uint32_t kEvdevF1 = 59;
constexpr uint32_t kEvdevKeypad8 = 72;

// The space bar once the start screen waits for it.
void PressSpace(ScriptedInput& input);
void PressEscape(ScriptedInput& input);

// Runs the editor on Qt in this process, from the run-wide values a fresh process has.
int RunEditor();
