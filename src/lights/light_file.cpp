/*
 * Stores the light list as raw little-endian records and reads it back into the list through
 * AddLightFromRecord. The two directions share one piece of state, the name of the file last
 * refused for its version: reading sets it, and the next write to that name renames the old file
 * before anything replaces it. The header takes its count from lightCount while the records come
 * from walking the list, so both must agree when a write starts.
 */
#include "lights/light_file.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "level/file_replacement.h"
#include "lights/light_list.h"
#include "shell/log.h"

// Header and records are copied between memory and disk without swapping bytes, so the host's
// order is the file's order.
static_assert(std::endian::native == std::endian::little, "the light file is little-endian");

namespace {

// A file refused for its version at reading; it is kept as "<name>.bak" before the lights of
// the run take its place.
std::string refusedFile;

LightFileRecord RecordOf(const Light& light) {
    LightFileRecord record{};
    record.isDynamic = light.isDynamic;
    record.falloff = light.falloff;
    record.castShadows = light.castShadows;
    memcpy(record.position, light.position, sizeof record.position);
    memcpy(record.color, light.color, sizeof record.color);
    record.range = light.range;
    record.rangeSquared = light.rangeSquared;
    return record;
}

void WriteLights(ReplacingFile& file) {
    const uint32_t header[2] = {kLightFileVersion, lightCount};
    file.Write(header, sizeof header);
    for (const Light* light = LightList->next; light; light = light->next) {
        const LightFileRecord record = RecordOf(*light);
        file.Write(&record, sizeof record);
    }
    file.Write(ambientColor, sizeof ambientColor);
}

// Returns false when the refused file is still in the way.
bool KeepRefusedFile(const char* fileName) {
    if (refusedFile != fileName) return true;
    const std::string kept = refusedFile + ".bak";
    // ENOENT means the refused file has gone since it was read, so nothing is left to keep and
    // writing may go on. Any other failure stops the write, which would otherwise replace the only
    // copy.
    if (rename(fileName, kept.c_str()) != 0 && errno != ENOENT) {
        LogMessage("Failed keeping %s as %s; lights not written\n", fileName, kept.c_str());
        return false;
    }
    LogMessage("Kept %s of an unknown version as %s\n", fileName, kept.c_str());
    // Forgotten once handled, so that a second write in the same run does not move the newly
    // written file onto the ".bak" name.
    refusedFile.clear();
    return true;
}

}  // namespace

int ReadLightFile(const char* fileName) {
    FILE* file = fopen(fileName, "rb");
    if (!file) {
        LogMessage("Failed opening %s\n", fileName);
        return 0;
    }
    uint32_t version = 0, count = 0;
    if (fread(&version, sizeof version, 1, file) != 1) {
        LogMessage("Failed reading i/p file\n");
        fclose(file);
        return 0;
    }
    if (version != kLightFileVersion) {
        LogMessage("%s: incorrect lit file ver %u; current is %u; you may now panic!\n", fileName,
                   version, kLightFileVersion);
        refusedFile = fileName;
        fclose(file);
        return 0;
    }
    if (fread(&count, sizeof count, 1, file) != 1) {
        LogMessage("Failed reading i/p file\n");
        fclose(file);
        return 0;
    }
    LogMessage("Reading %u lights from <%s>\n\n", count, fileName);
    // The count is only trusted as far as the file goes: records are read until it ends.
    for (uint32_t i = 0; i < count; ++i) {
        LightFileRecord record;
        if (fread(&record, sizeof record, 1, file) != 1) {
            // A short file still counts as read: with a count of 5 and only two whole records
            // after the header, two lights stay in the list, the result is 1 and the ambient
            // colour keeps its value.
            LogMessage("%s ends after %u of %u lights\n", fileName, i, count);
            fclose(file);
            return 1;
        }
        AddLightFromRecord(record);
    }
    // Read into a local first, so that a file ending inside these three bytes leaves ambientColor
    // untouched.
    uint8_t ambient[3];
    if (fread(ambient, sizeof ambient, 1, file) == 1) {
        memcpy(ambientColor, ambient, sizeof ambient);
    } else {
        LogMessage("Failed reading i/p file\n");
    }
    fclose(file);
    return 1;
}

int WriteLightFile(const char* fileName) {
    // This has to come before the commit, which puts the new file under the same name.
    if (!KeepRefusedFile(fileName)) return 0;
    ReplacingFile file;
    if (!file.Open(fileName)) {
        LogMessage("Failed opening %s\n", fileName);
        return 0;
    }
    LogMessage("Writing %u lights to <%s>\n\n", lightCount, fileName);
    WriteLights(file);
    return file.Commit();
}
