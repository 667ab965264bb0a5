// lumaren: the editor. `lumaren [LEVEL.kq]` opens the given level, or without one the level
// "demo" in the folder "data" below the working directory.
#include <QApplication>
#include <QFile>

#include <cstdio>
#include <cstring>

#include "interchange/gltf_export.h"
#include "platform/message_box.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_window_system.h"
#include "shell/entry_point.h"
#include "shell/export_command.h"

namespace {

constexpr char kUsage[] = "Usage: lumaren [LEVEL.kq]";
constexpr char kHelp[] =
    "Opens LEVEL.kq in the editor, or without one data/demo.kq below the working folder.\n"
    "The level's folder holds its textures, lightmaps and lights; log.txt and screenshots go\n"
    "to the working folder.\n";

bool AsksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (!strcmp(argv[i], "--help") || !strcmp(argv[i], "-h")) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so it works without a display.
    if (AsksForHelp(argc, argv)) {
        printf("%s\n%s", kUsage, kHelp);
        return 0;
    }
    QApplication application(argc, argv);
    platform::QtWindowSystem windowSystem;
    platform::QtMessageBox messageBox;
    platform::SetMessageBox(&messageBox);
    SetLevelExporter(interchange::ExportLevelGltfFile);
    // QApplication has taken its own options out of argv.
    const QStringList arguments = QApplication::arguments();
    int exitCode = 2;
    if (arguments.size() > 2 || (arguments.size() == 2 && arguments[1].startsWith('-'))) {
        fprintf(stderr, "%s\n", kUsage);
        messageBox.Show("Lumaren", kUsage);
    } else {
        const QByteArray levelFile =
            arguments.size() == 2 ? QFile::encodeName(arguments[1]) : QByteArray();
        exitCode = EditorMain(windowSystem, levelFile.isEmpty() ? nullptr : levelFile.constData());
    }
    platform::SetMessageBox(nullptr);
    return exitCode;
}
