// The running editor on Qt's offscreen platform when its window changes: resizes, and what
// follows the client area's size and place.

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>

#include "editor_steps.h"
#include "graphics/device_context.h"
#include "lights/light_list.h"
#include "scripted_input.h"
#include "support/editor_run.h"
#include "support/test_dir.h"

namespace {

class WindowChangesE2eTest : public ::testing::Test {
protected:
    void SetUp() override { WriteSmallDemo(); }
    ScopedTestDir dir_;
};

// The client area made width x height by resizing the window.
void ResizeClient(int width, int height) {
    EditorWindow()->resize(width, height + EditorWindow()->menuBar()->height());
}

TEST_F(WindowChangesE2eTest, AfterAResizeADragSelectsTheLightWhereItIsDrawn) {
    // The demo's static light is straight ahead of the camera, so it is drawn at the centre;
    // the dynamic one, read last, is selected at the start.
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    input.Do([] { ResizeClient(1000, 700); });
    input.Then([] { return deviceContext.ready && deviceContext.width == 1000; });
    input.WaitFrames(2);
    Light* atStart = nullptr;
    Light* afterOldCentre = nullptr;
    Light* afterNewCentre = nullptr;
    input.Do([&] {
        atStart = selectedLight;
        Drag(QPoint(380, 280), QPoint(420, 320));  // the centre of the window of the start
    });
    input.WaitFrames(1);
    input.Do([&] {
        afterOldCentre = selectedLight;
        Drag(QPoint(480, 330), QPoint(520, 370));
    });
    input.WaitFrames(1);
    input.Do([&] { afterNewCentre = selectedLight; });
    Light* staticLight = nullptr;
    Light* dynamicLight = nullptr;
    input.Do([&] {
        staticLight = LightList->next;
        dynamicLight = staticLight->next;
    });
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    EXPECT_EQ(atStart, dynamicLight);
    EXPECT_EQ(afterOldCentre, dynamicLight) << "nothing is drawn there any more";
    EXPECT_EQ(afterNewCentre, staticLight);
}

}  // namespace
