/*
 * Builds a scene from a Quake 3 map: ReadQuake3Scene opens and parses the map, checks its size,
 * then places geometry, pictures and lights. Faces are gathered into one mesh per shader, and the
 * list of shaders that PlaceFaces fills ties the later steps together: its index is the material
 * number, and FindPictures adds the materials in that same order. Failures in the map itself end
 * the import with an error, while an unreadable script or picture only adds a warning.
 */
#include "interchange/quake3_scene.h"

#include <cstdio>
#include <map>

#include "interchange/import_limits.h"
#include "interchange/quake3_bsp.h"
#include "interchange/quake3_lights.h"
#include "interchange/quake3_patch.h"
#include "interchange/quake3_shader_scripts.h"
#include "interchange/quake3_sources.h"
#include "interchange/quake3_surface_lights.h"
#include "interchange/source_unit.h"
#include "platform/regular_file.h"

namespace interchange {

namespace fs = std::filesystem;

namespace {

// Bounds on what a map may make us read of its files: one picture or script, and all the
// pictures together.
constexpr uint64_t kMaxPictureBytes = 64ull << 20;
constexpr uint64_t kMaxScriptBytes = 8ull << 20;
constexpr uint64_t kMaxAllPictureBytes = 1ull << 30;
// Shaders without a picture named in one warning.
constexpr size_t kNamedMissingPictures = 8;

// Either flag is enough to leave a face out. The size check and the placing both ask this, so what
// is counted is what is built.
bool Drawn(const Quake3Map& map, const Quake3Face& face) {
    return (map.shaders[face.shader].surfaceFlags &
            (kQuake3SurfaceSky | kQuake3SurfaceNoDraw)) == 0;
}

// The triangles and vertices a face becomes.
struct FaceSize {
    uint64_t triangles, vertices;
};
// Works out a patch's size without tessellating it. A single 3 x 3 piece with 2 segments across
// and 4 down has 2 columns and 4 rows of cells: 16 triangles and 3 * 5 = 15 vertices.
FaceSize SizeOf(const Quake3Map& map, const Quake3Face& face) {
    if (face.type != Quake3FaceType::Patch) return {face.meshVertexCount / 3, face.vertexCount};
    const uint64_t columns = (face.patchWidth - 1) / 2 * Quake3PatchSegments(map, face, true);
    const uint64_t rows = (face.patchHeight - 1) / 2 * Quake3PatchSegments(map, face, false);
    return {2 * columns * rows, (columns + 1) * (rows + 1)};
}

// Runs before any geometry is built, so a small file whose patches grow large is turned down
// before memory is spent on them. The sums are 64-bit, as many faces may name the same vertices
// and each face counts them anew.
bool CheckSize(const Quake3Map& map, std::string& error) {
    uint64_t triangles = 0, vertices = 0;
    for (const Quake3Face& face : map.faces) {
        if (!Drawn(map, face)) continue;
        const FaceSize size = SizeOf(map, face);
        triangles += size.triangles;
        vertices += size.vertices;
    }
    if (triangles > kMaxTriangles || vertices > kMaxVertices) {
        error = "more than " + std::to_string(kMaxTriangles) + " triangles or " +
                std::to_string(kMaxVertices) + " vertices once its patches are tessellated";
        return false;
    }
    return true;
}

// Adds one entry to each of the vertex arrays, which must stay in step because a single index
// serves them all.
void AddVertex(SourceMesh& mesh, const float position[3], const float uv[2],
               const float lightmapUV[2], int32_t page) {
    float level[3];
    Quake3ToLevelSpace(position, level);
    mesh.positions.insert(mesh.positions.end(), level, level + 3);
    mesh.textureUVs.insert(mesh.textureUVs.end(), uv, uv + 2);
    mesh.lightmapUVs.insert(mesh.lightmapUVs.end(), lightmapUV, lightmapUV + 2);
    mesh.lightmapPages.push_back(page);
}

// The map winds its polygons so that (b - a) x (c - a) points away from their visible side;
// the swap of y and z turns that round, so the level's winding keeps their order. A patch
// comes wound towards its visible side, so its order is turned.
void AddPolygons(const Quake3Map& map, const Quake3Face& face, SourceMesh& mesh) {
    // Taken before the face's vertices go in: earlier faces of the same shader already fill the
    // mesh, so the face's own indices have to be moved past them.
    const auto base = static_cast<uint32_t>(mesh.positions.size() / 3);
    for (uint32_t v = 0; v < face.vertexCount; ++v) {
        const Quake3Vertex& vertex = map.vertices[face.firstVertex + v];
        AddVertex(mesh, vertex.position, vertex.textureUV, vertex.lightmapUV, face.lightmap);
    }
    for (uint32_t i = 0; i < face.meshVertexCount; ++i) {
        // Mesh vertices count from the face's first vertex, as do the copies just added: with a
        // base of 10, a mesh vertex of 2 becomes index 12.
        mesh.indices.push_back(base + map.meshVertices[face.firstMeshVertex + i]);
    }
}

void AddPatch(const Quake3Map& map, const Quake3Face& face, SourceMesh& mesh) {
    const auto base = static_cast<uint32_t>(mesh.positions.size() / 3);
    const TessellatedPatch patch = TessellateQuake3Patch(map, face);
    for (size_t v = 0; v < patch.positions.size() / 3; ++v) {
        AddVertex(mesh, &patch.positions[3 * v], &patch.textureUVs[2 * v],
                  &patch.lightmapUVs[2 * v], face.lightmap);
    }
    for (size_t t = 0; t < patch.indices.size(); t += 3) {
        // The last two corners change places, so a patch triangle 0, 1, 4 goes in as 0, 4, 1.
        mesh.indices.insert(mesh.indices.end(), {base + patch.indices[t],
                                                 base + patch.indices[t + 2],
                                                 base + patch.indices[t + 1]});
    }
}

// One mesh per drawn shader, in the order the shaders are listed.
void PlaceFaces(const Quake3Map& map, SourceScene& scene, std::vector<uint32_t>& shaderOfMaterial) {
    // Ordered by shader number, which gives the meshes and materials the order of the map's shader
    // list, whatever order the faces come in.
    std::map<uint32_t, SourceMesh> meshOfShader;
    for (const Quake3Face& face : map.faces) {
        if (!Drawn(map, face)) continue;
        SourceMesh& mesh = meshOfShader[face.shader];
        if (face.type == Quake3FaceType::Patch) {
            AddPatch(map, face, mesh);
        } else {
            AddPolygons(map, face, mesh);
        }
    }
    for (auto& [shader, mesh] : meshOfShader) {
        // A mesh without triangles is dropped before it takes a material number, so no picture is
        // looked up for it either.
        if (mesh.indices.empty()) continue;
        mesh.name = map.shaders[shader].name;
        // The number the shader gets in the push_back below; taken after that, it would be one too
        // high.
        mesh.material = static_cast<uint32_t>(shaderOfMaterial.size());
        shaderOfMaterial.push_back(shader);
        scene.meshes.push_back(std::move(mesh));
    }
}

// The names a shader's picture may have: its script's image, then the shader's own name,
// each as named and with the extensions the game tries.
std::vector<std::string> PictureNames(const std::string& shader,
                                      const Quake3ShaderScripts& images) {
    std::vector<std::string> names;
    for (const std::string& stem : {images.ImageOf(shader), shader}) {
        // An empty image name is skipped, which leaves the shader's own name to try.
        if (stem.empty()) continue;
        names.push_back(stem);
        const fs::path path(stem);
        // A known extension is replaced, not added to: "a/b.tga" gives "a/b.tga", then "a/b" with
        // each of the three extensions, while "a/b" gives itself and then the same three.
        const std::string bare = path.has_extension()
                                     ? (path.parent_path() / path.stem()).string() : stem;
        for (const char* extension : {".tga", ".jpg", ".png"}) names.push_back(bare + extension);
    }
    return names;
}

Quake3ShaderScripts ReadShaderScripts(const Quake3Files& files, SourceScene& scene) {
    Quake3ShaderScripts images;
    // Scripts are added in the order ShaderScripts lists them, which decides the one that wins
    // when several describe the same shader.
    for (const std::string& script : files.ShaderScripts()) {
        std::vector<uint8_t> bytes;
        std::string reason;
        if (!files.Read(script, kMaxScriptBytes, bytes, reason)) {
            scene.warnings.push_back("left out the shader script " + script + ": " + reason);
            continue;
        }
        images.AddScript(std::string(bytes.begin(), bytes.end()));
    }
    return images;
}

void FindPictures(const Quake3Map& map, const std::vector<uint32_t>& shaderOfMaterial,
                  const Quake3Files& files, const Quake3ShaderScripts& images,
                  SourceScene& scene) {
    // Counts the encoded bytes kept so far, so that many pictures, each within its own limit,
    // cannot add up without bound.
    uint64_t pictureBytes = 0;
    std::vector<std::string> missing;
    for (const uint32_t shader : shaderOfMaterial) {
        SourceMaterial material;
        material.name = map.shaders[shader].name;
        for (const std::string& name : PictureNames(material.name, images)) {
            if (!files.Contains(name)) continue;
            std::string reason;
            std::vector<uint8_t> bytes;
            // The limit for one picture shrinks to what is left of the total: after 1000 MB, a
            // picture may hold 24 MB. With nothing left the read is not tried, and the reason
            // stays empty until the line below fills it.
            if (pictureBytes >= kMaxAllPictureBytes ||
                !files.Read(name, std::min(kMaxPictureBytes, kMaxAllPictureBytes - pictureBytes),
                            bytes, reason)) {
                if (reason.empty()) reason = "the map's pictures take more than 1 GB together";
                scene.warnings.push_back("cannot use the picture " + name + ": " + reason);
                // The first name that exists settles the matter; when it cannot be read, the
                // remaining names are not tried.
                break;
            }
            pictureBytes += bytes.size();
            material.texture.description = name;
            material.texture.encoded = std::move(bytes);
            break;
        }
        if (material.texture.empty()) missing.push_back(material.name);
        // Added with or without a picture, since leaving one out would shift the material numbers
        // the meshes already hold.
        scene.materials.push_back(std::move(material));
    }
    if (missing.empty()) return;
    std::string named;
    for (size_t m = 0; m < missing.size() && m < kNamedMissingPictures; ++m) {
        named += (m ? ", " : "") + missing[m];
    }
    if (missing.size() > kNamedMissingPictures) named += ", ...";
    scene.warnings.push_back("no picture found for " + std::to_string(missing.size()) +
                             " shaders, drawn in grey: " + named);
}

}  // namespace

// Either extension is enough without opening the file. Other names are judged by their first four
// bytes, and a file shorter than that is not a map.
bool IsQuake3Source(const fs::path& source) {
    const std::string extension = LowerCaseName(source.extension().string());
    if (extension == ".pk3" || extension == ".bsp") return true;
    FILE* file = platform::OpenRegularFile(source.c_str());
    if (!file) return false;
    char magic[4] = {};
    // The length is given because the four bytes have no terminating zero.
    const bool map = fread(magic, 4, 1, file) == 1 && std::string(magic, 4) == "IBSP";
    fclose(file);
    return map;
}

bool ReadQuake3Scene(const fs::path& source, const std::string& mapName, OutsidePaths outside,
                     SourceScene& scene, std::string& error) {
    // Cleared before the map is opened, because opening it may already add warnings.
    scene = SourceScene{};
    std::vector<uint8_t> bytes;
    Quake3Files files(ReadConfinement(source, outside));
    Quake3Map map;
    std::vector<Quake3Entity> entities;
    // The order matters: CheckSize uses shader and vertex numbers as indices without testing them,
    // which holds only after ReadQuake3Map has accepted the map. The first step that fails leaves
    // its reason in `error` and the later ones do not run.
    if (!OpenQuake3Map(source, mapName, outside, bytes, files, scene.warnings, error) ||
        !ReadQuake3Map(bytes, map, error) || !CheckSize(map, error) ||
        !ReadQuake3Entities(map.entities, entities, error)) {
        return false;
    }
    bytes = {};
    std::vector<uint32_t> shaderOfMaterial;
    PlaceFaces(map, scene, shaderOfMaterial);
    scene.lightmapPageCount = static_cast<int>(map.lightmapPages);
    scene.lightmapPageSize = kQuake3LightmapSide;
    scene.metresPerUnit = kQuake3MetresPerUnit;
    const Quake3ShaderScripts scripts = ReadShaderScripts(files, scene);
    FindPictures(map, shaderOfMaterial, files, scripts, scene);
    // A map without drawn faces still gets one default material.
    if (scene.materials.empty()) scene.materials.emplace_back();
    ReadQuake3Lights(entities, scene);
    // Comes last because it takes the scripts, the filled shader list and the scene with its
    // meshes and materials in place.
    PlaceQuake3SurfaceLights(map, scripts, shaderOfMaterial, files.reads(), scene);
    return true;
}

}  // namespace interchange
