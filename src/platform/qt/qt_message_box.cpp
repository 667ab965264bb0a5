#include "platform/qt/qt_message_box.h"

#include <QMessageBox>

namespace platform {

void QtMessageBox::Show(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok);
    box.exec();
}

}  // namespace platform
