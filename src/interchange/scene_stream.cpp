/*
 * Turns the outcome of a scene read into a byte stream and back, so that one process can hand it
 * to another. A small writer gathers fields and passes them to a sink in pieces; a matching reader
 * walks a span of bytes with bounds checks. The stream is a start mark, one outcome byte, then
 * either the scene or a reason, and an end mark. It carries no field names or tags, so the writing
 * and reading functions must keep the same fields in the same order and widths.
 */
#include "interchange/scene_stream.h"

#include <cstring>
#include <type_traits>
#include <vector>

#include "interchange/source_unit.h"

namespace interchange {

namespace {

// Both ends are the same program on the same machine: values go in their own byte order.
constexpr char kStart[4] = {'L', 'M', 'S', '1'};
constexpr char kEnd[4] = {'E', 'N', 'D', '1'};

// Gathers small values into pieces of about 64 KB; large arrays go to the sink directly.
class Writer {
public:
    // Keeps a reference to the sink, which must outlive the writer. The reserved capacity survives
    // each flush, so the buffer never has to grow.
    explicit Writer(const ByteSink& sink) : sink_(sink) { buffer_.reserve(kPiece); }

    // Data that would overfill the buffer flushes it first, which keeps the bytes in order even
    // when a large block then bypasses it. With 65,000 bytes waiting, another 1,000 make 66,000,
    // more than 65,536, so the 65,000 go out and the 1,000 start a new piece. After a refusal by
    // the sink, later calls do nothing.
    void Bytes(const void* data, size_t size) {
        if (!ok_ || size == 0) return;
        if (buffer_.size() + size > kPiece) Flush();
        if (size >= kPiece) {
            ok_ = ok_ && sink_(static_cast<const uint8_t*>(data), size);
            return;
        }
        const auto* bytes = static_cast<const uint8_t*>(data);
        buffer_.insert(buffer_.end(), bytes, bytes + size);
    }
    template <typename T>
    void Value(T value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Bytes(&value, sizeof value);
    }
    template <typename T>
    void Array(const std::vector<T>& values) {
        // The length is a count of elements, not bytes, and has a fixed 64-bit width so that
        // Reader::Array finds it in the same form.
        Value<uint64_t>(values.size());
        Bytes(values.data(), values.size() * sizeof(T));
    }
    void Text(const std::string& text) {
        Value<uint64_t>(text.size());
        Bytes(text.data(), text.size());
    }
    // Must be called last: small values still wait in the buffer until then, and no destructor
    // sends them.
    bool Finish() {
        Flush();
        return ok_;
    }

private:
    static constexpr size_t kPiece = 64 * 1024;
    void Flush() {
        if (ok_ && !buffer_.empty()) ok_ = sink_(buffer_.data(), buffer_.size());
        buffer_.clear();
    }
    const ByteSink& sink_;
    std::vector<uint8_t> buffer_;
    bool ok_ = true;
};

// Reads values back; the first thing that does not fit marks the stream damaged and every
// later read yields nothing.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool Bytes(void* out, size_t size) {
        if (!Fits(size, 1)) return false;
        // An empty vector may give a null pointer, which memcpy must not receive even for zero
        // bytes.
        if (size) memcpy(out, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }
    template <typename T>
    bool Value(T& value) {
        return Bytes(&value, sizeof value);
    }
    template <typename T>
    bool Array(std::vector<T>& values) {
        uint64_t count = 0;
        // Checked before the resize, so a damaged count fails here instead of asking for a huge
        // allocation. It also keeps the multiplication below from overflowing.
        if (!Value(count) || !Fits(count, sizeof(T))) return false;
        values.resize(count);
        return Bytes(values.data(), count * sizeof(T));
    }
    bool Text(std::string& text) {
        uint64_t size = 0;
        if (!Value(size) || !Fits(size, 1)) return false;
        text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size);
        at_ += size;
        return true;
    }
    // A count of things at least `smallest` bytes each, none of which may be missing.
    bool Count(uint64_t& count, size_t smallest) { return Value(count) && Fits(count, smallest); }
    bool Mark(const char (&expected)[4]) {
        char mark[4];
        return Bytes(mark, sizeof mark) && memcmp(mark, expected, sizeof mark) == 0;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    // Divides the bytes left instead of multiplying the count, since a huge count times `each`
    // could wrap round and seem to fit. With 100 bytes left and 8 bytes each, 12 fit and 13 do
    // not. The subtraction cannot underflow because `at_` advances only over bytes already
    // checked.
    bool Fits(uint64_t count, size_t each) const { return count <= (bytes_.size() - at_) / each; }
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

void WriteTexture(Writer& out, const TextureSource& texture) {
    out.Text(texture.filePath);
    out.Text(texture.description);
    out.Array(texture.encoded);
    out.Array(texture.rawBgra);
    out.Value(texture.rawWidth);
    out.Value(texture.rawHeight);
}

// Each list is preceded by its count. A light's range and the lightmap layout are not written, so
// they hold their defaults after parsing. A new field needs a matching read, and a larger smallest
// size in that list's Count call.
void WriteScene(Writer& out, const SourceScene& scene) {
    out.Value<uint64_t>(scene.materials.size());
    for (const SourceMaterial& material : scene.materials) {
        out.Text(material.name);
        out.Bytes(material.baseColor, sizeof material.baseColor);
        WriteTexture(out, material.texture);
    }
    out.Value<uint64_t>(scene.meshes.size());
    for (const SourceMesh& mesh : scene.meshes) {
        out.Text(mesh.name);
        out.Value(mesh.material);
        out.Array(mesh.positions);
        out.Array(mesh.textureUVs);
        out.Array(mesh.indices);
    }
    out.Value<uint64_t>(scene.lights.size());
    for (const SourceLight& light : scene.lights) {
        out.Value(static_cast<uint8_t>(light.kind));
        out.Text(light.name);
        out.Bytes(light.position, sizeof light.position);
        out.Bytes(light.direction, sizeof light.direction);
        out.Bytes(light.color, sizeof light.color);
        out.Value(light.innerConeDegrees);
        out.Value(light.outerConeDegrees);
    }
    out.Value<uint64_t>(scene.starts.size());
    for (const SourceStart& start : scene.starts) {
        out.Bytes(start.position, sizeof start.position);
        out.Value(start.yawDegrees);
        out.Value(start.pitchDegrees);
        out.Value(start.fieldOfViewDegrees);
    }
    out.Value<uint64_t>(scene.warnings.size());
    for (const std::string& warning : scene.warnings) out.Text(warning);
    out.Value(scene.metresPerUnit);
}

bool ReadTexture(Reader& in, TextureSource& texture) {
    if (!in.Text(texture.filePath) || !in.Text(texture.description) || !in.Array(texture.encoded) ||
        !in.Array(texture.rawBgra) || !in.Value(texture.rawWidth) || !in.Value(texture.rawHeight)) {
        return false;
    }
    // Widened before multiplying: 65,536 by 65,536 would wrap to 0 in 32 bits.
    const uint64_t pixels = uint64_t{texture.rawWidth} * texture.rawHeight;
    // Dividing the byte count avoids overflow in pixels times 4. A 2 by 2 picture needs 16 bytes;
    // without raw pixels, the width or the height must be 0.
    return texture.rawBgra.size() % 4 == 0 && texture.rawBgra.size() / 4 == pixels;
}

bool ReadMaterials(Reader& in, SourceScene& scene, std::string& reason) {
    uint64_t count = 0;
    // A material takes at least its name's and its texture's lengths and its colour.
    if (!in.Count(count, 5 * sizeof(uint64_t) + sizeof(float[3]) + 2 * sizeof(uint32_t))) {
        reason = "a material count past its end";
        return false;
    }
    scene.materials.resize(count);
    for (SourceMaterial& material : scene.materials) {
        if (!in.Text(material.name) || !in.Bytes(material.baseColor, sizeof material.baseColor) ||
            !ReadTexture(in, material.texture)) {
            reason = "a damaged material";
            return false;
        }
    }
    return true;
}

// Four vertices mean 12 position values, 8 texture coordinates and indices from 0 to 3. Texture
// coordinates are required for every vertex, so a mesh with vertices but none of them is refused.
bool ValidMesh(const SourceMesh& mesh, size_t materials) {
    if (mesh.positions.size() % 3 != 0 || mesh.indices.size() % 3 != 0) return false;
    const size_t vertices = mesh.positions.size() / 3;
    if (mesh.textureUVs.size() != 2 * vertices || mesh.material >= materials) return false;
    for (uint32_t index : mesh.indices) {
        if (index >= vertices) return false;
    }
    return true;
}

bool ReadMeshes(Reader& in, SourceScene& scene, std::string& reason) {
    uint64_t count = 0;
    // Four lengths (name, positions, texture coordinates, indices) and the material index: 36
    // bytes even for an empty mesh.
    if (!in.Count(count, 4 * sizeof(uint64_t) + sizeof(uint32_t))) {
        reason = "a mesh count past its end";
        return false;
    }
    scene.meshes.resize(count);
    for (SourceMesh& mesh : scene.meshes) {
        if (!in.Text(mesh.name) || !in.Value(mesh.material) || !in.Array(mesh.positions) ||
            !in.Array(mesh.textureUVs) || !in.Array(mesh.indices)) {
            reason = "a mesh past its end";
            return false;
        }
        if (!ValidMesh(mesh, scene.materials.size())) {
            reason = "a mesh whose indices, coordinates or material do not fit";
            return false;
        }
    }
    return true;
}

bool ReadLights(Reader& in, SourceScene& scene, std::string& reason) {
    uint64_t count = 0;
    // The kind byte, the name's length and 11 floats: three each for position, direction and
    // colour, two for the cone, 53 bytes in all.
    if (!in.Count(count, 1 + sizeof(uint64_t) + sizeof(float[11]))) {
        reason = "a light count past its end";
        return false;
    }
    scene.lights.resize(count);
    for (SourceLight& light : scene.lights) {
        uint8_t kind = 0;
        // The kind is checked as a plain number before the cast, so no value beyond the last
        // enumerator reaches the light. Kind::Other must stay last for this to hold.
        if (!in.Value(kind) || kind > static_cast<uint8_t>(SourceLight::Kind::Other) ||
            !in.Text(light.name) || !in.Bytes(light.position, sizeof light.position) ||
            !in.Bytes(light.direction, sizeof light.direction) ||
            !in.Bytes(light.color, sizeof light.color) || !in.Value(light.innerConeDegrees) ||
            !in.Value(light.outerConeDegrees)) {
            reason = "a damaged light";
            return false;
        }
        light.kind = static_cast<SourceLight::Kind>(kind);
    }
    return true;
}

bool ReadStarts(Reader& in, SourceScene& scene, std::string& reason) {
    uint64_t count = 0;
    if (!in.Count(count, sizeof(float[6]))) {
        reason = "a start count past its end";
        return false;
    }
    scene.starts.resize(count);
    for (SourceStart& start : scene.starts) {
        if (!in.Bytes(start.position, sizeof start.position) || !in.Value(start.yawDegrees) ||
            !in.Value(start.pitchDegrees) || !in.Value(start.fieldOfViewDegrees)) {
            reason = "a damaged start";
            return false;
        }
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // too. 0 passes, as it means the lens is not known.
        if (!(start.fieldOfViewDegrees >= 0 && start.fieldOfViewDegrees < 180)) {
            reason = "a start whose field of view is no angle of a lens";
            return false;
        }
    }
    return true;
}

bool ReadWarnings(Reader& in, SourceScene& scene, std::string& reason) {
    uint64_t count = 0;
    if (!in.Count(count, sizeof(uint64_t))) {
        reason = "a warning count past its end";
        return false;
    }
    scene.warnings.resize(count);
    for (std::string& warning : scene.warnings) {
        if (!in.Text(warning)) {
            reason = "a warning past its end";
            return false;
        }
    }
    return true;
}

bool ReadUnit(Reader& in, SourceScene& scene, std::string& reason) {
    if (!in.Value(scene.metresPerUnit)) {
        reason = "a unit past its end";
        return false;
    }
    if (!IsSourceUnit(scene.metresPerUnit)) {
        reason = "a unit that is no length";
        return false;
    }
    return true;
}

// Follows the order of WriteScene. Materials must come before meshes, because each mesh's material
// index is checked against their number.
bool ReadScene(Reader& in, SourceScene& scene, std::string& reason) {
    if (!ReadMaterials(in, scene, reason) || !ReadMeshes(in, scene, reason) ||
        !ReadLights(in, scene, reason) || !ReadStarts(in, scene, reason) ||
        !ReadWarnings(in, scene, reason) || !ReadUnit(in, scene, reason)) {
        return false;
    }
    // Any mesh would already have failed its material check, so this catches scenes that have
    // neither materials nor meshes.
    if (scene.materials.empty()) {
        reason = "a scene without materials";
        return false;
    }
    return true;
}

}  // namespace

bool WriteReadOutcome(ReadOutcome outcome, const SourceScene& scene, const std::string& reason,
                      const ByteSink& sink) {
    Writer out(sink);
    out.Bytes(kStart, sizeof kStart);
    out.Value(static_cast<uint8_t>(outcome));
    if (outcome == ReadOutcome::Scene) {
        WriteScene(out, scene);
    } else {
        out.Text(reason);
    }
    out.Bytes(kEnd, sizeof kEnd);
    return out.Finish();
}

// The scene is cleared first and again on failure, so a half-read one never reaches the caller.
// `outcome` may already be set when this returns false.
bool ParseReadOutcome(std::span<const uint8_t> bytes, ReadOutcome& outcome, SourceScene& scene,
                      std::string& reason) {
    scene = SourceScene{};
    reason.clear();
    Reader in(bytes);
    uint8_t kind = 0;
    if (!in.Mark(kStart) || !in.Value(kind) || kind < static_cast<uint8_t>(ReadOutcome::Scene) ||
        kind > static_cast<uint8_t>(ReadOutcome::Stopped)) {
        reason = bytes.empty() ? "nothing" : "no outcome at its start";
        return false;
    }
    outcome = static_cast<ReadOutcome>(kind);
    std::string text;
    // The transmitted reason goes into `text`, because a non-empty `reason` marks damage until the
    // checks below are done.
    const bool body = outcome == ReadOutcome::Scene ? ReadScene(in, scene, reason) : in.Text(text);
    if (!body) {
        if (reason.empty()) reason = "a reason past its end";
    } else if (!in.Mark(kEnd) || !in.AtEnd()) {
        // Catches a stream cut off before its end mark as well as one with bytes after it.
        reason = "no end mark where the stream ends";
    }
    if (!reason.empty()) {
        scene = SourceScene{};
        return false;
    }
    if (outcome != ReadOutcome::Scene) reason = std::move(text);
    return true;
}

}  // namespace interchange
