#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "interchange/level_names.h"
#include "interchange/read_confinement.h"
#include "interchange/source_scene.h"

namespace interchange {

struct BaseTextures {
    std::vector<std::string> names;       // file names written, in texture-table order
    std::vector<uint32_t> ofMaterial;     // texture index of each material
};

// Writes one BMP per distinct picture the meshes' materials use, and a plain picture of the
// base colour for a material without one or whose picture cannot be read or is refused by
// `reads` (with a warning). Source pictures are only read; files are written only into
// `folder`, under plain names.
bool WriteBaseTextures(const SourceScene& scene, const ReadConfinement& reads,
                       const std::filesystem::path& folder, UniqueNames& names,
                       BaseTextures& textures,
                       const std::function<void(const std::string&)>& warning,
                       std::string& error);

// Writes one black square lightmap of `size` texels per page; their names follow the base
// textures' in the table.
bool WriteLightmaps(int pages, int size, const std::filesystem::path& folder, UniqueNames& names,
                    std::vector<std::string>& written, std::string& error);

}  // namespace interchange
