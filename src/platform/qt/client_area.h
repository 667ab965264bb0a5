#pragma once

#include <QImage>
#include <QWidget>

namespace platform {

class QtMainWindow;

// The client area of the main window: shows the picture the program presents, scaled to the
// area, and hands keys and the left button to the window.
class ClientArea : public QWidget {
public:
    ClientArea(QtMainWindow& window, QSize size);

    QImage& picture() { return picture_; }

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
    QImage picture_;  // RGB 565, the client area's size
};

}  // namespace platform
