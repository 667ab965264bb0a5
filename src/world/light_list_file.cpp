/*
 * Moves the light list between memory and a level's light file. Reading turns each complete record
 * into a light through AddLightFromRecord, logs the tags it cannot use and sets ambientColor;
 * writing walks the list into records and replaces the file through a ReplacingFile. Both
 * directions share refusedFile: a read that finds damage notes the file there, and the next write
 * calls KeepAside before it opens the new file. A write therefore knows only of damage that an
 * earlier ReadLightFile or NoteUnopenedLightFile has noted.
 */
#include "world/light_list_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/log.h"
#include "level/file_replacement.h"
#include "level/refused_file.h"
#include "lights/light_file.h"
#include "lights/light_file_damage.h"
#include "lights/light_list.h"
#include "lights/light_radius_tag.h"
#include "lights/light_spot_tag.h"
#include "lights/light_sun_tag.h"
#include "world/light_lifetime.h"

namespace {

// A file that could not be read whole, for its version or because it ends early or cannot be
// opened: it is kept aside before the lights of the run take its place, so whatever it held
// is not lost to the lights that were read from it.
RefusedFile refusedFile;
// The reason handed to KeepAside. It is set only together with Refuse and not reset by Forget, so
// it means something only while a file is refused.
const char* refusedWhy = "";

// Called for good reads as well: an empty damage text makes Forget drop a refusal noted earlier
// under the same name.
void NoteDamage(const char* fileName, const LightFileContents& contents) {
    if (LightFileDamage(fileName, contents).empty()) {
        refusedFile.Forget(fileName);
        return;
    }
    // Only a file is kept aside; a folder of that name stays in the way of the write.
    std::error_code error;
    // With an error_code a failed lookup gives false instead of an exception, so a missing file
    // ends here too and is not refused.
    if (!std::filesystem::is_regular_file(fileName, error)) return;
    refusedFile.Refuse(fileName);
    refusedWhy = contents.status == LightFileContents::Status::OtherVersion
                     ? "of an unknown version"
                     : "that could not be read";
}

// The record starts zero-filled, so whatever is not set here reaches the file as zeros. Radius,
// spot and sun go through the tag writers, the counterparts of the ReadRecord functions used in
// ReadLightFile.
LightFileRecord RecordOf(const Light& light) {
    LightFileRecord record{};
    record.isDynamic = light.isDynamic;
    record.falloff = light.falloff;
    record.castShadows = light.castShadows;
    memcpy(record.position, light.position, sizeof record.position);
    memcpy(record.color, light.color, sizeof record.color);
    record.range = light.range;
    record.rangeSquared = light.rangeSquared;
    WriteRecordRadius(record, light.radius);
    WriteRecordSpot(record, light.spot);
    WriteRecordSun(record, light.sun);
    return record;
}

// The layout is two 32-bit numbers, one record per light, then the ambient colour. Two lights of
// 84 bytes each give 8 + 2 * 84 + 3 = 179 bytes.
void WriteLights(ReplacingFile& file) {
    // The count goes out before the walk, so lightCount has to match the lights linked behind the
    // head; a larger count would read back as a file that ends early.
    const uint32_t header[2] = {kLightFileVersion, lightCount};
    file.Write(header, sizeof header);
    // The head is a placeholder made by LightsInit and holds no light, so the walk starts behind
    // it.
    for (const Light* light = LightList->next; light; light = light->next) {
        const LightFileRecord record = RecordOf(*light);
        file.Write(&record, sizeof record);
    }
    file.Write(ambientColor, sizeof ambientColor);
}

}  // namespace

