#include "platform/qt/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace platform {

void QtMessageBox::Show(const std::string& caption, const std::string& text) {
    QPointer<QWidget> wasActive = QApplication::activeWindow();
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
    // The window that was in front before the box is again, as the desktop would have it.
    if (wasActive) wasActive->activateWindow();
}

}  // namespace platform
