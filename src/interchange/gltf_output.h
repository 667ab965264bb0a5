#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <tiny_gltf.h>

#include "interchange/gltf_model.h"

namespace interchange {

// The plain stem companion files of a .gltf share: the output's stem reduced to letters,
// digits, '_' and '-', so no name can lead out of its folder or need escaping in a uri.
std::string CompanionStem(const std::filesystem::path& output);

// Writes the model all or nothing. A .glb goes through a temporary file beside it. A .gltf,
// its buffer file and the pictures with a uri are assembled in a hidden folder beside the
// output and moved into place, the .gltf last; on failure whatever was moved is taken back.
// `written` lists the files in place afterwards.
bool WriteGltfFiles(const tinygltf::Model& model, const std::vector<GltfPicture>& pictures,
                    const std::filesystem::path& output, std::vector<std::filesystem::path>& written,
                    std::string& error);

}  // namespace interchange
