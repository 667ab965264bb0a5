/*
 * Looks the engine up by name among the packaged meshes and hands its file to the scene import,
 * which writes the level into the caller's folder.
 */
#include "imported_model.h"

#include <cstring>

#include "interchange/import_scene.h"
#include "real_meshes.h"

namespace imported_model {

bool ImportEngine(const std::filesystem::path& folder, std::filesystem::path& levelFile,
                  std::string& error) {
    const char* source = nullptr;
    for (const real_meshes::PackagedMesh& mesh : real_meshes::PackagedMeshes()) {
        if (strcmp(mesh.name, "2CylinderEngine") == 0) source = mesh.path;
    }
    // The name being listed does not mean the file is there, so both are checked before importing.
    if (!source || !std::filesystem::exists(source)) {
        error = "the glTF engine of Debian's assimp-testmodels is not installed";
        return false;
    }
    interchange::ImportOptions options;
    options.source = source;
    options.outDir = folder;
    options.unitsPerMetre = kEngineUnitsPerMetre;
    interchange::ImportSummary summary;
    if (!interchange::ImportScene(options, summary, error)) return false;
    // The summary has the level's name only after the import, so a failure leaves levelFile
    // untouched.
    levelFile = folder / (summary.levelName + ".kq");
    return true;
}

}  // namespace imported_model
