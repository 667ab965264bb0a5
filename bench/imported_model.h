#pragma once

#include <filesystem>
#include <string>

// The packaged glTF engine (121,496 triangles) made into a level folder by the scene import,
// as `lumaren-import --no-bake --units-per-metre 1` makes it, for the benchmarks that load,
// bake and draw an imported model.
namespace imported_model {

// The engine's file gives millimetres as metres (it is 743 "metres" long): at a unit a metre it
// stays the size the benchmarks' figures were first measured at, within the far plane.
constexpr double kEngineUnitsPerMetre = 1;

// The level file of the imported engine in `folder` (which must not exist or be empty).
// Returns false with a reason when the model is not installed or the import fails.
bool ImportEngine(const std::filesystem::path& folder, std::filesystem::path& levelFile,
                  std::string& error);

}  // namespace imported_model
