// The light properties dialog in the running editor on Qt's offscreen platform: opened with P
// on the selected light and worked through its real widgets.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <string>
#include <vector>

#include "editor_steps.h"
#include "lights/light_list.h"
#include "platform/message_box.h"
#include "platform/qt/qt_message_box.h"
#include "render/camera.h"
#include "scripted_input.h"
#include "shell/main_loop.h"
#include "support/editor_run.h"
#include "support/test_dir.h"
#include "world/level_lightmaps.h"

namespace {

// Waits for the light dialog to be open and in front, where typed keys go, then keeps it in
// `dialog`.
void WaitForLightDialog(ScriptedInput& input, QDialog*& dialog) {
    // The cast gives null while no dialog is modal, and the && then stops before using it. The
    // title matters because a message box is a QDialog too. `dialog` is written on each try, so it
    // must outlive the run.
    input.Then([&dialog] {
        dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return dialog && dialog->isVisible() && dialog->windowTitle() == "Lumaren" &&
               dialog->isActiveWindow();
    });
}

// Both events go out in one step, so no later step can run while P is still held.
void PressP(ScriptedInput& input) {
    input.Do([] {
        PressKey(Qt::Key_P, kEvdevP, "p");
        ReleaseKey(Qt::Key_P, kEvdevP);
    });
}

// The dialog closed and the frame that opened it ended.
void WaitClosed(ScriptedInput& input) {
    // lastFrameTime stands still while a modal dialog is open. Seeing it change afterwards shows
    // that the main loop has moved past the call that opened the dialog, so what that call logs or
    // changes at its end can be read.
    input.Then([] { return QApplication::activeModalWidget() == nullptr; });
    input.WaitFrames(1);
}

// Null when no button has exactly this text. The callers use the result without a check, so the
// text must be the caption as the dialog spells it.
QPushButton* Button(QDialog* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

// The same exact match as Button, so the tests have to write "Qadratic falloff" as the dialog
// does.
QRadioButton* Radio(QDialog* dialog, const QString& text) {
    for (QRadioButton* radio : dialog->findChildren<QRadioButton*>()) {
        if (radio->text() == text) return radio;
    }
    return nullptr;
}

// A click whose handler may open a modal dialog of its own: it runs after this step.
void ClickLater(QPushButton* button) {
    // Called directly, click() would return only when the nested dialog had closed. The step would
    // then stay at the front of the queue, and the later step that closes the dialog could never
    // be reached.
    QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection);
}

// Goes to the given widget with no scan code, unlike PressKey, which sends to the editor's client
// area.
void SendKey(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

// The bar as the user drags its thumb to a position and lets go.
void DragThumb(QScrollBar* bar, int position) {
    // While the slider is marked down, Qt reports a new position as a drag (sliderMoved). Letting
    // go reports sliderReleased, and commits the position if the bar does not track the thumb.
    bar->setSliderDown(true);
    bar->setSliderPosition(position);
    bar->setSliderDown(false);
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search resumes one character after the last match, so overlapping matches count too:
    // "aa" is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A test first queues its whole script and then calls RunEditor, during which the steps run.
// Locals captured by reference are therefore filled only inside that call, and the checks on them
// must come after it.
class LightDialogE2eTest : public ::testing::Test {
protected:
    // The demo has to be on disk before the editor starts. The steps queued here run ahead of
    // those the test adds, so each script begins past the start screen.
    void SetUp() override {
        WriteSmallDemo();
        PressSpace(input_);
        input_.WaitFrames(2);
    }
    // A new static light at the camera: range 150, quadratic falloff, casting shadows.
    void CreateStaticLight() {
        // The frame lets the main loop act on the key, so that the new light is the selected one
        // before the next step.
        input_.Do([] { PressKey(Qt::Key_1, kEvdev1, "1"); });
        input_.WaitFrames(1);
    }

    // Declared first, so the directory is there before the script and is removed after it.
    ScopedTestDir dir_;
    ScriptedInput input_;
    // Set by WaitForLightDialog and good only for that opening: a test that opens the dialog again
    // must wait again.
    QDialog* dialog_ = nullptr;
};

TEST_F(LightDialogE2eTest, OpensAt150AndTwoPageStepsGive170WithTheTargetsRebuilt) {
    CreateStaticLight();
    PressP(input_);
    WaitForLightDialog(input_, dialog_);
    Qt::WindowFlags flags;
    QStringList texts;
    std::vector<bool> barsEnabled;
    int minimum = 0, maximum = 0, opened = 0, value = 0;
    QRect barPlace, okPlace, expectedBarPlace, expectedOkPlace;
    size_t logAtOpen = 0;
    input_.Do([&] {
        flags = dialog_->windowFlags();
        // The texts come in the order of the widget tree, so the expected list fixes the order of
        // the controls as well as their captions. QAbstractButton covers the push buttons, the
        // radios and the check box.
        for (QWidget* child : dialog_->findChildren<QWidget*>()) {
            if (auto* group = qobject_cast<QGroupBox*>(child)) texts << group->title();
            if (auto* label = qobject_cast<QLabel*>(child)) texts << label->text();
            if (auto* button = qobject_cast<QAbstractButton*>(child)) texts << button->text();
        }
        for (QScrollBar* each : dialog_->findChildren<QScrollBar*>()) {
            barsEnabled.push_back(each->isEnabled());
        }
        // With no name given, this is the first bar found, the one that sets the light's range.
        QScrollBar* bar = dialog_->findChild<QScrollBar*>();
        minimum = bar->minimum();
        maximum = bar->maximum();
        opened = bar->value();
        barPlace = bar->geometry();
        okPlace = Button(dialog_, "OK")->geometry();
        // The layout is in dialog units: a quarter of the average character width across, an
        // eighth of the font height down. With a 6 by 16 font the bar would sit at 73 * 6 / 4 =
        // 109 and 53 * 16 / 8 = 106. Multiplying comes first, because 6 / 4 alone would be cut to
        // 1.
        const QFontMetrics metrics(dialog_->font());
        const int unitX = metrics.averageCharWidth(), unitY = metrics.height();
        expectedBarPlace = QRect(73 * unitX / 4, 53 * unitY / 8, 122 * unitX / 4, 11 * unitY / 8);
        expectedOkPlace = QRect(87 * unitX / 4, 188 * unitY / 8, 50 * unitX / 4, 14 * unitY / 8);
        // Taken before the bar moves, so that the part of the log cut out later starts with the
        // first change.
        logAtOpen = ReadLog().size();
        // Each page step adds 10 and is logged by itself: 150 to 160, then 170.
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        value = bar->value();
    });
    float range = 0, rangeSquared = 0;
    // Read before OK is clicked: the bar changes the light at once, not when the dialog closes.
    input_.Do([&] {
        range = selectedLight->range;
        rangeSquared = selectedLight->rangeSquared;
        Button(dialog_, "OK")->click();
    });
    WaitClosed(input_);
    std::string afterFirst;
    // Read only after WaitClosed, since BuildLightTargets is logged by the caller when the dialog
    // has returned.
    input_.Do([&] { afterFirst = ReadLog().substr(logAtOpen); });
    // Opened again and closed at once: the range did not change, the targets stay.
    PressP(input_);
    WaitForLightDialog(input_, dialog_);
    size_t logAtSecond = 0;
    input_.Do([&] {
        logAtSecond = ReadLog().size();
        Button(dialog_, "OK")->click();
    });
    WaitClosed(input_);
    std::string afterSecond;
    input_.Do([&] { afterSecond = ReadLog().substr(logAtSecond); });
    PressEscape(input_);
    // Everything above was only queued. The script runs inside this call, and the Escape at its
    // end makes it return.
    EXPECT_EQ(RunEditor(), 0);
    // Had the editor ended before the script did, the values below could still be their initial
    // ones, so the test stops here.
    ASSERT_TRUE(input_.done());

    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint) << "no close box";
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_EQ(texts, (QStringList{"Attributes for selected light", "Pick Color", "Light range",
                                  "Light radius", "No falloff", "Linear falloff",
                                  "Qadratic falloff", "Cast shadows", "Spot inner angle",
                                  "Spot outer angle", "Sun diameter", "OK"}));
    EXPECT_EQ(barsEnabled, (std::vector<bool>{true, true, false, false, false}))
        << "a point light's cone and sun bars are disabled";
    EXPECT_EQ(barPlace, expectedBarPlace);
    EXPECT_EQ(okPlace, expectedOkPlace);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 1000);
    EXPECT_EQ(opened, 150);
    EXPECT_EQ(value, 170);
    EXPECT_EQ(range, 170.0f);
    EXPECT_EQ(rangeSquared, 28900.0f);
    // Result 1: the caller built the light's targets again once the dialog was closed.
    EXPECT_EQ(afterFirst.rfind("Light range = 160.000000\nLight range = 170.000000\n"
                               "BuildLightTargets\n",
                               0),
              0u)
        << afterFirst;
    // Closing with OK writes no third range line.
    EXPECT_EQ(Count(afterFirst, "Light range"), 2u);
    EXPECT_EQ(afterSecond.find("BuildLightTargets"), std::string::npos) << afterSecond;
}

TEST_F(LightDialogE2eTest, TheBarStopsAtOneAndAThousand) {
    CreateStaticLight();
    PressP(input_);
    WaitForLightDialog(input_, dialog_);
    std::vector<int> values;
    std::vector<float> ranges;
    size_t logAtOpen = 0;
    input_.Do([&] {
        logAtOpen = ReadLog().size();
        QScrollBar* bar = dialog_->findChild<QScrollBar*>();
        // Records the bar and the light together after each move, so the two lists must agree
        // entry by entry.
        auto keep = [&] {
            values.push_back(bar->value());
            ranges.push_back(selectedLight->range);
        };
        // From 1000 neither a single step nor a page step goes further. From 5 a page step back
        // would give -5 and stops at 1, where a single step back changes nothing.
        DragThumb(bar, 1000);
        keep();
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        keep();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        keep();
        DragThumb(bar, 5);
        keep();
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        keep();
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        keep();
        // A click in the trough right of the thumb pages right.
        const QPoint trough(bar->width() * 3 / 4, bar->height() / 2);
        // At value 1 the thumb is at the left end, so a point at three quarters of the width lies
        // right of it. One page step gives 1 + 10 = 11.
        PressAndRelease(bar, trough, trough);
        keep();
        // The end keys' actions move nothing.
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        keep();
    });
    input_.Do([&] { Button(dialog_, "OK")->click(); });
    WaitClosed(input_);
    std::string log;
    input_.Do([&] { log = ReadLog().substr(logAtOpen); });
    PressEscape(input_);
    EXPECT_EQ(RunEditor(), 0);
    ASSERT_TRUE(input_.done());
    EXPECT_EQ(values, (std::vector<int>{1000, 1000, 1000, 5, 1, 1, 11, 11}));
    EXPECT_EQ(ranges, (std::vector<float>{1000, 1000, 1000, 5, 1, 1, 11, 11}));
    // Eight recorded moves but four range lines: a move that leaves the value as it was logs
    // nothing.
    EXPECT_EQ(log.rfind("Light range = 1000.000000\nLight range = 5.000000\n"
                        "Light range = 1.000000\nLight range = 11.000000\nBuildLightTargets\n",
                        0),
              0u)
        << log;
}

TEST_F(LightDialogE2eTest, RadiosAndCheckBoxMarkTheLightAndOnlyOkCloses) {
    CreateStaticLight();
    PressP(input_);
    WaitForLightDialog(input_, dialog_);
    bool quadraticStillChecked = false;
    uint32_t markedByRecheck = 0, linearFalloff = 9, shadows = 9;
    std::vector<bool> radiosAfterLinear;
    // Starts as the opposite of what is expected, like `shadows`, so a step that never ran cannot
    // pass for a cleared box.
    bool boxChecked = true;
    uint32_t lightsBefore = 0, lightsAfter = 0;
    uint32_t frameOpened = 0, frameLater = 0;
    bool openAfterEscape = false, typedIntoDialog = false;
    input_.Do([&] {
        lightsBefore = lightCount;
        frameOpened = lastFrameTime;
        // Cleared by hand, so that a mark left from making the light is not taken for one set by
        // the click below.
        for (uint32_t i = 0; i < lightmapCount; ++i) lightmapDirty[i] = 0;
        QRadioButton* quadratic = Radio(dialog_, "Qadratic falloff");
        // For a radio that is already checked Qt emits clicked but not toggled, so a handler tied
        // to toggled would leave no mark here.
        quadratic->click();
        quadraticStillChecked = quadratic->isChecked();
        markedByRecheck = lightmapDirty[0] | lightmapDirty[1];
        Radio(dialog_, "Linear falloff")->click();
        linearFalloff = selectedLight->falloff;
        for (const char* text : {"No falloff", "Linear falloff", "Qadratic falloff"}) {
            radiosAfterLinear.push_back(Radio(dialog_, text)->isChecked());
        }
        QCheckBox* box = dialog_->findChild<QCheckBox*>();
        box->click();
        boxChecked = box->isChecked();
        shadows = selectedLight->castShadows;
        // Escape, the close request and a key that makes lights in the main window.
        SendKey(dialog_, Qt::Key_Escape);
        dialog_->close();
        QWidget* focus = QApplication::focusWidget();
        // Recorded because the unchanged light count proves something only if the 1 really went to
        // a widget inside the dialog.
        typedIntoDialog = focus && dialog_->isAncestorOf(focus);
        if (focus) SendKey(focus, Qt::Key_1, "1");
    });
    // Waits by the clock, since WaitFrames would never finish: no frame is drawn while the dialog
    // is open.
    input_.WaitMs(150);
    input_.Do([&] {
        openAfterEscape = dialog_->isVisible();
        frameLater = lastFrameTime;
        Button(dialog_, "OK")->click();
    });
    WaitClosed(input_);
    // Gives the main loop time to act on the 1, had it reached the main window, before the lights
    // are counted.
    input_.WaitFrames(2);
    input_.Do([&] { lightsAfter = lightCount; });
    PressEscape(input_);
    EXPECT_EQ(RunEditor(), 0);
    ASSERT_TRUE(input_.done());
    EXPECT_TRUE(quadraticStillChecked);
    EXPECT_EQ(markedByRecheck, 1u) << "clicking the checked radio still marks";
    EXPECT_EQ(linearFalloff, FalloffLinear);
    EXPECT_EQ(radiosAfterLinear, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(boxChecked);
    EXPECT_EQ(shadows, 0u);
    EXPECT_TRUE(openAfterEscape) << "Escape and the close request leave it open";
    EXPECT_EQ(frameLater, frameOpened) << "no frame ran while it was open";
    EXPECT_TRUE(typedIntoDialog);
    EXPECT_EQ(lightsAfter, lightsBefore) << "the key typed into the dialog made no light";
}

// The light keeps its colour as blue, green, red, while QColor takes red first. The bytes 200,
// 120, 60 are therefore shown as QColor(60, 120, 200), and choosing QColor(1, 2, 3) stores 3, 2,
// 1.
TEST_F(LightDialogE2eTest, PickColorShowsTheLightsColourAndBlackCustomColours) {
    // The loaded dynamic light is the selected one: blue 200, green 120, red 60.
    input_.Do([] {
        selectedLight->dlmDirty = 0;
        // Qt shares the custom colours among all its colour dialogs. A red one planted here shows
        // whether the editor blackens them before the chooser appears.
        QColorDialog::setCustomColor(3, Qt::red);
    });
    PressP(input_);
    WaitForLightDialog(input_, dialog_);
    QDialog* lightDialog = nullptr;
    input_.Do([&] {
        lightDialog = dialog_;
        ClickLater(Button(dialog_, "Pick Color"));
    });
    // The chooser lives while its caller runs: once it is gone, the click has been handled.
    QPointer<QColorDialog> chooser;
    input_.Then([&] {
        // Null while the light dialog is still the modal one, so the step is tried again until the
        // chooser has taken its place.
        chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        return chooser && chooser->isVisible();
    });
    QColor shownFirst;
    std::vector<QColor> customs;
    bool qtOwn = false;
    input_.Do([&] {
        shownFirst = chooser->currentColor();
        qtOwn = chooser->testOption(QColorDialog::DontUseNativeDialog);
        for (int i = 0; i < 16; ++i) customs.push_back(QColorDialog::customColor(i));
        // A different colour is set before the cancel; otherwise a cancel that copied the colour
        // would go unnoticed.
        chooser->setCurrentColor(QColor(9, 9, 9));
        chooser->reject();
    });
    input_.Then([&] { return chooser.isNull(); });
    uint8_t afterCancel[3] = {};
    uint32_t dirtyAfterCancel = 9;
    input_.Do([&] {
        memcpy(afterCancel, selectedLight->color, 3);
        dirtyAfterCancel = selectedLight->dlmDirty;
        ClickLater(Button(lightDialog, "Pick Color"));
    });
    input_.Then([&] {
        // `chooser` had become null before this step, so what is found here is the second chooser.
        chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        return chooser && chooser->isVisible();
    });
    input_.Do([&] {
        chooser->setCurrentColor(QColor(1, 2, 3));
        chooser->accept();
    });
    input_.Then([&] { return chooser.isNull(); });
    uint8_t chosen[3] = {};
    uint32_t dirtyAfterChoice = 0;
    input_.Do([&] {
        memcpy(chosen, selectedLight->color, 3);
        dirtyAfterChoice = selectedLight->dlmDirty;
        Button(lightDialog, "OK")->click();
    });
    WaitClosed(input_);
    PressEscape(input_);
    EXPECT_EQ(RunEditor(), 0);
    ASSERT_TRUE(input_.done());
    EXPECT_EQ(shownFirst, QColor(60, 120, 200));
    EXPECT_TRUE(qtOwn);
    EXPECT_EQ(customs, std::vector<QColor>(16, QColor(0, 0, 0)));
    EXPECT_EQ(afterCancel[0], 200);
    EXPECT_EQ(afterCancel[1], 120);
    EXPECT_EQ(afterCancel[2], 60);
    EXPECT_EQ(dirtyAfterCancel, 0u) << "a cancel changes nothing";
    EXPECT_EQ(chosen[0], 3);
    EXPECT_EQ(chosen[1], 2);
    EXPECT_EQ(chosen[2], 1);
    EXPECT_EQ(dirtyAfterChoice, 1u);
}

TEST_F(LightDialogE2eTest, NoFrameRunsWhileTheMessageBoxIsOpen) {
    // The box is a local that the platform layer is given by address, so it must be taken out
    // again before this function returns.
    platform::QtMessageBox box;
    platform::SetMessageBox(&box);
    // Y clears every light and the selection; P then has nothing to open.
    input_.Do([] { PressKey(Qt::Key_Y, kEvdevY, "y"); });
    // The frame between the keys lets Y clear the selection before P asks for it.
    input_.WaitFrames(1);
    PressP(input_);
    QMessageBox* shown = nullptr;
    input_.Then([&] {
        shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return shown != nullptr && shown->isVisible();
    });
    uint32_t frameOpened = 0, frameLater = 0;
    QString caption, text;
    input_.Do([&] {
        frameOpened = lastFrameTime;
        caption = shown->windowTitle();
        text = shown->text();
    });
    // Long enough for frames to be drawn if the main loop were still running, which would move
    // lastFrameTime.
    input_.WaitMs(150);
    input_.Do([&] {
        frameLater = lastFrameTime;
        shown->button(QMessageBox::Ok)->click();
    });
    // Works for the message box too, as it only waits until no modal widget is left.
    WaitClosed(input_);
    PressEscape(input_);
    EXPECT_EQ(RunEditor(), 0);
    // Must stay ahead of ASSERT_TRUE, which returns from the test on failure and would leave the
    // pointer to a destroyed box in place.
    platform::SetMessageBox(nullptr);
    ASSERT_TRUE(input_.done());
    EXPECT_EQ(caption, "Vantrel");
    EXPECT_EQ(text, "No light selected");
    EXPECT_EQ(frameLater, frameOpened);
}

}  // namespace
