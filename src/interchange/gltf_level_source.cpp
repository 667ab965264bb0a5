/*
 * Loads a level into plain arrays for the exporter. ReadExportLevel copies the texture names,
 * flattens each lit object that has faces and marks the two textures it uses; only then are the
 * marked pictures read, so an unused one may be absent. Lights come last. Trouble with the level
 * or a needed picture ends the read with an error, while trouble with the lights only adds a
 * warning. Texture entries keep the level's own order, because objects refer to them by index.
 */
#include "interchange/gltf_level_source.h"

#include <cmath>

#include "interchange/gltf_vertex_normals.h"
#include "level/face_plane.h"
#include "level/level.h"
#include "level/level_file.h"
#include "lights/light_file.h"
#include "platform/native_path.h"

namespace interchange {

namespace {

namespace fs = std::filesystem;

// Level names are bytes from a file; JSON wants valid text, so anything unusual becomes '_'.
std::string PrintableName(const char* text) {
    std::string name(text);
    for (char& c : name) {
        // Where char is signed, bytes from 0x80 up are negative and meet the first test; where it
        // is unsigned, the second catches them. A two-byte UTF-8 letter therefore becomes two
        // underscores.
        if (c < 0x20 || c > 0x7e) c = '_';
    }
    return name;
}

// Releases the level however reading ends.
struct LevelHolder {
    Level level{};
    ~LevelHolder() { ReleaseLevel(level); }
};

// Flattens the object's first mesh, working on the loaded level's own copy. The transform must
// come before the vertices are copied, or the positions would not be in world space. The arrays
// stay parallel: vertex v has entries 3v to 3v+2 in positions and 2v to 2v+1 in both coordinate
// sets, so the face indices carry over unchanged, only widened from 16 to 32 bits.
ExportObject ObjectOf(LevelObject& source) {
    Mesh& mesh = source.meshes[0];
    TransformToWorld(mesh);
    BuildFacePlanes(mesh);
    ExportObject object;
    object.name = PrintableName(source.name.text);
    object.baseTexture = source.textureIndex;
    object.lightmap = source.lightmapIndex;
    object.normals = VertexNormals(mesh);
    for (uint32_t v = 0; v < mesh.vertexCount; ++v) {
        const MeshVertex& vertex = mesh.vertices[v];
        object.positions.insert(object.positions.end(), {vertex.x, vertex.y, vertex.z});
        object.baseUVs.insert(object.baseUVs.end(), {vertex.u, vertex.v});
        const LightmapUV& uv = source.lightmapUVs[v];
        object.lightmapUVs.insert(object.lightmapUVs.end(), {uv.u, uv.v});
    }
    for (uint32_t f = 0; f < mesh.faceCount; ++f) {
        const uint16_t* index = mesh.faces[f].indices;
        object.indices.insert(object.indices.end(), {index[0], index[1], index[2]});
    }
    return object;
}

bool AllFinite(const std::vector<float>& values) {
    for (float value : values) {
        if (!std::isfinite(value)) return false;
    }
    return true;
}

bool Chosen(const LightFileRecord& record, GltfLightChoice lights) {
    switch (lights) {
    case GltfLightChoice::Dynamic: return record.isDynamic != 0;
    case GltfLightChoice::All: return true;
    case GltfLightChoice::None: return false;
    }
    return false;
}

// Appends the chosen lights in file order. It has no way to fail: an unreadable light file costs
// the export its lights, not its meshes.
void ReadLights(const fs::path& lightFile, GltfLightChoice lights, ExportLevel& level) {
    if (lights == GltfLightChoice::None) return;
    const LightFileContents contents = ReadLightFileContents(lightFile.c_str());
    using Status = LightFileContents::Status;
    if (contents.status == Status::Unopened) return;  // a level may have no lights
    if (contents.status != Status::Read) {
        level.warnings.push_back(lightFile.string() + " is not a light file of version " +
                                 std::to_string(kLightFileVersion) + "; no lights exported");
        return;
    }
    // A file cut short still gives what it holds: with a count of 5 and 3 records read, the
    // warning says "3 of 5" and those 3 go through the loop below.
    if (contents.records.size() < contents.count) {
        level.warnings.push_back(lightFile.string() + " ends after " +
                                 std::to_string(contents.records.size()) + " of " +
                                 std::to_string(contents.count) + " lights");
    }
    for (const LightFileRecord& record : contents.records) {
        if (!Chosen(record, lights)) continue;
        // One NaN or infinite coordinate drops the light, since JSON has no way to write such a
        // number. Only chosen lights get this far, so a skipped static light gives no warning.
        if (!std::isfinite(record.position[0]) || !std::isfinite(record.position[1]) ||
            !std::isfinite(record.position[2])) {
            level.warnings.push_back(std::string(record.isDynamic ? "a dynamic" : "a static") +
                                     " light of " + lightFile.string() +
                                     " has no valid position; it is left out");
            continue;
        }
        level.lights.push_back(record);
    }
}

}  // namespace

bool LevelTextureFile(const fs::path& folder, const char* name, fs::path& file) {
    std::error_code status;
    // Both paths are made canonical before they are compared, so a symbolic link or ".." in the
    // name is judged by where it leads. The weak form accepts a file that does not exist; that
    // shows up later, when the picture is read.
    const fs::path root = fs::weakly_canonical(folder.empty() ? "." : folder, status);
    if (status) return false;
    const fs::path found = platform::NativePath((root.string() + "/" + name).c_str());
    file = fs::weakly_canonical(found, status);
    if (status) return false;
    // With the root /maps/a, /maps/a/wall.bmp gives "wall.bmp" and passes, /maps/b/wall.bmp gives
    // "../b/wall.bmp" and is refused, and the root itself gives "." and is refused.
    const fs::path inside = file.lexically_relative(root);
    return !inside.empty() && *inside.begin() != ".." && inside != ".";
}

bool ReadExportLevel(const fs::path& levelFile, GltfLightChoice lights, ExportLevel& level,
                     std::string& error) {
    // Nothing from an earlier call survives. After a false return the level may be partly filled
    // and should not be used.
    level = ExportLevel{};
    std::error_code status;
    if (!fs::is_regular_file(levelFile, status)) {
        error = "cannot read the level " + levelFile.string() + ": " +
                (status ? status.message() : "not a file");
        return false;
    }
    LevelHolder holder;
    if (!ReadLevelFile(holder.level, levelFile.c_str())) {
        error = "cannot read the level " + levelFile.string() + ": not a level file, or damaged";
        return false;
    }
    const Level& source = holder.level;
    for (uint32_t t = 0; t < source.textureCount; ++t) {
        level.textures.push_back({PrintableName(source.textureNames[t].text), false, {}});
    }
    for (uint32_t i = 0; i < source.objectCounts[1]; ++i) {
        LevelObject& object = holder.level.objects[1][i];
        // Objects without a lightmap or without faces are left out, so export indices need not
        // match the level's.
        if (!KindHasLightmap(object.kind) || object.meshes[0].faceCount == 0) continue;
        level.objects.push_back(ObjectOf(object));
        const ExportObject& added = level.objects.back();
        // Checked here, where the object's name is at hand for the message; the first bad object
        // ends the read.
        if (!AllFinite(added.positions) || !AllFinite(added.baseUVs) ||
            !AllFinite(added.lightmapUVs)) {
            error = "object '" + added.name + "' has coordinates that are not numbers";
            return false;
        }
        level.textures[object.textureIndex].used = true;
        level.textures[object.lightmapIndex].used = true;
    }
    const fs::path folder = levelFile.parent_path();
    for (uint32_t t = 0; t < source.textureCount; ++t) {
        ExportTexture& texture = level.textures[t];
        if (!texture.used) continue;
        fs::path file;
        // The raw name from the level is used for the lookup, not the printable copy, whose
        // replaced bytes would no longer match the file on disk.
        if (!LevelTextureFile(folder, source.textureNames[t].text, file)) {
            error = "texture '" + texture.name + "' lies outside the level's folder";
            return false;
        }
        if (!ReadBmpAsRgb(file.string(), texture.image)) {
            error = "cannot read texture '" + texture.name + "' (" + file.string() +
                    "): missing, or not a 24-bit BMP";
            return false;
        }
    }
    ReadLights(folder / (levelFile.stem().string() + ".lit"), lights, level);
    return true;
}

}  // namespace interchange
