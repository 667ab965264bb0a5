/*
 * Assembles the glTF model in memory from a level and its encoded pictures. Samplers and pictures
 * go in first, since materials need their indices; then each object adds its vertex data, a mesh
 * and a node, and makes or reuses a material; lights add their nodes after that. The whole
 * geometry, and pictures without a uri, go through one buffer builder that works on the model.
 * Links between parts are list positions, so nothing may be inserted or reordered once added.
 */
#include "interchange/gltf_model.h"

#include <map>
#include <utility>

#include "interchange/gltf_buffer.h"
#include "interchange/gltf_lights.h"

namespace interchange {

namespace {

constexpr char kLightmapExtension[] = "MOZ_lightmap";
constexpr char kUnlitExtension[] = "KHR_materials_unlit";
constexpr char kLightsExtension[] = "KHR_lights_punctual";
// The editor draws base x light x 2 (the base pass blends DESTCOLOR with SRCCOLOR).
constexpr double kLightmapIntensity = 2.0;

// Positions in the sampler list, fixed by the order of the loop in AddSamplers; change both
// together.
constexpr int kRepeatSampler = 0;
constexpr int kClampSampler = 1;

// Serves positions and normals alike: (1, 2, 3) becomes (1, 2, -3). The copy taken by value leaves
// the level untouched.
std::vector<float> MirroredZ(std::vector<float> xyz) {
    for (size_t i = 2; i < xyz.size(); i += 3) xyz[i] = -xyz[i];
    return xyz;
}

// Mirroring one axis turns every triangle inside out, so two corners swap to make it face outward
// again: 0, 1, 2 becomes 0, 2, 1.
std::vector<uint32_t> ReversedWinding(std::vector<uint32_t> indices) {
    for (size_t f = 0; f + 2 < indices.size(); f += 3) std::swap(indices[f + 1], indices[f + 2]);
    return indices;
}

void AddSamplers(tinygltf::Model& model) {
    for (int wrap : {TINYGLTF_TEXTURE_WRAP_REPEAT, TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE}) {
        tinygltf::Sampler sampler;
        sampler.magFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        sampler.minFilter = TINYGLTF_TEXTURE_FILTER_LINEAR;
        sampler.wrapS = sampler.wrapT = wrap;
        model.samplers.push_back(sampler);
    }
}

// Level texture index to glTF texture index, one texture and image per picture.
std::map<uint32_t, int> AddPictures(const ExportLevel& level,
                                    const std::vector<GltfPicture>& pictures, bool bakedPreview,
                                    GltfBufferBuilder& buffer, tinygltf::Model& model) {
    std::map<uint32_t, int> textureOf;
    std::map<uint32_t, bool> isLightmap;
    // Collected before the pictures are walked, because a picture does not say which role it
    // plays. One that serves as both a base texture and a lightmap counts as a lightmap.
    for (const ExportObject& object : level.objects) isLightmap[object.lightmap] = true;
    for (const GltfPicture& picture : pictures) {
        tinygltf::Image image;
        image.name = level.textures[picture.texture].name;
        if (picture.uri.empty()) {
            image.mimeType = "image/png";
            image.bufferView = buffer.AddView(picture.png.data(), picture.png.size(), 0);
        } else {
            image.uri = picture.uri;
        }
        model.images.push_back(image);
        tinygltf::Texture texture;
        texture.source = static_cast<int>(model.images.size() - 1);
        // Base textures may tile, while a lightmap page must not bleed in from its opposite edge.
        // In a preview the pictures are shown on lightmap coordinates, so they all clamp.
        texture.sampler = bakedPreview || isLightmap[picture.texture] ? kClampSampler
                                                                      : kRepeatSampler;
        model.textures.push_back(texture);
        textureOf[picture.texture] = static_cast<int>(model.textures.size() - 1);
    }
    return textureOf;
}

// Needs both of the object's textures among the pictures; `at` throws when one was not supplied.
tinygltf::Material LightmappedMaterial(const ExportLevel& level, const ExportObject& object,
                                       const std::map<uint32_t, int>& textureOf) {
    tinygltf::Material material;
    material.name = level.textures[object.baseTexture].name;
    material.pbrMetallicRoughness.baseColorTexture.index = textureOf.at(object.baseTexture);
    // glTF's default is 1, full metal, which would darken the surfaces.
    material.pbrMetallicRoughness.metallicFactor = 0;
    const int lightmap = textureOf.at(object.lightmap);
    // The lightmap is referenced twice: viewers that know the extension apply it in colour, others
    // can still use it as occlusion. Both read TEXCOORD_1, where AddObject puts the lightmap
    // coordinates.
    material.occlusionTexture.index = lightmap;
    material.occlusionTexture.texCoord = 1;
    tinygltf::Value::Object extension;
    extension["index"] = tinygltf::Value(lightmap);
    extension["texCoord"] = tinygltf::Value(1);
    extension["intensity"] = tinygltf::Value(kLightmapIntensity);
    material.extensions[kLightmapExtension] = tinygltf::Value(std::move(extension));
    return material;
}

// Needs only the object's lightmap among the pictures, since the base texture is already blended
// into it.
tinygltf::Material PreviewMaterial(const ExportLevel& level, const ExportObject& object,
                                   const std::map<uint32_t, int>& textureOf) {
    tinygltf::Material material;
    material.name = level.textures[object.lightmap].name + " baked";
    material.pbrMetallicRoughness.baseColorTexture.index = textureOf.at(object.lightmap);
    material.pbrMetallicRoughness.baseColorTexture.texCoord = 1;
    material.pbrMetallicRoughness.metallicFactor = 0;
    // The extension has no properties; its presence alone makes the material unlit.
    material.extensions[kUnlitExtension] = tinygltf::Value(tinygltf::Value::Object{});
    return material;
}

// Materials are shared by every object with the same pictures.
int MaterialOf(const ExportLevel& level, const ExportObject& object, bool bakedPreview,
               const std::map<uint32_t, int>& textureOf,
               std::map<std::pair<uint32_t, uint32_t>, int>& made, tinygltf::Model& model) {
    // A preview material does not depend on the base texture, so that half of the key is fixed.
    // Objects with bases 3 and 5 on lightmap 9 share {0, 9} in a preview, but otherwise get {3, 9}
    // and {5, 9}.
    const std::pair<uint32_t, uint32_t> key{bakedPreview ? 0 : object.baseTexture,
                                            object.lightmap};
    const auto found = made.find(key);
    if (found != made.end()) return found->second;
    model.materials.push_back(bakedPreview ? PreviewMaterial(level, object, textureOf)
                                           : LightmappedMaterial(level, object, textureOf));
    return made[key] = static_cast<int>(model.materials.size() - 1);
}

void AddObject(const ExportObject& object, int material, GltfBufferBuilder& buffer,
               tinygltf::Model& model) {
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.material = material;
    const size_t vertexCount = object.positions.size() / 3;
    // Positions and normals are mirrored together and the winding reversed below; doing only some
    // of these would give wrong shading or inside-out faces. glTF requires bounds for POSITION,
    // the one attribute passed with true.
    primitive.attributes["POSITION"] = buffer.AddFloats(MirroredZ(object.positions), 3, true);
    primitive.attributes["NORMAL"] = buffer.AddFloats(MirroredZ(object.normals), 3, false);
    primitive.attributes["TEXCOORD_0"] = buffer.AddFloats(object.baseUVs, 2, false);
    primitive.attributes["TEXCOORD_1"] = buffer.AddFloats(object.lightmapUVs, 2, false);
    primitive.indices = buffer.AddIndices(ReversedWinding(object.indices), vertexCount);
    tinygltf::Mesh mesh;
    mesh.name = object.name;
    mesh.primitives.push_back(primitive);
    model.meshes.push_back(mesh);
    tinygltf::Node node;
    node.name = object.name;
    node.mesh = static_cast<int>(model.meshes.size() - 1);
    model.nodes.push_back(node);
}

}  // namespace

tinygltf::Model BuildGltfModel(const ExportLevel& level, const std::vector<GltfPicture>& pictures,
                               bool bakedPreview, const std::string& binUri) {
    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "lumaren-export";
    GltfBufferBuilder buffer(model);
    AddSamplers(model);
    const std::map<uint32_t, int> textureOf =
        AddPictures(level, pictures, bakedPreview, buffer, model);
    std::map<std::pair<uint32_t, uint32_t>, int> materials;
    // One material map spans the whole loop, which is what lets later objects find earlier
    // materials.
    for (const ExportObject& object : level.objects) {
        AddObject(object, MaterialOf(level, object, bakedPreview, textureOf, materials, model),
                  buffer, model);
    }
    for (const LightFileRecord& record : level.lights) AddGltfLight(record, model);
    // Listed as used, not as required, so a viewer without the extension may still open the file.
    model.extensionsUsed.push_back(bakedPreview ? kUnlitExtension : kLightmapExtension);
    if (!model.lights.empty()) model.extensionsUsed.push_back(kLightsExtension);
    tinygltf::Scene scene;
    // No node has a parent, so each is a root of the scene. With 3 objects and 2 lights, nodes 0
    // to 2 are the objects and 3 and 4 the lights.
    for (size_t n = 0; n < model.nodes.size(); ++n) scene.nodes.push_back(static_cast<int>(n));
    model.scenes.push_back(scene);
    model.defaultScene = 0;
    // A .gltf names its buffer file here; an empty uri is how a .glb refers to its own binary
    // chunk.
    model.buffers[0].uri = binUri;
    return model;
}

}  // namespace interchange
