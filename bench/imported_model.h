#pragma once

#include <filesystem>
#include <string>

// The packaged glTF engine (121,496 triangles) made into a level folder by the scene import,
// as `lumaren-import --no-bake` makes it with its default options, for the benchmarks that
// load, bake and draw an imported model.
namespace imported_model {

// The level file of the imported engine in `folder` (which must not exist or be empty).
// Returns false with a reason when the model is not installed or the import fails.
bool ImportEngine(const std::filesystem::path& folder, std::filesystem::path& levelFile,
                  std::string& error);

}  // namespace imported_model
