/*
 * Builds a ZIP archive in memory: a local header, name and data for each entry, then the central
 * directory, then the end record. The archive and its directory grow side by side in one pass,
 * because a directory entry repeats most of the local header and adds that header's offset.
 */
#include "stored_zip.h"

#include <cstdint>

namespace {

// Works bit by bit without a table: 0u - (crc & 1) is all ones when the low bit is set and zero
// otherwise, so the polynomial is mixed in just for set bits.
uint32_t Crc32(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    for (const unsigned char byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// Low byte first: Put(out, 0x21, 2) appends 0x21, then 0x00.
void Put(std::string& out, uint32_t value, int bytes) {
    for (int n = 0; n < bytes; ++n) out += static_cast<char>(value >> (8 * n) & 0xff);
}

// The fields a local header and a central directory entry share: version needed, flags,
// method (stored), time, date, CRC, sizes and the name's length.
void PutCommon(std::string& out, const std::string& name, const std::string& bytes) {
    Put(out, 20, 2);
    Put(out, 0, 2);
    Put(out, 0, 2);
    Put(out, 0, 2);
    Put(out, 0x21, 2);  // 1980-01-01
    Put(out, Crc32(bytes), 4);
    Put(out, static_cast<uint32_t>(bytes.size()), 4);
    Put(out, static_cast<uint32_t>(bytes.size()), 4);
    Put(out, static_cast<uint32_t>(name.size()), 2);
    Put(out, 0, 2);  // extra field length
}

}  // namespace

std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string archive, directory;
    for (const auto& [name, bytes] : entries) {
        // Taken before the header is appended, so it points at the header's first byte; the first
        // entry gets 0.
        const uint32_t offset = static_cast<uint32_t>(archive.size());
        Put(archive, 0x04034b50, 4);
        PutCommon(archive, name, bytes);
        archive += name + bytes;
        Put(directory, 0x02014b50, 4);
        Put(directory, 20, 2);  // made by
        PutCommon(directory, name, bytes);
        Put(directory, 0, 2);  // comment length
        Put(directory, 0, 2);  // disk
        Put(directory, 0, 2);  // internal attributes
        Put(directory, 0, 4);  // external attributes
        Put(directory, offset, 4);
        directory += name;
    }
    const uint32_t directoryOffset = static_cast<uint32_t>(archive.size());
    archive += directory;
    Put(archive, 0x06054b50, 4);
    Put(archive, 0, 2);
    Put(archive, 0, 2);
    Put(archive, static_cast<uint32_t>(entries.size()), 2);
    Put(archive, static_cast<uint32_t>(entries.size()), 2);
    Put(archive, static_cast<uint32_t>(directory.size()), 4);
    Put(archive, directoryOffset, 4);
    Put(archive, 0, 2);  // comment length
    return archive;
}
