#include "platform/qt/qt_main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>

#include "platform/device_pixels.h"
#include "platform/input.h"
#include "platform/qt/client_area.h"
#include "platform/qt/qt_window_system.h"
#include "platform/qt/template_dialog.h"
#include "platform/qt/virtual_key_map.h"
#include "platform/scan_codes.h"
#include "platform/window_messages.h"

namespace platform {

namespace {

// How long showing the window may take to bring it to the foreground.
constexpr qint64 kActivationWaitMs = 3000;
// A size unchanged this long is where a drag of the window's edge ended.
constexpr int kSizeSettleMs = 200;

QColor ColorOfRef(uint32_t ref) {
    return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF),
                  static_cast<int>((ref >> 16) & 0xFF));
}

uint32_t RefOfColor(const QColor& color) {
    return ColorRef(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                    static_cast<uint8_t>(color.blue()));
}

int64_t PackSize(QSize size) {
    return static_cast<int64_t>((static_cast<uint32_t>(size.height() & 0xFFFF) << 16) |
                                static_cast<uint32_t>(size.width() & 0xFFFF));
}

}  // namespace

QtMainWindow::QtMainWindow(const WindowDescription& description, QtWindowSystem& system)
    : Window(description.procedure),
      system_(system),
      client_(new ClientArea(*this, QSize(static_cast<int>(description.clientWidth),
                                          static_cast<int>(description.clientHeight)))) {
    setWindowTitle(QString::fromUtf8(description.title));
    setAttribute(Qt::WA_QuitOnClose, false);
    if (description.menu) BuildMenu(*description.menu);
    setCentralWidget(client_);
    // The size asked for is in the desktop's units; the program hears of device pixels.
    const QSize clientSize = client_->picture().size();
    const double ratio = devicePixelRatioF();
    reportedSize_ =
        QSize(DevicePixels(clientSize.width(), ratio), DevicePixels(clientSize.height(), ratio));
    sizeSettle_.setSingleShot(true);
    sizeSettle_.setInterval(kSizeSettleMs);
    connect(&sizeSettle_, &QTimer::timeout, this, [this] { ReportClientSize(); });
    resize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
    move(0, 0);
    client_->setFocus();
}

void QtMainWindow::BuildMenu(const MenuResource& menu) {
    for (const MenuBarEntry& entry : menu.entries) {
        const QString title = QString::fromUtf8(entry.title);
        if (entry.items.empty()) {
            const uint32_t id = entry.id;
            connect(menuBar()->addAction(title), &QAction::triggered, this,
                    [this, id] { Post(WM_COMMAND, id, 0); });
            continue;
        }
        QMenu* popup = menuBar()->addMenu(title);
        for (const MenuItem& item : entry.items) {
            const uint32_t id = item.id;
            connect(popup->addAction(QString::fromUtf8(item.text)), &QAction::triggered, this,
                    [this, id] { Post(WM_COMMAND, id, 0); });
        }
    }
}

void QtMainWindow::Post(uint32_t message, uint64_t wParam, int64_t lParam) {
    if (!Window::destroyed()) system_.PostMessage({this, message, wParam, lParam});
}

void QtMainWindow::Show() {
    show();
    raise();
    activateWindow();
    // The keyboard is read only while the window is in front; give the desktop a moment to
    // put it there, as showing a window does at once elsewhere.
    QElapsedTimer waited;
    waited.start();
    while (!isActiveWindow() && waited.elapsed() < kActivationWaitMs) {
        system_.WaitForEvents(static_cast<uint32_t>(kActivationWaitMs - waited.elapsed()));
    }
}

bool QtMainWindow::IsForeground() const {
    return isActiveWindow();
}

void QtMainWindow::ClientOrigin(int32_t& x, int32_t& y) const {
    const QPoint origin = client_->mapToGlobal(QPoint(0, 0));
    x = origin.x();
    y = origin.y();
}

void QtMainWindow::ClientSize(uint32_t& width, uint32_t& height) const {
    const QSize size = client_->DeviceSize();
    width = static_cast<uint32_t>(size.width());
    height = static_cast<uint32_t>(size.height());
}

void QtMainWindow::Present(const Surface& source, const Rect& destination) {
    const QImage image(source.bits(), static_cast<int>(source.width()),
                       static_cast<int>(source.height()), static_cast<qsizetype>(source.pitch()),
                       QImage::Format_RGB16);
    QPainter painter(&client_->picture());
    painter.drawImage(QRect(destination.left, destination.top, destination.right - destination.left,
                            destination.bottom - destination.top),
                      image);
    // Shown at once: the loading image must be up before the load blocks the event loop.
    client_->repaint();
}

void QtMainWindow::FillClient(uint16_t color) {
    client_->picture().fill(color);
    client_->repaint();
}

