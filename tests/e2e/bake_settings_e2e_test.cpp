// The bake settings dialog and the bounce build in the running editor on Qt's offscreen
// platform, both chosen from the Build menu.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <string>

#include "editor_steps.h"
#include "scripted_input.h"
#include "support/editor_run.h"
#include "support/test_dir.h"

namespace {

// dir_ is constructed before SetUp runs, so the demo level is written into the test's own folder.
class BakeSettingsE2eTest : public ::testing::Test {
protected:
    void SetUp() override { WriteSmallDemo(); }
    ScopedTestDir dir_;
};

// The search goes through nested children too and gives the first button with exactly this text,
// or null if there is none.
QPushButton* Button(QDialog* dialog, const QString& text) {
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == text) return button;
    }
    return nullptr;
}

// The steps are only queued here and run inside RunEditor. They therefore collect what they see in
// locals, which must outlive that call, and the checks follow it.
TEST_F(BakeSettingsE2eTest, TheDialogSavesTheSettingsAndTheBounceBuildUsesThem) {
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    input.Do([] { TriggerMenuItem("Build", "Bake Settings..."); });
    QDialog* dialog = nullptr;
    input.Then([&] {
        dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return dialog && dialog->isVisible() && dialog->windowTitle() == "Bake Settings";
    });
    // Captures the dialog pointer by reference: it is still null here and is set by the wait above
    // before any step calls this.
    auto labelTexts = [&] {
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
        return texts;
    };
    QStringList opened, scrolled;
    int bars = 0;
    input.Do([&] {
        opened = labelTexts();
        const QList<QScrollBar*> found = dialog->findChildren<QScrollBar*>();
        bars = static_cast<int>(found.size());
        // The first bar is the bounces': two line steps right.
        found.front()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        found.front()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        scrolled = labelTexts();
        Button(dialog, "OK")->click();
    });
    // The build is chosen only once the dialog has gone, so that it runs with the settings OK has
    // accepted.
    input.Then([] { return QApplication::activeModalWidget() == nullptr; });
    input.Do([] { TriggerMenuItem("Build", "Build with Bounce Light"); });
    input.WaitFrames(2);
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    ASSERT_TRUE(input.done());
    EXPECT_EQ(opened, (QStringList{"Bounces", "0", "Bounce scale", "1", "Bounce rays", "98",
                                   "Shadow samples", "1", "AO distance", "0", "AO rays", "100",
                                   "Texel samples", "1", "Two-sided shadows", "0", "Sky zenith",
                                   "0,0,0", "Sky horizon", "0,0,0"}));
    // Ten settings are listed, and the two sky colours have no scroll bar, which leaves eight.
    EXPECT_EQ(bars, 8) << "the sky's colours have buttons";
    // Two single steps took the bounces from 0 to 2, and the label beside the bar followed without
    // OK.
    EXPECT_EQ(scrolled.mid(0, 3), (QStringList{"Bounces", "2", "Bounce scale"}));
    // The file names five settings. The ray counts, two-sided shadows and sky colours, left as
    // they were when the dialog opened, are not written.
    EXPECT_EQ(ReadFileBytes("data/demo.bake"),
              "bounces=2\nbounce_scale=1\nshadow_samples=1\nao_distance=0\ntexel_samples=1\n");
    const std::string log = ReadLog();
    const size_t build = log.find("Build with bounce light: bounces=2 bounce_scale=1 "
                                  "shadow_samples=1 ao_distance=0 texel_samples=1\n\n"
                                  "Quality bake: bounces 2 (scale 1), shadow samples 1, "
                                  "ambient occlusion within 0, texel samples 1\n"
                                  "Calculate LM\n");
    EXPECT_NE(build, std::string::npos) << log;
    // Searching from the build's own heading rules out a match from earlier in the log.
    EXPECT_NE(log.find("lm calc", build), std::string::npos) << log;
}

}  // namespace
