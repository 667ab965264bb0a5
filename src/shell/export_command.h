#pragma once

#include <functional>
#include <string>

// Writes the level file `levelFile` (with its textures, lightmaps and lights) as glTF at
// `outFile`; false with a one-line reason in `error`.
using LevelExporter = std::function<bool(const std::string& levelFile, const std::string& outFile,
                                         std::string& error)>;

// The editor hands in its exporter at start, so the core carries no file-format library.
void SetLevelExporter(LevelExporter exporter);

// The "Export glTF..." command: asks where to write, exports the level's files as last built
// (the level's own files stay as they are) and tells the user the outcome in a message box.
void ExportLevelFromMenu();
