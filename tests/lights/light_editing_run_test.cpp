// A whole editor run on the small demo level: the user drags over a light and deletes it.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lights/light.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/virtual_keys.h"
#include "platform/window_messages.h"
#include "support/editor_run.h"
#include "support/test_dir.h"

namespace {

TEST(LightEditingRun, DraggedOverLightIsDeletedAndASecondDeleteTellsTheUser) {
    ScopedTestDir dir;
    WriteSmallDemo();
    UseFakeScreens();
    platform::HeadlessBox().Clear();
    FakeWindowSystem system;
    PressSpaceToStart(system);
    system.ThenIdle(3);
    // The static light sits straight ahead of the start camera, in the middle of the window;
    // the dynamic one, loaded last, is the selected light until the drag.
    system.Then([](FakeWindowSystem& s) {
        s.Post(platform::WM_LBUTTONDOWN, 0, platform::PackPoint(410, 310));
        s.Post(platform::WM_LBUTTONUP, 0, platform::PackPoint(390, 290));
    });
    system.ThenIdle(2);
    system.Then([](FakeWindowSystem& s) { s.Press('X'); });
    system.ThenIdle(2);
    system.Then([](FakeWindowSystem& s) { s.Press('X'); });
    system.ThenIdle(2);
    system.Then([](FakeWindowSystem& s) { s.Press(platform::VK_ESCAPE); });
    ASSERT_EQ(RunEditor(system), 0);

    ASSERT_EQ(platform::HeadlessBox().shown().size(), 1u);
    EXPECT_EQ(platform::HeadlessBox().shown()[0].text, "No light selected");
    // The light file written at shutdown keeps only the dynamic light.
    const std::string bytes = ReadFileBytes("data/demo.lit");
    ASSERT_EQ(bytes.size(), 8u + sizeof(LightFileRecord) + 3);
    LightFileRecord kept;
    memcpy(&kept, bytes.data() + 8, sizeof kept);
    EXPECT_EQ(kept.isDynamic, 1u);
    EXPECT_EQ(kept.position[0], 5.0f);
}

}  // namespace
