/*
 * Runs the glTF export from the menu through a function handed in at start. The command checks
 * that an exporter and a window exist, asks for the output file, then passes both paths to the
 * exporter and reports the result.
 */
#include "shell/export_command.h"

#include <filesystem>
#include <utility>

#include "base/level_paths.h"
#include "graphics/device_context.h"
#include "platform/message_box.h"

namespace {

constexpr char kCaption[] = "Export glTF";

LevelExporter& Exporter() {
    // Built on first use, so it exists whenever SetLevelExporter is called. Until then it is an
    // empty function, which tests as false.
    static LevelExporter exporter;
    return exporter;
}

}  // namespace

void SetLevelExporter(LevelExporter exporter) { Exporter() = std::move(exporter); }

void ExportLevelFromMenu() {
    platform::MessageBox& box = platform::CurrentMessageBox();
    if (!Exporter()) {
        box.Show(kCaption, "This build of the editor cannot write glTF files.");
        return;
    }
    if (!deviceContext.window) return;
    const std::string levelFile = LevelFilePath();
    // The suggestion lies in the working folder: level "demo" gives "demo.glb" there.
    const std::string suggested =
        (std::filesystem::current_path() / (std::string(levelName) + ".glb")).string();
    std::string outFile;
    if (!deviceContext.window->ChooseFileToWrite(kCaption, suggested,
                                                 "glTF (*.glb *.gltf)", outFile)) {
        // Without a chosen file the command ends with no message.
        return;
    }
    // A name typed without an extension gets the binary form.
    if (!std::filesystem::path(outFile).has_extension()) outFile += ".glb";
    std::string error;
    if (Exporter()(levelFile, outFile, error)) {
        box.Show(kCaption, "Exported the level as last built to " + outFile + ".");
    } else {
        box.Show(kCaption, "The level could not be exported: " + error);
    }
}
