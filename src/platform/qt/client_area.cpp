#include "platform/qt/client_area.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/device_pixels.h"
#include "platform/qt/qt_main_window.h"

namespace platform {

ClientArea::ClientArea(QtMainWindow& window, QSize size)
    : QWidget(&window), window_(window), picture_(size, QImage::Format_RGB16) {
    picture_.fill(0);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
}

bool ClientArea::event(QEvent* event) {
    // Tab is a key like any other here, not a focus move.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

QSize ClientArea::DeviceSize() const {
    const double ratio = devicePixelRatioF();
    return QSize(DevicePixels(width(), ratio), DevicePixels(height(), ratio));
}

QPoint ClientArea::DevicePoint(QPointF position) const {
    const double ratio = devicePixelRatioF();
    return QPoint(DevicePixels(position.x(), ratio), DevicePixels(position.y(), ratio));
}

void ClientArea::paintEvent(QPaintEvent*) {
    // A picture of the area's device size fills it pixel for pixel.
    QPainter painter(this);
    painter.drawImage(rect(), picture_);
}

void ClientArea::resizeEvent(QResizeEvent*) {
    // What is shown stays, stretched, until the program presents at the new size.
    if (picture_.size() != DeviceSize()) {
        picture_ = picture_.scaled(DeviceSize()).convertToFormat(QImage::Format_RGB16);
    }
    window_.ClientResized();
}

void ClientArea::moveEvent(QMoveEvent*) {
    // The area moves inside the window too, as when the menu bar wraps to a second row.
    window_.ClientMoved();
}

void ClientArea::keyPressEvent(QKeyEvent* event) {
    window_.KeyPressed(*event);
}

void ClientArea::keyReleaseEvent(QKeyEvent* event) {
    window_.KeyReleased(*event);
}

void ClientArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        window_.LeftButton(true, DevicePoint(event->position()));
    }
}

void ClientArea::mouseReleaseEvent(QMouseEvent* event) {
    // The mouse is not captured: a release outside the client area goes unseen.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        window_.LeftButton(false, DevicePoint(event->position()));
    }
}

}  // namespace platform
