#include "interchange/scene_reader.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "interchange/camera_start.h"
#include "interchange/confined_io_system.h"
#include "interchange/import_limits.h"
#include "interchange/memory_budget.h"
#include "interchange/source_spot_cone.h"
#include "interchange/source_unit.h"
#include "interchange/texture_transform.h"

namespace interchange {

namespace {

namespace fs = std::filesystem;

// What assimp may map while reading: enough for any honest file of that size, far less than a
// header claiming billions of vertices would take.
constexpr uint64_t kReadBudgetBase = 1ull << 30;
constexpr uint64_t kReadBudgetPerByte = 64;

void ToLevelSpace(const aiVector3D& p, float out[3]) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = -p.z;
}

aiMatrix4x4 GlobalTransform(const aiNode* node) {
    aiMatrix4x4 transform;
    // A hostile file cannot loop parents (assimp builds the tree), but bound the walk anyway.
    for (int depth = 0; node && depth < 100000; node = node->mParent, ++depth) {
        transform = node->mTransformation * transform;
    }
    return transform;
}

// The picture a material names: an embedded texture ("*0" or a name assimp matches) or a
// file relative to the source's folder.
TextureSource TextureOf(const aiScene& scene, const aiMaterial& material,
                        const fs::path& sourceFolder) {
    TextureSource source;
    aiString name;
    if (material.GetTexture(aiTextureType_DIFFUSE, 0, &name) != AI_SUCCESS &&
        material.GetTexture(aiTextureType_BASE_COLOR, 0, &name) != AI_SUCCESS) {
        return source;
    }
    source.description = name.C_Str();
    if (source.description.empty()) return source;
    if (const aiTexture* embedded = scene.GetEmbeddedTexture(name.C_Str())) {
        if (!embedded->pcData) return source;
        if (embedded->mHeight == 0) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(embedded->pcData);
            source.encoded.assign(bytes, bytes + embedded->mWidth);
        } else {
            source.rawWidth = embedded->mWidth;
            source.rawHeight = embedded->mHeight;
            const auto* bytes = reinterpret_cast<const uint8_t*>(embedded->pcData);
            source.rawBgra.assign(bytes, bytes + 4ull * embedded->mWidth * embedded->mHeight);
        }
        return source;
    }
    if (source.description.front() == '*') return source;  // names a texture that is not there
    std::string path = source.description;
    std::replace(path.begin(), path.end(), '\\', '/');
    const fs::path named(path);
    source.filePath = (named.is_absolute() ? named : sourceFolder / named).string();
    return source;
}

SourceMaterial MaterialOf(const aiScene& scene, const aiMaterial& material,
                          const fs::path& sourceFolder) {
    SourceMaterial result;
    result.name = material.GetName().C_Str();
    aiColor4D color;
    if (material.Get(AI_MATKEY_BASE_COLOR, color) == AI_SUCCESS ||
        material.Get(AI_MATKEY_COLOR_DIFFUSE, color) == AI_SUCCESS) {
        const float channels[3] = {color.r, color.g, color.b};
        for (int c = 0; c < 3; ++c) {
            result.baseColor[c] = std::isfinite(channels[c]) ? std::clamp(channels[c], 0.f, 1.f) : 0;
        }
    }
    result.texture = TextureOf(scene, material, sourceFolder);
    return result;
}

// How each material's base texture coordinates are transformed; none for most.
using TextureTransforms = std::vector<std::optional<TextureTransform>>;

