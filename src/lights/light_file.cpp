/*
 * Reads a light file front to back into a plain structure, raising the status as each part proves
 * readable. A failure at any point returns what was gathered so far, and the file is closed on
 * every path once opened.
 */
#include "lights/light_file.h"

#include <bit>
#include <cstdio>

#include "platform/regular_file.h"

static_assert(std::endian::native == std::endian::little, "the light file is little-endian");

LightFileContents ReadLightFileContents(const char* fileName) {
    LightFileContents contents;
    FILE* file = platform::OpenRegularFile(fileName);
    if (!file) return contents;
    contents.status = LightFileContents::Status::Truncated;
    if (fread(&contents.version, sizeof contents.version, 1, file) == 1) {
        if (contents.version != kLightFileVersion) {
            contents.status = LightFileContents::Status::OtherVersion;
        } else if (fread(&contents.count, sizeof contents.count, 1, file) == 1) {
            // Read promises only the version and count; missing records show as records.size()
            // below count.
            contents.status = LightFileContents::Status::Read;
            LightFileRecord record;
            while (contents.records.size() < contents.count &&
                   fread(&record, sizeof record, 1, file) == 1) {
                contents.records.push_back(record);
            }
            // The ambient colour is tried only after the last record, where its bytes begin.
            contents.hasAmbient = contents.records.size() == contents.count &&
                                  fread(contents.ambient, sizeof contents.ambient, 1, file) == 1;
        }
    }
    fclose(file);
    return contents;
}
