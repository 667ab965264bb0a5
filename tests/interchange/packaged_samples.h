#pragma once

// Sample scenes Debian packages (assimp's test models, glmark2's bunny), which the import
// tests read where they are installed.
namespace packaged_samples {

inline constexpr const char* kSpider = "/usr/share/assimp/models/OBJ/spider.obj";
inline constexpr const char* kWuson = "/usr/share/assimp/models/OBJ/WusonOBJ.obj";
inline constexpr const char* kCylinderEngine =
    "/usr/share/assimp/models/glTF2/2CylinderEngine-glTF-Binary/2CylinderEngine.glb";
inline constexpr const char* kBunny = "/usr/share/glmark2/models/bunny.obj";

}  // namespace packaged_samples