// The transform of the material's base texture coordinates, applied for a glTF source (its
// KHR_texture_transform). assimp's transform of other formats has no one meaning it could be
// applied by, and is named in a warning instead, as is one that is not finite.
std::optional<TextureTransform> BaseTextureTransform(const aiMaterial& material, bool gltf,
                                                     const SourceMaterial& read,
                                                     std::vector<std::string>& warnings) {
    if (read.texture.empty()) return std::nullopt;
    const aiTextureType type = material.GetTextureCount(aiTextureType_DIFFUSE)
                                   ? aiTextureType_DIFFUSE
                                   : aiTextureType_BASE_COLOR;
    aiUVTransform given;
    if (material.Get(AI_MATKEY_UVTRANSFORM(type, 0), given) != AI_SUCCESS) return std::nullopt;
    const std::string texture =
        "the texture " + read.texture.description + " of material '" + read.name + "'";
    const float translation[2] = {given.mTranslation.x, given.mTranslation.y};
    const float scaling[2] = {given.mScaling.x, given.mScaling.y};
    const TextureTransform transform =
        gltf ? FromGltfUvTransform(translation, scaling, given.mRotation) : TextureTransform{};
    if (!gltf) {
        if (translation[0] != 0 || translation[1] != 0 || scaling[0] != 1 || scaling[1] != 1 ||
            given.mRotation != 0) {
            warnings.push_back(texture + " has an offset, scale or rotation the import does "
                                         "not apply; its coordinates are kept as they are");
        }
        return std::nullopt;
    }
    if (!transform.Finite()) {
        warnings.push_back(texture + " has a texture transform that is not finite; it is not "
                                     "applied");
        return std::nullopt;
    }
    if (transform.Identity()) return std::nullopt;
    return transform;
}

// Appends the triangles of one mesh instance; faces with an index past the mesh's vertices
// are skipped rather than trusted.
SourceMesh PlaceMesh(const aiMesh& mesh, const aiMatrix4x4& transform, std::string name,
                     const std::optional<TextureTransform>& uvTransform) {
    SourceMesh placed;
    placed.name = std::move(name);
    placed.material = mesh.mMaterialIndex;
    placed.positions.resize(3ull * mesh.mNumVertices);
    placed.textureUVs.assign(2ull * mesh.mNumVertices, 0.f);
    const aiVector3D* uvs = mesh.HasTextureCoords(0) ? mesh.mTextureCoords[0] : nullptr;
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        ToLevelSpace(transform * mesh.mVertices[v], &placed.positions[3ull * v]);
        if (uvs) {
            float& u = placed.textureUVs[2ull * v];
            float& down = placed.textureUVs[2ull * v + 1];
            u = uvs[v].x;
            down = 1 - uvs[v].y;
            if (uvTransform) uvTransform->Apply(u, down);
        }
    }
    // A mirroring transform turns the faces inside out; the z mirror above does too.
    const bool mirrored = transform.Determinant() < 0;
    placed.indices.reserve(3ull * mesh.mNumFaces);
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3 || !face.mIndices) continue;
        const unsigned* i = face.mIndices;
        if (i[0] >= mesh.mNumVertices || i[1] >= mesh.mNumVertices ||
            i[2] >= mesh.mNumVertices) {
            continue;
        }
        if (mirrored) {
            placed.indices.insert(placed.indices.end(), {i[0], i[1], i[2]});
        } else {
            placed.indices.insert(placed.indices.end(), {i[0], i[2], i[1]});
        }
    }
    return placed;
}

bool PlaceNodes(const aiScene& scene, const TextureTransforms& uvTransforms, SourceScene& out,
                std::string& error) {
    uint64_t triangles = 0, vertices = 0;
    std::vector<std::pair<const aiNode*, aiMatrix4x4>> pending{{scene.mRootNode, aiMatrix4x4()}};
    while (!pending.empty()) {
        const auto [node, parent] = pending.back();
        pending.pop_back();
        if (!node) continue;
        const aiMatrix4x4 transform = parent * node->mTransformation;
        for (unsigned m = 0; m < node->mNumMeshes; ++m) {
            const unsigned index = node->mMeshes[m];
            if (index >= scene.mNumMeshes || !scene.mMeshes[index]) continue;
            const aiMesh& mesh = *scene.mMeshes[index];
            if (!(mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) || !mesh.mVertices) continue;
            triangles += mesh.mNumFaces;
            vertices += mesh.mNumVertices;
            if (triangles > kMaxTriangles || vertices > kMaxVertices) {
                error = "more than " + std::to_string(kMaxTriangles) +
                        " triangles or " + std::to_string(kMaxVertices) +
                        " vertices once every instance is placed";
                return false;
            }
            std::string name = mesh.mName.length ? mesh.mName.C_Str() : node->mName.C_Str();
            const auto& uvTransform = mesh.mMaterialIndex < uvTransforms.size()
                                          ? uvTransforms[mesh.mMaterialIndex]
                                          : std::nullopt;
            out.meshes.push_back(PlaceMesh(mesh, transform, std::move(name), uvTransform));
        }
        for (unsigned c = 0; c < node->mNumChildren; ++c) {
            pending.emplace_back(node->mChildren[c], transform);
        }
    }
    return true;
}

