#pragma once

#include <cstdint>
#include <cstdio>

// Bytes from the current position to the end of the file; the position is kept. Readers use
// it to check a size taken from the file before they allocate for it.
uint64_t BytesLeft(FILE* file);