int ReadLightFile(const char* fileName) {
    const LightFileContents contents = ReadLightFileContents(fileName);
    // Stands before the switch because the failing cases return from it, and those are the files
    // that have to be noted.
    NoteDamage(fileName, contents);
    switch (contents.status) {
    case LightFileContents::Status::Unopened:
        LogMessage("Failed opening %s\n", fileName);
        return 0;
    // Adds no light at all. A file that ends among its records has to arrive as Read instead,
    // since only that status reaches the count check further down.
    case LightFileContents::Status::Truncated:
        LogMessage("Failed reading i/p file\n");
        return 0;
    case LightFileContents::Status::OtherVersion:
        LogMessage("%s: incorrect lit file ver %u; current is %u; you may now panic!\n", fileName,
                   contents.version, kLightFileVersion);
        return 0;
    case LightFileContents::Status::Read:
        break;
    }
    LogMessage("Reading %u lights from <%s>\n\n", contents.count, fileName);
    // Runs over the records that were read, not over the header's count, which may be larger. The
    // log numbers lights from 1.
    for (size_t i = 0; i < contents.records.size(); ++i) {
        const LightFileRecord& record = contents.records[i];
        // A light whose tag holds no usable radius is kept, as a point light.
        const RecordRadius radius = ReadRecordRadius(record);
        if (radius.refused) {
            LogMessage("%s: light %zu has radius %g; read as a point light\n", fileName, i + 1,
                       radius.stored);
        }
        // A light tagged both as a spot and as a sun is neither, with this line alone.
        const RecordSun sun = ReadRecordSun(record);
        const SunDisc& stored = sun.stored;
        // One chain, so a record gets at most one line about its sun even when several of these
        // flags are set.
        if (sun.alsoSpot) {
            LogMessage("%s: light %zu has both a spot cone and a sun; read as a point light\n",
                       fileName, i + 1);
        } else if (sun.dynamic) {
            LogMessage("%s: light %zu is a dynamic sun; a sun is static only; read as a point "
                       "light\n",
                       fileName, i + 1);
        } else if (sun.refused) {
            LogMessage("%s: light %zu has sun azimuth %g, elevation %g, diameter %g degrees; read "
                       "as a point light\n",
                       fileName, i + 1, stored.azimuthDegrees, stored.elevationDegrees,
                       stored.diameterDegrees);
        }
        const RecordSpot spot = ReadRecordSpot(record);
        if (spot.refused && !sun.alsoSpot) {
            const SpotCone& cone = spot.stored;
            LogMessage("%s: light %zu has spot cone (%g, %g, %g) from %g to %g degrees; read as "
                       "a point light\n",
                       fileName, i + 1, cone.direction[0], cone.direction[1], cone.direction[2],
                       cone.innerDegrees, cone.outerDegrees);
        }
        // The result is not looked at: a light whose targets could not be built stays in the list,
        // and the records after it are still added.
        AddLightFromRecord(record);
    }
    // A header promising 2 lights with 84 + 50 bytes behind it gives one record: light 1 is added,
    // the shortfall is logged and the result is still 1. The ambient colour follows the records in
    // the file, so ambientColor keeps its earlier value here.
    if (contents.records.size() < contents.count) {
        LogMessage("%s ends after %zu of %u lights\n", fileName, contents.records.size(),
                   contents.count);
        return 1;
    }
    if (contents.hasAmbient) {
        memcpy(ambientColor, contents.ambient, sizeof ambientColor);
    } else {
        LogMessage("Failed reading i/p file\n");
    }
    return 1;
}

// Default contents stand for a file from which nothing was read. A missing file passes through as
// well, but the regular-file test in NoteDamage keeps it from being refused.
void NoteUnopenedLightFile(const char* fileName) {
    NoteDamage(fileName, LightFileContents{});
}

int WriteLightFile(const char* fileName) {
    // Has to come before Open and Commit, which would put the new lights in the place of the
    // refused file. When it cannot be kept aside, nothing is written.
    if (!refusedFile.KeepAside(fileName, fileName, refusedWhy, "lights")) return 0;
    ReplacingFile file;
    if (!file.Open(fileName)) {
        LogMessage("Failed opening %s\n", fileName);
        return 0;
    }
    LogMessage("Writing %u lights to <%s>\n\n", lightCount, fileName);
    WriteLights(file);
    return file.Commit();
}
