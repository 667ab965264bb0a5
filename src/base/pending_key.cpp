/*
 * Holds the pending key, which starts at 0, so no command is waiting.
 */
#include "base/pending_key.h"

uint32_t pendingKey;
