#pragma once

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

class QMainWindow;
class QWidget;

// Drives the editor while it runs in this process: every few milliseconds of the editor's own
// event pumping, the current step is tried; a step that answers false is tried again later.
class ScriptedInput : public QObject {
public:
    using Step = std::function<bool()>;

    ScriptedInput();

    void Then(Step step) { steps_.push_back(std::move(step)); }
    void Do(std::function<void()> action);
    // Waits until `frames` more frames have been drawn.
    void WaitFrames(int frames);
    void WaitMs(int milliseconds);
    bool done() const { return steps_.empty(); }

private:
    void Tick();

    QTimer timer_;
    std::deque<Step> steps_;
};

// The editor's main window and its client area, once shown.
QMainWindow* EditorWindow();
QWidget* ClientArea();
// Chooses the item `item` of the menu `menu` in the editor's menu bar, as a click would.
void TriggerMenuItem(const QString& menu, const QString& item);

// A key as the X server reports it: the Qt key, the input-event code of the physical key and
// the text.
void PressKey(int qtKey, uint32_t evdev, const QString& text = {},
              Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false);
void ReleaseKey(int qtKey, uint32_t evdev, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The left button pressed at `from` and let go at `to`, in the widget's coordinates.
void PressAndRelease(QWidget* target, QPoint from, QPoint to);
// A left-button drag across the client area, in its coordinates.
void Drag(QPoint from, QPoint to);