SourceLight::Kind KindOf(aiLightSourceType type) {
    switch (type) {
    case aiLightSource_POINT: return SourceLight::Kind::Point;
    case aiLightSource_SPOT: return SourceLight::Kind::Spot;
    case aiLightSource_DIRECTIONAL: return SourceLight::Kind::Directional;
    default: return SourceLight::Kind::Other;
    }
}

// Each name's first node in the order aiNode::FindNode searches (depth first, parents before
// children), found in one walk instead of one per light.
std::unordered_map<std::string, const aiNode*> NodesByName(const aiNode* root) {
    std::unordered_map<std::string, const aiNode*> nodes;
    std::vector<const aiNode*> pending{root};
    while (!pending.empty()) {
        const aiNode* node = pending.back();
        pending.pop_back();
        if (!node) continue;
        nodes.emplace(node->mName.C_Str(), node);
        for (unsigned c = node->mNumChildren; c-- > 0;) pending.push_back(node->mChildren[c]);
    }
    return nodes;
}

void ReadLights(const aiScene& scene, SpotAngles format, SourceScene& out) {
    const auto nodes = NodesByName(scene.mNumLights ? scene.mRootNode : nullptr);
    for (unsigned l = 0; l < scene.mNumLights; ++l) {
        const aiLight* light = scene.mLights[l];
        if (!light) continue;
        SourceLight placed;
        placed.kind = KindOf(light->mType);
        placed.name = light->mName.C_Str();
        const auto named = nodes.find(placed.name);
        const aiNode* node = named == nodes.end() ? nullptr : named->second;
        const aiMatrix4x4 transform = GlobalTransform(node);
        ToLevelSpace(transform * light->mPosition, placed.position);
        ToLevelSpace(aiMatrix3x3(transform) * light->mDirection, placed.direction);
        placed.color[0] = light->mColorDiffuse.r;
        placed.color[1] = light->mColorDiffuse.g;
        placed.color[2] = light->mColorDiffuse.b;
        if (placed.kind == SourceLight::Kind::Spot) ReadSpotCone(*light, format, placed);
        out.lights.push_back(placed);
    }
}

// The source's first camera is where the level starts, placed as its node places it; the
// others are named in one line. A glTF camera stands at its node's origin; assimp 5.2.5 gives
// it its node's translation as a position as well, which would move it twice. Its lens is
// known for glTF only, where assimp 5.2.5 gives yfov times the aspect ratio as the horizontal
// angle; other readers give angles whose meaning (half or whole, across or up) differs.
void ReadFirstCamera(const aiScene& scene, bool atNodeOrigin, SourceScene& out) {
    if (scene.mNumCameras == 0 || !scene.mCameras[0]) return;
    const aiCamera& camera = *scene.mCameras[0];
    const auto nodes = NodesByName(scene.mRootNode);
    const auto named = nodes.find(camera.mName.C_Str());
    const aiMatrix4x4 transform = GlobalTransform(named == nodes.end() ? nullptr : named->second);
    float position[3], direction[3];
    ToLevelSpace(transform * (atNodeOrigin ? aiVector3D() : camera.mPosition), position);
    ToLevelSpace(aiMatrix3x3(transform) * camera.mLookAt, direction);
    const std::string name = "camera '" + std::string(camera.mName.C_Str()) + "'";
    SourceStart start;
    if (CameraStart(position, direction, start)) {
        const float aspect = camera.mAspect > 0 ? camera.mAspect : 1.0f;
        const float yfov = camera.mHorizontalFOV / aspect;
        if (atNodeOrigin && yfov > 0 && yfov < 3.1f) {
            start.fieldOfViewDegrees = yfov * 57.29577951f;
        }
        out.starts.push_back(start);
    } else {
        out.warnings.push_back(name + " has no usable position or direction; it is not the start view");
    }
    if (const unsigned others = scene.mNumCameras - 1) {
        out.warnings.push_back(std::to_string(others) +
                               (others == 1 ? " other camera" : " other cameras") +
                               " of the source not used; the start view is its first, " + name);
    }
}

