#pragma once

namespace interchange {

// Which of the level's lights the glTF export writes. Static lights are baked into the
// lightmaps already, so a viewer that shows the lightmaps and applies them too lights their
// share twice; only the dynamic ones, which a lightmap lacks, are written unless asked.
enum class GltfLightChoice {
    Dynamic,  // the dynamic lights
    All,      // static and dynamic: for a file shown without its lightmaps
    None,
};

}  // namespace interchange
