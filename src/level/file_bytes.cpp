/*
 * Seeks to the end and back; an end that cannot be found gives 0.
 */
#include "level/file_bytes.h"

uint64_t BytesLeft(FILE* file) {
    const long here = ftell(file);
    if (here < 0 || fseek(file, 0, SEEK_END) != 0) return 0;
    const long end = ftell(file);
    fseek(file, here, SEEK_SET);
    return end > here ? static_cast<uint64_t>(end - here) : 0;
}
