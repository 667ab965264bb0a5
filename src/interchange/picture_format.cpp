/*
 * Names a picture format by comparing the first bytes of the data with a table of signatures, the
 * first match winning.
 */
#include "interchange/picture_format.h"

#include <algorithm>
#include <cstring>

namespace interchange {

namespace {

struct Signature {
    const char* format;
    size_t at;  // where the bytes start
    const char* bytes;
    // Given explicitly because some signatures contain zero bytes, where strlen would stop.
    size_t length;
};

constexpr Signature kSignatures[] = {
    {"DDS", 0, "DDS ", 4},
    {"KTX", 0, "\xABKTX 11\xBB\r\n\x1A\n", 12},
    {"KTX2", 0, "\xABKTX 20\xBB\r\n\x1A\n", 12},
    {"WebP", 8, "WEBP", 4},
    {"TIFF", 0, "II*\0", 4},
    {"TIFF", 0, "MM\0*", 4},
    {"OpenEXR", 0, "\x76\x2F\x31\x01", 4},
};

}  // namespace

std::string UndecodablePictureFormat(const std::vector<uint8_t>& encoded) {
    for (const Signature& signature : kSignatures) {
        // The size test comes first, so short data is never read past its end; the WebP row needs
        // 12 bytes.
        if (encoded.size() >= signature.at + signature.length &&
            memcmp(encoded.data() + signature.at, signature.bytes, signature.length) == 0) {
            return signature.format;
        }
    }
    return "";
}

}  // namespace interchange
