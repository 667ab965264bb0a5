/*
 * Plays a test's script from inside the editor's own event loop. A timer tries the step at the
 * front of a queue, and a step that answers true makes way for the next; waits simply answer false
 * until their condition holds. The input helpers build Qt events and deliver them synchronously.
 */
#include "scripted_input.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include "shell/main_loop.h"

namespace {

constexpr uint32_t kXKeycodeOffset = 8;

void SendKey(QEvent::Type type, int qtKey, uint32_t evdev, const QString& text,
             Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    QWidget* target = ClientArea();
    // Without a visible editor window the key is silently dropped.
    if (!target) return;
    QKeyEvent event(type, qtKey, modifiers, evdev + kXKeycodeOffset, 0, 0, text, autoRepeat);
    QCoreApplication::sendEvent(target, &event);
}

}  // namespace

ScriptedInput::ScriptedInput() {
    connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
    timer_.start(5);
}

void ScriptedInput::Do(std::function<void()> action) {
    Then([action] {
        action();
        return true;
    });
}

void ScriptedInput::WaitFrames(int frames) {
    // The first try only notes the time and counts as 0. With frames = 2 and times 40, 40, 60, 80
    // the count goes 0, 0, 1, 2. The state is shared because std::function may copy the step.
    auto seen = std::make_shared<int>(-1);
    auto last = std::make_shared<uint32_t>(0);
    Then([=] {
        if (*seen < 0 || lastFrameTime != *last) {
            ++*seen;
            *last = lastFrameTime;
        }
        return *seen >= frames;
    });
}

void ScriptedInput::WaitMs(int milliseconds) {
    // Started on the first try, so time spent in earlier steps does not count.
    auto clock = std::make_shared<QElapsedTimer>();
    Then([=] {
        if (!clock->isValid()) clock->start();
        return clock->elapsed() >= milliseconds;
    });
}

void ScriptedInput::Tick() {
    while (!steps_.empty() && steps_.front()()) steps_.pop_front();
}

QMainWindow* EditorWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // The light dialog has the same title but is no QMainWindow.
        auto* window = qobject_cast<QMainWindow*>(widget);
        if (window && window->isVisible() && window->windowTitle() == "Lumaren") return window;
    }
    return nullptr;
}

QWidget* ClientArea() {
    QMainWindow* window = EditorWindow();
    return window ? window->centralWidget() : nullptr;
}

void PressKey(int qtKey, uint32_t evdev, const QString& text, Qt::KeyboardModifiers modifiers,
              bool autoRepeat) {
    SendKey(QEvent::KeyPress, qtKey, evdev, text, modifiers, autoRepeat);
}

void ReleaseKey(int qtKey, uint32_t evdev, Qt::KeyboardModifiers modifiers) {
    SendKey(QEvent::KeyRelease, qtKey, evdev, {}, modifiers, false);
}

void PressAndRelease(QWidget* target, QPoint from, QPoint to) {
    QMouseEvent press(QEvent::MouseButtonPress, from, target->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    // No button is listed as held, since the release has already happened.
    QMouseEvent release(QEvent::MouseButtonRelease, to, target->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

void Drag(QPoint from, QPoint to) {
    if (QWidget* target = ClientArea()) PressAndRelease(target, from, to);
}

void TriggerMenuItem(const QString& menu, const QString& item) {
    for (QAction* entry : EditorWindow()->menuBar()->actions()) {
        // The menu's text must match exactly, and an unknown menu or item does nothing.
        if (entry->text() != menu || !entry->menu()) continue;
        for (QAction* action : entry->menu()->actions()) {
            if (action->text() == item) action->trigger();
        }
    }
}
