#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/level_paths.h"
#include "lights/light.h"
#include "lights/light_list.h"
#include "support/test_dir.h"
#include "world/lights_init.h"

// A fresh working folder with an empty "data" folder and the level paths set; the light
// list is cleaned up afterwards even when a test stops early.
class LightsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLevelPaths();
        std::filesystem::create_directory("data");
    }
    void TearDown() override {
        if (LightList) LightsCleanup();
    }

    static std::vector<Light*> Lights() {
        std::vector<Light*> lights;
        for (Light* light = LightList ? LightList->next : nullptr; light; light = light->next) {
            lights.push_back(light);
        }
        return lights;
    }

    ScopedTestDir dir_;
};

inline LightFileRecord MakeRecord(uint32_t isDynamic, float x, float y, float z, float range) {
    LightFileRecord record{};
    record.isDynamic = isDynamic;
    record.falloff = 1;
    record.castShadows = 1;
    record.position[0] = x, record.position[1] = y, record.position[2] = z;
    record.color[0] = 10, record.color[1] = 20, record.color[2] = 30;
    record.range = range;
    record.rangeSquared = range * range;
    return record;
}

inline std::string Bytes(const void* data, size_t size) {
    return std::string(static_cast<const char*>(data), size);
}

// The bytes of a light file: header, records, then whatever tail is given (the ambient
// colour, or less to cut the file short).
inline std::string LightFileBytes(uint32_t version, uint32_t count,
                                  const std::vector<LightFileRecord>& records,
                                  const std::string& tail) {
    std::string bytes = Bytes(&version, 4) + Bytes(&count, 4);
    for (const LightFileRecord& record : records) bytes += Bytes(&record, sizeof record);
    return bytes + tail;
}
