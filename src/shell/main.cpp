// lumaren: the editor. `lumaren [LEVEL.kq]` opens the given level, or without one the level
// "demo" in the folder "data" below the working directory.
#include <QApplication>
#include <QFile>

#include "interchange/gltf_export.h"
#include "platform/message_box.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_window_system.h"
#include "shell/entry_point.h"
#include "shell/export_command.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::QtWindowSystem windowSystem;
    platform::QtMessageBox messageBox;
    platform::SetMessageBox(&messageBox);
    SetLevelExporter(interchange::ExportLevelGltfFile);
    // QApplication has taken its own options out of argv.
    const QStringList arguments = QApplication::arguments();
    int exitCode = 2;
    if (arguments.size() > 2 || (arguments.size() == 2 && arguments[1].startsWith('-'))) {
        messageBox.Show("Lumaren", "Usage: lumaren [LEVEL.kq]");
    } else {
        const QByteArray levelFile =
            arguments.size() == 2 ? QFile::encodeName(arguments[1]) : QByteArray();
        exitCode = EditorMain(windowSystem, levelFile.isEmpty() ? nullptr : levelFile.constData());
    }
    platform::SetMessageBox(nullptr);
    return exitCode;
}
