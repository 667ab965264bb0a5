// lumaren: the editor. Opens the level "demo" in the folder "data" below the working
// directory; the command line is not read.
#include <QApplication>

#include "platform/message_box.h"
#include "platform/qt/qt_message_box.h"
#include "platform/qt/qt_window_system.h"
#include "shell/entry_point.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::QtWindowSystem windowSystem;
    platform::QtMessageBox messageBox;
    platform::SetMessageBox(&messageBox);
    const int exitCode = EditorMain(windowSystem);
    platform::SetMessageBox(nullptr);
    return exitCode;
}
