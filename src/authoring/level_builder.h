#pragma once

#include <string>
#include <vector>

#include "level/level.h"

// Assembles a Level from plain vectors, for tools and tests that make levels in code.
struct ObjectSpec {
    uint32_t group = 1;  // which array the record is stored in
    uint32_t kind = 1;   // the record's own kind, which decides its layout
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<MeshFace> faces;
    std::vector<LightmapUV> lightmapUVs;  // kinds 1, 2 and 4: one per vertex
    uint32_t textureIndex = 0;
    uint32_t lightmapIndex = 0;
    uint32_t reserved = 0;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Stored as given; when left empty, the box around the transformed vertices.
    std::vector<float> bounds;
};

class LevelBuilder {
public:
    void AddTexture(const std::string& name) { textures_.push_back(name); }
    void AddObject(const ObjectSpec& objectShape) { objects_.push_back(objectShape); }
    uint32_t textureCount() const { return static_cast<uint32_t>(textures_.size()); }

    // Objects land in their groups in the order they were added. Names longer than 50
    // characters are cut to 50.
    Level Build() const;

private:
    std::vector<std::string> textures_;
    std::vector<ObjectSpec> objects_;
};
