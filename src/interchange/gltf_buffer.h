#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <tiny_gltf.h>

namespace interchange {

// The index type of a primitive with this many vertices: unsigned short while every index and
// the restart value 65535 stay apart, unsigned int beyond.
int IndexComponentType(size_t vertexCount);

// Appends views and accessors to the model's first buffer, each view starting on a 4-byte
// boundary as every accessor type needs.
class GltfBufferBuilder {
public:
    explicit GltfBufferBuilder(tinygltf::Model& model);

    // A view of the bytes; target 0 for views no accessor reads (pictures).
    int AddView(const void* bytes, size_t size, int target);
    // Two or three floats per element; POSITION accessors carry their bounds.
    int AddFloats(const std::vector<float>& values, int components, bool withBounds);
    int AddIndices(const std::vector<uint32_t>& indices, size_t vertexCount);

private:
    tinygltf::Model& model_;
};

}  // namespace interchange
