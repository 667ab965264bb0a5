/*
 * Writes a level's lights as one binary stream: a two-word header, the light records, then the
 * ambient colour. RecordOf turns each light into its file form just before it is written, so the
 * level itself is never changed.
 */
#include "mkdemo/light_file_writer.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "lights/light.h"

namespace mkdemo {

namespace {

// The records are written as they lie in memory; the file is little-endian like the machine.
static_assert(std::endian::native == std::endian::little);

LightFileRecord RecordOf(const DemoLight& light) {
    LightFileRecord record;
    // Clears padding too, since the record is written byte for byte.
    memset(&record, 0, sizeof record);
    record.isDynamic = light.isDynamic;
    record.falloff = light.falloff;
    record.castShadows = light.castShadows;
    record.position[0] = light.position.x;
    record.position[1] = light.position.y;
    record.position[2] = light.position.z;
    // The file order is blue first: red 255, green 200, blue 140 is stored as 140, 200, 255.
    record.color[0] = light.blue;
    record.color[1] = light.green;
    record.color[2] = light.red;
    record.range = light.range;
    record.rangeSquared = light.range * light.range;
    return record;
}

}  // namespace

bool WriteDemoLightFile(const std::filesystem::path& path, const DemoLevel& level) {
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) return false;
    const uint32_t header[2] = {kLightFileVersion, static_cast<uint32_t>(level.lights.size())};
    bool ok = fwrite(header, sizeof header, 1, file) == 1;
    for (const DemoLight& light : level.lights) {
        const LightFileRecord record = RecordOf(light);
        // After a failed write the rest are skipped, but the loop still leads to fclose.
        ok = ok && fwrite(&record, sizeof record, 1, file) == 1;
    }
    const uint8_t ambient[3] = {level.ambientBlue, level.ambientGreen, level.ambientRed};
    ok = ok && fwrite(ambient, sizeof ambient, 1, file) == 1;
    // fclose comes first so that it runs even after a failure. Its result counts because buffered
    // data may only reach the disk here.
    return fclose(file) == 0 && ok;
}

}  // namespace mkdemo
