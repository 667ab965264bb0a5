// The running editor on Qt's offscreen platform when its window changes: resizes, and what
// follows the client area's size and place.

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>
#include <string>
#include <vector>

#include "editor_steps.h"
#include "graphics/device_context.h"
#include "level/textures.h"
#include "lights/light_list.h"
#include "platform/qt/client_area.h"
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

// Waits until the editor has rebuilt at the client width and drawn a frame at it.
void WaitForRebuildAt(ScriptedInput& input, uint32_t width) {
    input.Then([width] { return deviceContext.ready && deviceContext.width == width; });
    input.WaitFrames(1);
}

std::vector<uint8_t> PixelsOf(const platform::Surface& surface) {
    std::vector<uint8_t> pixels;
    const size_t rowBytes = surface.width() * surface.format().bitsPerPixel / 8;
    for (uint32_t y = 0; y < surface.height(); ++y) {
        const uint8_t* row = surface.bits() + static_cast<size_t>(y) * surface.pitch();
        pixels.insert(pixels.end(), row, row + rowBytes);
    }
    return pixels;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

size_t Lines(const std::string& text) {
    return Count(text, "\n");
}

TEST_F(WindowChangesE2eTest, AfterAResizeADragSelectsTheLightWhereItIsDrawn) {
    // The demo's static light is straight ahead of the camera, so it is drawn at the centre;
    // the dynamic one, read last, is selected at the start.
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    input.Do([] { ResizeClient(1000, 700); });
    WaitForRebuildAt(input, 1000);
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

TEST_F(WindowChangesE2eTest, ARebuildKeepsTheBuiltLightmapsAndReadsNoTextureAgain) {
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    input.Do([] {
        PressKey(Qt::Key_Q, kEvdevQ, "q");
        ReleaseKey(Qt::Key_Q, kEvdevQ);
    });
    input.Then([] { return ReadLog().find("Calculate LM") != std::string::npos; });
    input.WaitFrames(2);
    std::vector<platform::SurfaceRef> surfaces;
    std::vector<std::vector<uint8_t>> built;
    size_t logBefore = 0;
    input.Do([&] {
        surfaces = textureSurfaces;
        for (const platform::SurfaceRef& surface : surfaces) built.push_back(PixelsOf(*surface));
        logBefore = ReadLog().size();
        ResizeClient(640, 400);
    });
    WaitForRebuildAt(input, 640);
    std::vector<platform::SurfaceRef> surfacesAfter;
    std::vector<std::vector<uint8_t>> pixelsAfter;
    std::string rebuildLog;
    input.Do([&] {
        surfacesAfter = textureSurfaces;
        for (const platform::SurfaceRef& surface : surfacesAfter) {
            pixelsAfter.push_back(PixelsOf(*surface));
        }
        rebuildLog = ReadLog().substr(logBefore);
    });
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    ASSERT_EQ(surfaces.size(), 3u);
    EXPECT_TRUE(surfacesAfter == surfaces) << "the same surfaces";
    EXPECT_TRUE(pixelsAfter == built) << "with what the build made of them";
    EXPECT_EQ(rebuildLog.find("Creating regular texture"), std::string::npos) << rebuildLog;
    EXPECT_NE(rebuildLog.find("DDInit"), std::string::npos) << rebuildLog;
}

TEST_F(WindowChangesE2eTest, ADragOfTheEdgeRebuildsOnceWhenItSettles) {
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    size_t logBefore = 0;
    input.Do([&] {
        logBefore = ReadLog().size();
        for (int step = 1; step <= 10; ++step) ResizeClient(800 - 10 * step, 600 - 5 * step);
    });
    WaitForRebuildAt(input, 700);
    input.WaitFrames(2);
    std::string dragLog;
    input.Do([&] { dragLog = ReadLog().substr(logBefore); });
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    EXPECT_EQ(Count(dragLog, "DDInit\n"), 1u) << dragLog;
    EXPECT_LT(Lines(dragLog), 30u) << dragLog;
}

TEST_F(WindowChangesE2eTest, TheDrawingFollowsTheClientAreaWhenItMovesInsideTheWindow) {
    // A taller menu bar, as when it wraps in a narrow window: the area moves down, the window
    // stays where it is.
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    QPoint windowAt;
    input.Do([&] {
        windowAt = EditorWindow()->pos();
        QMenuBar* menu = EditorWindow()->menuBar();
        menu->setFixedHeight(menu->height() + 30);
    });
    input.Then([] { return ClientArea()->y() > 30; });
    input.WaitFrames(2);
    QPoint origin, windowAfter;
    platform::Rect clientRect{};
    input.Do([&] {
        origin = ClientArea()->mapToGlobal(QPoint(0, 0));
        windowAfter = EditorWindow()->pos();
        clientRect = deviceContext.clientRect;
    });
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    EXPECT_EQ(windowAfter, windowAt);
    EXPECT_EQ(clientRect.left, origin.x());
    EXPECT_EQ(clientRect.top, origin.y());
}

// Run as it is in the offscreen suite, and again on a screen of 2 device pixels per unit
// (the test e2e_high_dpi).
TEST_F(WindowChangesE2eTest, TheEditorDrawsAndSelectsInDevicePixels) {
    ScriptedInput input;
    PressSpace(input);
    input.WaitFrames(2);
    double ratio = 0;
    QSize logical, picture;
    uint32_t width = 0, height = 0, backWidth = 0;
    input.Do([&] {
        ratio = ClientArea()->devicePixelRatioF();
        logical = ClientArea()->size();
        picture = static_cast<platform::ClientArea*>(ClientArea())->picture().size();
        width = deviceContext.width;
        height = deviceContext.height;
        backWidth = deviceContext.backBuffer->width();
        // The static light is drawn at the centre; the dynamic one is selected.
        const QPoint centre(logical.width() / 2, logical.height() / 2);
        Drag(centre - QPoint(10, 10), centre + QPoint(10, 10));
    });
    input.WaitFrames(1);
    bool staticSelected = false;
    input.Do([&] { staticSelected = selectedLight == LightList->next; });
    PressEscape(input);
    EXPECT_EQ(RunEditor(), 0);
    EXPECT_EQ(width, static_cast<uint32_t>(logical.width() * ratio)) << "at " << ratio;
    EXPECT_EQ(height, static_cast<uint32_t>(logical.height() * ratio));
    EXPECT_EQ(backWidth, width);
    EXPECT_EQ(picture, QSize(static_cast<int>(width), static_cast<int>(height)));
    EXPECT_TRUE(staticSelected);
}

}  // namespace
