#pragma once

namespace interchange {

// A base texture's coordinate transform as glTF's KHR_texture_transform states it, on
// coordinates with v running down the picture: scaled, then turned `rotation` radians (u
// towards -v), then moved by `offset`.
struct TextureTransform {
    float offset[2] = {0, 0};
    float rotation = 0;
    float scale[2] = {1, 1};

    bool Finite() const;
    bool Identity() const;
    void Apply(float& u, float& v) const;
};

// The glTF transform back from the translation, scaling and rotation that assimp 5.2.5's glTF
// reader stores for it (aiUVTransform): that reader turns the offset into a translation about
// the picture's centre with v running up, which it undoes here exactly.
TextureTransform FromGltfUvTransform(const float translation[2], const float scaling[2],
                                     float rotation);

}  // namespace interchange
