#pragma once

#include <QMainWindow>
#include <QTimer>

#include "platform/window_system.h"

class QKeyEvent;

namespace platform {

class ClientArea;
class QtWindowSystem;

// The main window on Qt: a menu bar above the client area. Its events become posted messages:
// close requests, moves, size changes, activation, key presses (also auto-repeated ones) and
// the left button; key presses and releases also keep the keyboard state by scan code.
class QtMainWindow : public QMainWindow, public Window {
public:
    QtMainWindow(const WindowDescription& description, QtWindowSystem& system);

    void Show() override;
    bool IsForeground() const override;
    void ClientOrigin(int32_t& x, int32_t& y) const override;
    void ClientSize(uint32_t& width, uint32_t& height) const override;
    void Present(const Surface& source, const Rect& destination) override;
    void FillClient(uint16_t color) override;
    void SetCursor(CursorShape shape) override;
    int64_t RunDialog(const DialogTemplate& dialog, DialogProcedure procedure) override;
    int ChooseColor(ColorChoice& choice) override;
    int ChooseFileToWrite(const std::string& caption, const std::string& suggested,
                          const std::string& filter, std::string& chosen) override;

    // From the client area.
    void ClientResized();
    void ClientMoved();
    void KeyPressed(const QKeyEvent& event);
    void KeyReleased(const QKeyEvent& event);
    void LeftButton(bool down, QPoint position);

protected:
    void Close() override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Post(uint32_t message, uint64_t wParam, int64_t lParam);
    void BuildMenu(const MenuResource& menu);
    void ReportClientSize();

    QtWindowSystem& system_;
    ClientArea* client_;
    QSize reportedSize_;  // the client size the program last heard of
    QTimer sizeSettle_;   // runs from the latest resize until the size has settled
    bool minimized_ = false;
    bool waitCursor_ = false;
    bool closed_ = false;
};

}  // namespace platform
