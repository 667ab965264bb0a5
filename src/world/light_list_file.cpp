#include "world/light_list_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/log.h"
#include "level/file_replacement.h"
#include "level/refused_file.h"
#include "lights/light_file.h"
#include "lights/light_list.h"
#include "lights/light_radius_tag.h"
#include "world/light_lifetime.h"

namespace {

// A file refused for its version at reading; it is kept aside before the lights of the run
// take its place.
RefusedFile refusedFile;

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

}  // namespace

int ReadLightFile(const char* fileName) {
    const LightFileContents contents = ReadLightFileContents(fileName);
    switch (contents.status) {
    case LightFileContents::Status::Unopened:
        LogMessage("Failed opening %s\n", fileName);
        return 0;
    case LightFileContents::Status::Truncated:
        LogMessage("Failed reading i/p file\n");
        return 0;
    case LightFileContents::Status::OtherVersion:
        LogMessage("%s: incorrect lit file ver %u; current is %u; you may now panic!\n", fileName,
                   contents.version, kLightFileVersion);
        refusedFile.Refuse(fileName);
        return 0;
    case LightFileContents::Status::Read:
        break;
    }
    LogMessage("Reading %u lights from <%s>\n\n", contents.count, fileName);
    for (size_t i = 0; i < contents.records.size(); ++i) {
        const LightFileRecord& record = contents.records[i];
        // A light whose tag holds no usable radius is kept, as a point light.
        const RecordRadius radius = ReadRecordRadius(record);
        if (radius.refused) {
            LogMessage("%s: light %zu has radius %g; read as a point light\n", fileName, i + 1,
                       radius.stored);
        }
        AddLightFromRecord(record);
    }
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

int WriteLightFile(const char* fileName) {
    if (!refusedFile.KeepAside(fileName, fileName, "of an unknown version", "lights")) return 0;
    ReplacingFile file;
    if (!file.Open(fileName)) {
        LogMessage("Failed opening %s\n", fileName);
        return 0;
    }
    LogMessage("Writing %u lights to <%s>\n\n", lightCount, fileName);
    WriteLights(file);
    return file.Commit();
}
