/*
 * Reads a Quake 3 map from memory into a Quake3Map, checking indices and ranges as it goes. The
 * header's lump table is validated first, so the record readers can walk whole records without
 * leaving the file. Shaders, vertices and mesh vertices are read before the faces, because each
 * face is checked against those tables. Only the faces of the first model are read. On failure the
 * reader returns false with a reason, and the map may be partly filled.
 */
#include "interchange/quake3_bsp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace interchange {

namespace {

// Fields are copied byte for byte with no swapping, so a big-endian build would misread them; it
// fails to compile instead.
static_assert(std::endian::native == std::endian::little, "the map's fields are little-endian");

constexpr int32_t kVersion = 46;
constexpr int kLumpCount = 17;
// Eight bytes of magic and version, then an offset and a length of four bytes each per lump: 8 + 8
// * 17 = 144.
constexpr size_t kHeaderBytes = 8 + 8 * kLumpCount;

enum Lump { kEntities = 0, kShaders = 1, kModels = 7, kVertices = 10, kMeshVertices = 11,
            kFaces = 13, kLightmaps = 14 };
constexpr const char* kLumpNames[kLumpCount] = {
    "entities", "shaders", "planes", "nodes", "leafs", "leaf faces", "leaf brushes", "models",
    "brushes", "brush sides", "vertices", "mesh vertices", "effects", "faces", "lightmaps",
    "light volumes", "visibility"};
constexpr size_t kShaderBytes = 72, kModelBytes = 40, kVertexBytes = 44, kFaceBytes = 104;

// Bounds-checked little-endian fields of the file.
class Bytes {
public:
    explicit Bytes(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    int32_t Int(size_t at) const { return Field<int32_t>(at); }
    float Float(size_t at) const { return Field<float>(at); }
    // Unlike Int and Float this checks nothing; the caller must have tested the range it goes on
    // to read.
    const uint8_t* At(size_t at) const { return bytes_.data() + at; }

private:
    template <typename T>
    T Field(size_t at) const {
        T value{};
        // Compares what is left with the field's size rather than adding to `at`, which could
        // wrap. A field that does not fit reads as zero. The memcpy also allows unaligned offsets.
        if (at <= bytes_.size() && bytes_.size() - at >= sizeof value) {
            std::memcpy(&value, bytes_.data() + at, sizeof value);
        }
        return value;
    }
    const std::vector<uint8_t>& bytes_;
};

struct LumpSpan {
    size_t offset = 0, length = 0;
    // Rounds down, so bytes after the last whole record are ignored.
    size_t Records(size_t recordBytes) const { return length / recordBytes; }
};

bool ReadLumps(const std::vector<uint8_t>& file, LumpSpan (&lumps)[kLumpCount],
               std::string& error) {
    const Bytes bytes(file);
    for (int l = 0; l < kLumpCount; ++l) {
        const int32_t offset = bytes.Int(8 + 8 * l), length = bytes.Int(12 + 8 * l);
        // The signs are tested first and the sum is made in 64 bits, so two large values cannot
        // wrap to a small one. An empty lump right at the end of the file passes.
        if (offset < 0 || length < 0 || static_cast<uint64_t>(offset) + length > file.size()) {
            error = std::string("the ") + kLumpNames[l] + " lump lies past the end of the file";
            return false;
        }
        lumps[l] = {static_cast<size_t>(offset), static_cast<size_t>(length)};
    }
    // Lumps read as tables must divide evenly: a face lump of 208 bytes holds two records, one of
    // 210 is refused. Entities and lightmaps are not held to this.
    const struct { Lump lump; size_t recordBytes; } records[] = {
        {kShaders, kShaderBytes}, {kModels, kModelBytes}, {kVertices, kVertexBytes},
        {kMeshVertices, 4}, {kFaces, kFaceBytes}};
    for (const auto& [lump, recordBytes] : records) {
        if (lumps[lump].length % recordBytes != 0) {
            error = std::string("the ") + kLumpNames[lump] + " lump holds no whole number of " +
                    std::to_string(recordBytes) + "-byte records";
            return false;
        }
    }
    return true;
}

void ReadShaders(const Bytes& bytes, const LumpSpan& lump, Quake3Map& map) {
    map.shaders.resize(lump.Records(kShaderBytes));
    for (size_t s = 0; s < map.shaders.size(); ++s) {
        const size_t at = lump.offset + s * kShaderBytes;
        const char* name = reinterpret_cast<const char*>(bytes.At(at));
        // A name may fill all 64 bytes without a terminating zero, so its length is bounded by the
        // field.
        map.shaders[s].name.assign(name, strnlen(name, 64));
        map.shaders[s].surfaceFlags = static_cast<uint32_t>(bytes.Int(at + 64));
    }
}

bool ReadVertices(const Bytes& bytes, const LumpSpan& lump, Quake3Map& map, std::string& error) {
    map.vertices.resize(lump.Records(kVertexBytes));
    for (size_t v = 0; v < map.vertices.size(); ++v) {
        const size_t at = lump.offset + v * kVertexBytes;
        Quake3Vertex& vertex = map.vertices[v];
        // Offsets within the 44-byte record: position at 0, texture coordinates at 12, lightmap
        // coordinates at 20, normal at 28. The last four bytes are not read.
        for (int a = 0; a < 3; ++a) vertex.position[a] = bytes.Float(at + 4 * a);
        for (int a = 0; a < 2; ++a) vertex.textureUV[a] = bytes.Float(at + 12 + 4 * a);
        for (int a = 0; a < 2; ++a) vertex.lightmapUV[a] = bytes.Float(at + 20 + 4 * a);
        for (int a = 0; a < 3; ++a) vertex.normal[a] = bytes.Float(at + 28 + 4 * a);
        // Infinite values are refused as well. Only positions are tested, so code using the
        // coordinates or normals cannot count on finite values.
        for (float value : vertex.position) {
            if (!std::isfinite(value)) {
                error = "vertex " + std::to_string(v) + " has a position that is not a number";
                return false;
            }
        }
    }
    return true;
}

bool ReadMeshVertices(const Bytes& bytes, const LumpSpan& lump, Quake3Map& map,
                      std::string& error) {
    map.meshVertices.resize(lump.Records(4));
    for (size_t i = 0; i < map.meshVertices.size(); ++i) {
        const int32_t index = bytes.Int(lump.offset + 4 * i);
        // Only the sign can be judged here. The upper limit depends on the face that uses the
        // index, so CheckFace tests it.
        if (index < 0) {
            error = "mesh vertex " + std::to_string(i) + " is negative";
            return false;
        }
        map.meshVertices[i] = static_cast<uint32_t>(index);
    }
    return true;
}

// Whether first + count stays inside a table of `size` entries.
bool Inside(int32_t first, int32_t count, size_t size) {
    // The signs are tested before the cast, and the 64-bit sum holds cases such as 2147483647 + 1
    // that would overflow an int32_t.
    return first >= 0 && count >= 0 && static_cast<uint64_t>(first) + count <= size;
}

// Checks what depends on the face's kind. The caller must already have checked the mesh vertex
// range, since the loop below indexes that table directly.
bool CheckFace(const Quake3Map& map, size_t number, const Quake3Face& face, std::string& error) {
    const std::string named = "face " + std::to_string(number);
    if (face.type == Quake3FaceType::Patch) {
        const uint32_t w = face.patchWidth, h = face.patchHeight;
        // Both sides must be odd and at least 3, as a patch is made of 3 x 3 pieces sharing their
        // border points: 5 x 3 is two pieces over 15 vertices. The sides are limited before they
        // are multiplied, because a 32-bit product can wrap: 65537 * 65537 gives 131073.
        if (w < 3 || h < 3 || w % 2 == 0 || h % 2 == 0 || w > kMaxQuake3PatchSide ||
            h > kMaxQuake3PatchSide || w * h != face.vertexCount) {
            error = named + " is a patch of " + std::to_string(w) + " x " + std::to_string(h) +
                    " control points over " + std::to_string(face.vertexCount) + " vertices";
            return false;
        }
        return true;
    }
    if (face.meshVertexCount % 3 != 0) {
        error = named + " has a triangle list of " + std::to_string(face.meshVertexCount) +
                " corners";
        return false;
    }
    for (uint32_t i = 0; i < face.meshVertexCount; ++i) {
        // Mesh vertices count from the face's own first vertex, so the limit is the face's vertex
        // count, not the whole table's.
        if (map.meshVertices[face.firstMeshVertex + i] >= face.vertexCount) {
            error = named + " names a vertex past its own " + std::to_string(face.vertexCount);
            return false;
        }
    }
    return true;
}

// Tests the raw signed fields before casting them to unsigned, and appends the face only once
// every check has passed.
bool ReadFace(const Bytes& bytes, size_t at, size_t number, Quake3Map& map, std::string& error) {
    const std::string named = "face " + std::to_string(number);
    const int32_t shader = bytes.Int(at), type = bytes.Int(at + 8);
    const int32_t firstVertex = bytes.Int(at + 12), vertexCount = bytes.Int(at + 16);
    const int32_t firstMesh = bytes.Int(at + 20), meshCount = bytes.Int(at + 24);
    if (type < 1 || type > 4) {
        error = named + " is of unknown type " + std::to_string(type);
        return false;
    }
    // Billboards are skipped without an error, before their other fields are looked at. Positions
    // in map.faces can therefore differ from face numbers in the file; messages use the file's
    // number.
    if (type == static_cast<int32_t>(Quake3FaceType::Billboard)) return true;
    if (shader < 0 || static_cast<size_t>(shader) >= map.shaders.size()) {
        error = named + " names shader " + std::to_string(shader) + " of " +
                std::to_string(map.shaders.size());
        return false;
    }
    if (!Inside(firstVertex, vertexCount, map.vertices.size())) {
        error = named + " uses vertices past the end of the vertex lump";
        return false;
    }
    const bool patch = type == static_cast<int32_t>(Quake3FaceType::Patch);
    // A patch draws on its control points alone, so its mesh vertex fields are neither checked nor
    // kept.
    if (!patch && !Inside(firstMesh, meshCount, map.meshVertices.size())) {
        error = named + " uses mesh vertices past the end of their lump";
        return false;
    }
    Quake3Face face;
    face.shader = static_cast<uint32_t>(shader);
    face.type = static_cast<Quake3FaceType>(type);
    face.firstVertex = static_cast<uint32_t>(firstVertex);
    face.vertexCount = static_cast<uint32_t>(vertexCount);
    // Every negative page number becomes -1, leaving one value to test for.
    face.lightmap = std::max(bytes.Int(at + 28), -1);
    if (patch) {
        const int32_t w = bytes.Int(at + 96), h = bytes.Int(at + 100);
        // A negative side becomes 0, which CheckFace refuses as smaller than 3, instead of turning
        // into a huge unsigned number.
        face.patchWidth = w < 0 ? 0 : static_cast<uint32_t>(w);
        face.patchHeight = h < 0 ? 0 : static_cast<uint32_t>(h);
    } else {
        face.firstMeshVertex = static_cast<uint32_t>(firstMesh);
        face.meshVertexCount = static_cast<uint32_t>(meshCount);
    }
    if (!CheckFace(map, number, face, error)) return false;
    map.faces.push_back(face);
    return true;
}

// The world is model 0: its faces are a run of the face lump.
bool ReadWorldFaces(const Bytes& bytes, const LumpSpan (&lumps)[kLumpCount], Quake3Map& map,
                    std::string& error) {
    if (lumps[kModels].Records(kModelBytes) == 0) {
        error = "the map has no world model";
        return false;
    }
    const int32_t first = bytes.Int(lumps[kModels].offset + 24);
    const int32_t count = bytes.Int(lumps[kModels].offset + 28);
    // This also bounds the reserve and the loop below: first + count is at most the number of face
    // records, so the int32_t sum cannot overflow.
    if (!Inside(first, count, lumps[kFaces].Records(kFaceBytes))) {
        error = "the world model's faces lie past the end of the face lump";
        return false;
    }
    map.faces.reserve(static_cast<size_t>(count));
    for (int32_t f = first; f < first + count; ++f) {
        const size_t at = lumps[kFaces].offset + static_cast<size_t>(f) * kFaceBytes;
        if (!ReadFace(bytes, at, static_cast<size_t>(f), map, error)) return false;
    }
    return true;
}

}  // namespace

bool HasQuake3MapMagic(const std::vector<uint8_t>& bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "IBSP", 4) == 0;
}

