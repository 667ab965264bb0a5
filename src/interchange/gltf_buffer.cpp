/*
 * Packs vertex, index and picture bytes into a glTF model's first buffer and describes them there.
 * AddFloats and AddIndices store their data through AddView and then add an accessor that refers
 * to the new view. Each method returns an index into the model's own list, which stays valid as
 * long as entries are only appended. The builder keeps a reference, so the model must outlive it.
 */
#include "interchange/gltf_buffer.h"

#include <algorithm>
#include <limits>

namespace interchange {

// With 65535 vertices the highest index is 65534 and 16 bits suffice; one vertex more would use
// 65535 itself, so the type widens.
int IndexComponentType(size_t vertexCount) {
    return vertexCount <= std::numeric_limits<uint16_t>::max()
               ? TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT
               : TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT;
}

GltfBufferBuilder::GltfBufferBuilder(tinygltf::Model& model) : model_(model) {
    // An existing first buffer is kept and appended to.
    if (model_.buffers.empty()) model_.buffers.emplace_back();
}

int GltfBufferBuilder::AddView(const void* bytes, size_t size, int target) {
    std::vector<unsigned char>& data = model_.buffers[0].data;
    // Pads with zeros to the next multiple of 4, so 10 bytes become 12 and 12 stay 12. This must
    // happen before the offset is taken; the padding belongs to no view's length.
    data.resize((data.size() + 3) / 4 * 4, 0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = size;
    view.target = target;
    const auto* first = static_cast<const unsigned char*>(bytes);
    // The bytes are copied, so a caller may pass a temporary such as the narrowed indices below.
    data.insert(data.end(), first, first + size);
    model_.bufferViews.push_back(view);
    return static_cast<int>(model_.bufferViews.size() - 1);
}

int GltfBufferBuilder::AddFloats(const std::vector<float>& values, int components,
                                 bool withBounds) {
    tinygltf::Accessor accessor;
    accessor.bufferView = AddView(values.data(), values.size() * sizeof(float),
                                  TINYGLTF_TARGET_ARRAY_BUFFER);
    accessor.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
    // Any count other than 2 is labelled as three floats, so components must be 2 or 3.
    accessor.type = components == 2 ? TINYGLTF_TYPE_VEC2 : TINYGLTF_TYPE_VEC3;
    accessor.count = values.size() / components;
    if (withBounds && accessor.count) {
        // The bounds start inverted so that the first value replaces both. The remainder picks the
        // axis: with three components, value 7 is the y of the third element. An empty list gets
        // no bounds.
        accessor.minValues.assign(components, std::numeric_limits<double>::max());
        accessor.maxValues.assign(components, std::numeric_limits<double>::lowest());
        for (size_t i = 0; i < values.size(); ++i) {
            const size_t c = i % components;
            accessor.minValues[c] = std::min<double>(accessor.minValues[c], values[i]);
            accessor.maxValues[c] = std::max<double>(accessor.maxValues[c], values[i]);
        }
    }
    model_.accessors.push_back(accessor);
    return static_cast<int>(model_.accessors.size() - 1);
}

int GltfBufferBuilder::AddIndices(const std::vector<uint32_t>& indices, size_t vertexCount) {
    tinygltf::Accessor accessor;
    accessor.componentType = IndexComponentType(vertexCount);
    accessor.type = TINYGLTF_TYPE_SCALAR;
    accessor.count = indices.size();
    if (accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        // Nothing is lost in narrowing as long as every index is below vertexCount, which the
        // caller must ensure.
        const std::vector<uint16_t> narrow(indices.begin(), indices.end());
        accessor.bufferView = AddView(narrow.data(), narrow.size() * sizeof(uint16_t),
                                      TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    } else {
        accessor.bufferView = AddView(indices.data(), indices.size() * sizeof(uint32_t),
                                      TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
    }
    model_.accessors.push_back(accessor);
    return static_cast<int>(model_.accessors.size() - 1);
}

}  // namespace interchange
