#pragma once

#include <QImage>
#include <QWidget>

namespace platform {

class QtMainWindow;

// The client area of the main window: shows the picture the program presents, scaled to the
// area, and hands keys and the left button to the window. The program draws in device pixels,
// so that a high-DPI screen shows its picture sharp rather than scaled up.
class ClientArea : public QWidget {
public:
    ClientArea(QtMainWindow& window, QSize size);

    QImage& picture() { return picture_; }
    // The area's size and a position in it in device pixels.
    QSize DeviceSize() const;
    QPoint DevicePoint(QPointF position) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QtMainWindow& window_;
    QImage picture_;  // RGB 565, the client area's size in device pixels
};

}  // namespace platform
