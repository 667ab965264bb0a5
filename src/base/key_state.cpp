/*
 * Holds the shared keyboard state, zeroed at start so no key counts as held.
 */
#include "base/key_state.h"

uint8_t keyState[platform::kKeyStateSize];
