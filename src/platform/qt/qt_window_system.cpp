/*
 * Ties the window system interface to Qt's application object, so a QGuiApplication must exist
 * before the constructor reads its screens. Pumping and waiting both process Qt events on the
 * calling thread, and the window's handlers run inside those calls. Pumping returns once nothing
 * is pending, while waiting sleeps until something arrives.
 */
#include "platform/qt/qt_window_system.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/qt/qt_main_window.h"

namespace platform {

namespace {

// Screens without a name of their own (the offscreen one) are named by their number.
ScreenInfo DescribeScreen(const QScreen& screen, bool primary, int number) {
    const QSize size = screen.size();
    const std::string name =
        screen.name().isEmpty() ? "screen" + std::to_string(number) : screen.name().toStdString();
    const std::string description = primary ? "Primary screen" : "Screen " + std::to_string(number);
    return {name, description, static_cast<uint32_t>(size.width()),
            static_cast<uint32_t>(size.height())};
}

}  // namespace

QtWindowSystem::QtWindowSystem() {
    std::vector<ScreenInfo> screens;
    QScreen* primary = QGuiApplication::primaryScreen();
    // The primary screen goes first as number 1 and the loop skips it, so the next screen becomes
    // number 2. Without a primary the loop itself starts at 1.
    if (primary) screens.push_back(DescribeScreen(*primary, true, 1));
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            screens.push_back(DescribeScreen(*screen, false, static_cast<int>(screens.size()) + 1));
        }
    }
    SetScreens(std::move(screens));
}

std::unique_ptr<Window> QtWindowSystem::CreateMainWindow(const WindowDescription& description) {
    // The window keeps a reference to this object, which must therefore outlive it.
    return std::make_unique<QtMainWindow>(description, *this);
}

void QtWindowSystem::PumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtWindowSystem::WaitForEvents(uint32_t timeoutMs) {
    // A timer's event ends the wait when nothing else arrives first.
    QTimer timer;
    if (timeoutMs != kWaitForever) {
        timer.setSingleShot(true);
        // Qt's default coarse timer may be off by 5 percent, 50 ms in a wait of 1000.
        timer.setTimerType(Qt::PreciseTimer);
        timer.start(static_cast<int>(timeoutMs));
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

uint32_t QtWindowSystem::Milliseconds() {
    return MillisecondClock();
}

void QtWindowSystem::PlayLoopingSound(const uint8_t* wave, uint32_t bytes) {
    sound_.Play(wave, bytes);
}

void QtWindowSystem::StopSound() {
    sound_.Stop();
}

}  // namespace platform