bool ReadQuake3Map(const std::vector<uint8_t>& file, Quake3Map& map, std::string& error) {
    // Starts from an empty map, so nothing from an earlier read survives, even on failure.
    map = Quake3Map{};
    if (!HasQuake3MapMagic(file)) {
        error = "not a Quake 3 map (no IBSP magic)";
        return false;
    }
    if (file.size() < kHeaderBytes) {
        error = "the map's header is cut short";
        return false;
    }
    const Bytes bytes(file);
    if (const int32_t version = bytes.Int(4); version != kVersion) {
        // The message spells out the number itself, so it has to change together with kVersion.
        error = "map version " + std::to_string(version) + " is not Quake 3's 46";
        return false;
    }
    LumpSpan lumps[kLumpCount];
    if (!ReadLumps(file, lumps, error)) return false;
    const char* text = reinterpret_cast<const char*>(bytes.At(lumps[kEntities].offset));
    // The text ends at the first zero byte or at the lump's end, whichever comes first, so a
    // missing terminator does no harm.
    map.entities.assign(text, strnlen(text, lumps[kEntities].length));
    ReadShaders(bytes, lumps[kShaders], map);
    map.lightmapPages = static_cast<uint32_t>(
        lumps[kLightmaps].Records(3ull * kQuake3LightmapSide * kQuake3LightmapSide));
    // The && chain fixes the order and stops at the first failure, whose reason stays in `error`.
    // ReadWorldFaces must come last, as it relies on the sizes and contents of the tables before
    // it.
    return ReadVertices(bytes, lumps[kVertices], map, error) &&
           ReadMeshVertices(bytes, lumps[kMeshVertices], map, error) &&
           ReadWorldFaces(bytes, lumps, map, error);
}

}  // namespace interchange
