#pragma once

#include <cstddef>
#include <vector>

// One shadow ray: from a light to a texel, as the bake casts it.
struct Light;

struct ShadowSegment {
    float from[3];
    float to[3];
    const Light* light;  // the light the segment starts at
};

// The kind-1 faces of TheLevel() in an Embree scene, asked plain occlusion questions on the
// calling thread: is anything between 0.5 % and 99.5 % of a segment?
class EmbreeYardstick {
public:
    EmbreeYardstick();
    ~EmbreeYardstick();
    EmbreeYardstick(const EmbreeYardstick&) = delete;
    EmbreeYardstick& operator=(const EmbreeYardstick&) = delete;

    bool ready() const { return scene_ != nullptr; }
    // How many of the segments something blocks.
    size_t CountOccluded(const std::vector<ShadowSegment>& segments) const;

private:
    void* device_ = nullptr;
    void* scene_ = nullptr;
};
