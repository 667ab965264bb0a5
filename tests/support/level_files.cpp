/*
 * Writes the files of a test level: the level itself, a plain grey image for each texture it
 * names, and the light file. The textures come from the built level, so their names and order are
 * those given to the builder.
 */
#include "support/level_files.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "level/image_writer.h"
#include "authoring/level_writer.h"

void WriteLevelFiles(const char* folder, const char* name, const LevelBuilder& builder,
                     const std::vector<uint32_t>& sides, const std::vector<LightFileRecord>& lights,
                     const uint8_t ambient[3]) {
    const std::filesystem::path base(folder);
    std::filesystem::create_directories(base);
    const Level level = builder.Build();
    WriteLevelFile(level, (base / (std::string(name) + ".kq")).c_str());
    for (uint32_t i = 0; i < level.textureCount; ++i) {
        // With sides {8} and three textures, the images are 8, 4 and 4 pixels square.
        const uint32_t side = i < sides.size() ? sides[i] : 4;
        ImagePixels image = MakeImage(side, side);
        // Filled by stride, so any row padding is set as well.
        memset(image.pixels.get(), 128, static_cast<size_t>(image.stride) * side);
        WriteBmp24((base / level.textureNames[i].text).c_str(), image);
    }
    FILE* file = fopen((base / (std::string(name) + ".lit")).c_str(), "wb");
    if (!file) return;
    // The light file is the version and the light count, then the raw records, then three bytes of
    // ambient colour.
    const uint32_t header[2] = {kLightFileVersion, static_cast<uint32_t>(lights.size())};
    fwrite(header, sizeof header, 1, file);
    for (const LightFileRecord& record : lights) fwrite(&record, sizeof record, 1, file);
    fwrite(ambient, 3, 1, file);
    fclose(file);
}

LightFileRecord LightRecord(const float position[3], const uint8_t color[3], float range,
                            uint32_t falloff, uint32_t castShadows, uint32_t isDynamic) {
    // Zeroed first, because the record is written out byte for byte and fields not set below must
    // still be defined.
    LightFileRecord record{};
    record.isDynamic = isDynamic;
    record.falloff = falloff;
    record.castShadows = castShadows;
    memcpy(record.position, position, sizeof record.position);
    memcpy(record.color, color, sizeof record.color);
    record.range = range;
    record.rangeSquared = range * range;
    return record;
}
