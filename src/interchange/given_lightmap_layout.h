#pragma once

#include <cstddef>
#include <string>

#include "interchange/source_scene.h"
#include "unwrap/unwrap.h"

namespace interchange {

// The source's own lightmap layout in the form of an unwrap, in the order CombineMeshes puts
// the meshes' triangles: each vertex keeps its u, v (held inside [0, 1]), each triangle lies
// on its first corner's page, one chart a page. A triangle without a page goes to page 0 with
// every corner at (0, 0), which covers no texel; `withoutPage` counts them. False with a
// reason when the scene brings no layout or names a page it does not hold.
bool GivenLightmapLayout(const SourceScene& scene, unwrap::UnwrapResult& result,
                         size_t& withoutPage, std::string& error);

}  // namespace interchange