// One line per file the source names that is not there. The OBJ reader, missing a material
// library, looks for the one named after the source instead; that look is its own, not the
// source's, and is only named when it is the first.
void AddMissingFileWarnings(const ConfinedIOSystem& files, const ReadConfinement& reads,
                            const std::string& source, std::vector<std::string>& warnings) {
    const fs::path fallback = reads.Ask(fs::path(source).replace_extension(".mtl")).resolved;
    for (size_t m = 0; m < files.missing().size(); ++m) {
        if (m > 0 && files.missingPaths()[m] == fallback) continue;
        warnings.push_back(files.missing()[m] + "; the source is read without it");
    }
}

}  // namespace

uint64_t SceneReadBudget(uint64_t fileSize) {
    return kReadBudgetBase + kReadBudgetPerByte * fileSize;
}

bool ReadSourceScene(const std::string& path, SourceScene& scene, std::string& error,
                     OutsidePaths outside) {
    scene = SourceScene{};
    std::error_code status;
    if (!fs::is_regular_file(path, status)) {
        error = status ? status.message() : "not a regular file";
        return false;
    }
    const uintmax_t size = fs::file_size(path, status);
    if (size == 0) {
        error = "the file is empty";
        return false;
    }
    const ReadConfinement reads(path, outside);
    Assimp::Importer importer;
    auto* files = new ConfinedIOSystem(reads);
    importer.SetIOHandler(files);  // the importer owns it
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE,
                                aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    const uint64_t budget = SceneReadBudget(size);
    const aiScene* read = nullptr;
    {
        AddressSpaceBudget reading(budget);
        read = importer.ReadFile(path, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices |
                                           aiProcess_SortByPType |
                                           aiProcess_ValidateDataStructure);
    }
    if (!read || !read->mRootNode) {
        error = importer.GetErrorString();
        if (error.find("bad_alloc") != std::string::npos) {
            error = "it needs more than the " + std::to_string(budget >> 20) +
                    " MB a file of its size may take to read";
        }
        if (error.empty()) error = "assimp returned no scene";
        // A file it needed was refused: that is the reason to give.
        if (!files->refusals().empty()) error = files->refusals().front();
        return false;
    }
    scene.warnings = files->refusals();
    AddMissingFileWarnings(*files, reads, path, scene.warnings);
    const fs::path folder = fs::path(path).parent_path();
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool gltf = extension == ".gltf" || extension == ".glb";
    TextureTransforms uvTransforms;
    for (unsigned m = 0; m < read->mNumMaterials; ++m) {
        const aiMaterial* material = read->mMaterials[m];
        scene.materials.push_back(material ? MaterialOf(*read, *material, folder)
                                           : SourceMaterial{});
        uvTransforms.push_back(material ? BaseTextureTransform(*material, gltf,
                                                               scene.materials.back(),
                                                               scene.warnings)
                                        : std::nullopt);
    }
    if (scene.materials.empty()) scene.materials.emplace_back();
    if (!PlaceNodes(*read, uvTransforms, scene, error)) return false;
    for (SourceMesh& mesh : scene.meshes) {
        if (mesh.material >= scene.materials.size()) mesh.material = 0;
    }
    ReadLights(*read, SpotAnglesOfSource(path), scene);
    ReadFirstCamera(*read, gltf, scene);
    scene.metresPerUnit = SourceMetresPerUnit(*read, scene.warnings);
    return true;
}

}  // namespace interchange