void QtMainWindow::SetCursor(CursorShape shape) {
    const bool wait = shape == CursorShape::Wait;
    if (wait == waitCursor_) return;
    waitCursor_ = wait;
    if (wait) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

int64_t QtMainWindow::RunDialog(const DialogTemplate& dialog, DialogProcedure procedure) {
    TemplateDialog shown(dialog, procedure, this);
    const int64_t result = shown.Run();
    // The owner of a closed modal dialog is the active window again.
    activateWindow();
    return result;
}

int QtMainWindow::ChooseColor(ColorChoice& choice) {
    // Qt keeps one set of custom colours for the whole program: show the caller's, hand back
    // what the user made of them.
    for (uint32_t i = 0; i < kCustomColorCount; ++i) {
        QColorDialog::setCustomColor(static_cast<int>(i), ColorOfRef(choice.customColors[i]));
    }
    // Qt's own dialog everywhere: some desktops' native ones have no custom colours.
    QColorDialog chooser(this);
    chooser.setOption(QColorDialog::DontUseNativeDialog);
    if (choice.flags & CC_RGBINIT) chooser.setCurrentColor(ColorOfRef(choice.rgbResult));
    const bool chosen = chooser.exec() == QDialog::Accepted;
    for (uint32_t i = 0; i < kCustomColorCount; ++i) {
        choice.customColors[i] = RefOfColor(QColorDialog::customColor(static_cast<int>(i)));
    }
    if (!chosen) return 0;
    choice.rgbResult = RefOfColor(chooser.selectedColor());
    return 1;
}

int QtMainWindow::ChooseFileToWrite(const std::string& caption, const std::string& suggested,
                                    const std::string& filter, std::string& chosen) {
    // Qt's own dialog, as for colours: it behaves the same on every desktop and under Xvfb.
    QFileDialog chooser(this, QString::fromStdString(caption),
                        QString::fromStdString(suggested), QString::fromStdString(filter));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty()) return 0;
    chosen = chooser.selectedFiles().front().toStdString();
    return 1;
}

void QtMainWindow::ClientResized() {
    // Each size change rebuilds everything: a drag of the edge, dozens of sizes a second,
    // is told once it has settled.
    if (!minimized_) sizeSettle_.start();
}

void QtMainWindow::ReportClientSize() {
    const QSize size = client_->DeviceSize();
    if (minimized_ || size == reportedSize_) return;
    reportedSize_ = size;
    Post(WM_SIZE, isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED, PackSize(size));
}

void QtMainWindow::ClientMoved() {
    Post(WM_MOVE, 0, 0);
}

void QtMainWindow::KeyPressed(const QKeyEvent& event) {
    // Auto-repeat changes nothing that is held, but every repeat is a press of its own.
    const uint8_t scanCode = ScanCodeFromXKeycode(event.nativeScanCode());
    if (scanCode && !event.isAutoRepeat()) SystemKeyboard().SetKey(scanCode, true);
    if (IsShortcutLetter(event)) return;
    if (const uint32_t key = VirtualKeyOf(event)) Post(WM_KEYDOWN, key, 0);
}

void QtMainWindow::KeyReleased(const QKeyEvent& event) {
    const uint8_t scanCode = ScanCodeFromXKeycode(event.nativeScanCode());
    if (scanCode && !event.isAutoRepeat()) SystemKeyboard().SetKey(scanCode, false);
}

void QtMainWindow::LeftButton(bool down, QPoint position) {
    Post(down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, PackPoint(position.x(), position.y()));
}

void QtMainWindow::Close() {
    closed_ = true;
    if (waitCursor_) SetCursor(CursorShape::Arrow);
    hide();
}

void QtMainWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        Post(WM_ACTIVATE, isActiveWindow() ? WA_ACTIVE : WA_INACTIVE, 0);
    } else if (event->type() == QEvent::WindowStateChange) {
        if (isMinimized() && !minimized_) {
            minimized_ = true;
            sizeSettle_.stop();
            Post(WM_SIZE, SIZE_MINIMIZED, 0);
        } else if (!isMinimized() && minimized_) {
            // Coming back from the task bar rebuilds everything, as any size change does.
            minimized_ = false;
            sizeSettle_.stop();
            reportedSize_ = client_->DeviceSize();
            Post(WM_SIZE, SIZE_RESTORED, PackSize(reportedSize_));
        }
    }
    QMainWindow::changeEvent(event);
}

void QtMainWindow::moveEvent(QMoveEvent* event) {
    Post(WM_MOVE, 0, 0);
    QMainWindow::moveEvent(event);
}

void QtMainWindow::closeEvent(QCloseEvent* event) {
    // The program decides: the close request goes through its window procedure.
    if (!closed_) {
        event->ignore();
        Post(WM_CLOSE, 0, 0);
    }
}

}  // namespace platform
