/*
 * Prepares and runs a whole editor session inside the test process. WriteSmallDemo puts the files
 * in the current folder, the script steps are queued on the fake window system, and RunEditor then
 * resets the globals and enters EditorMain, whose waits for events play the script. The log can be
 * read back afterwards.
 */
#include "support/editor_run.h"

#include "base/pending_key.h"
#include "level/image_writer.h"
#include "platform/keyboard.h"
#include "render/camera.h"
#include "render/render_toggles.h"
#include "shell/entry_point.h"
#include "shell/frame.h"
#include "shell/window_proc.h"
#include "support/level_files.h"
#include "support/lit_level.h"
#include "support/test_dir.h"
#include "world/level_lightmaps.h"

namespace {

void WriteWhiteRaw(const char* path, uint32_t width, uint32_t height) {
    ImagePixels image = MakeImage(width, height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* pixel = PixelAt(image, x, y);
            pixel[0] = pixel[1] = pixel[2] = 255;
        }
    }
    WriteRawImage(path, image);
}

}  // namespace

void WriteSmallDemo() {
    LevelBuilder builder;
    builder.AddTexture("base.bmp");
    builder.AddTexture("wall_lm.bmp");
    builder.AddTexture("panel_lm.bmp");
    // Both face the camera at the origin, which looks along +z; the panel shadows the wall.
    builder.AddObject(LightmapQuad(-40, -40, 40, 40, 60, 1, true));
    // The static light at z = 20 is 20 from the panel and 40 from the wall, so the panel's shadow
    // is twice its size: -20 to 20 on the wall.
    builder.AddObject(LightmapQuad(-10, -10, 10, 10, 40, 2, true));
    const float staticAt[3] = {0, 0, 20}, dynamicAt[3] = {5, 5, 25};
    const uint8_t warm[3] = {120, 160, 200}, cool[3] = {200, 120, 60};
    const uint8_t ambient[3] = {20, 20, 20};
    // Sides follow the order of AddTexture: 8 for the base texture, 16 for each lightmap.
    WriteLevelFiles("data", "demo", builder, {8, 16, 16},
                    {LightRecord(staticAt, warm, 60, FalloffLinear, 1, 0),
                     LightRecord(dynamicAt, cool, 60, FalloffNone, 0, 1)},
                    ambient);
    // These come after WriteLevelFiles, which makes the "data" folder that klogo.bm goes into.
    WriteWhiteRaw("start.bm", 800, 600);
    WriteWhiteRaw("loading.bm", 97, 42);
    WriteWhiteRaw("data/klogo.bm", 80, 102);
}

void ResetRunState() {
    // Globals outlive a test within one process, so whatever is left out here would carry over
    // into the next run.
    pendingKey = 0;
    screenshotCounter = 1;
    dragRect = {};
    unlit = 0;
    lightmapsOnly = 0;
    showAxes = 1;
    wireframe = 0;
    dlmBlur = 1;
    dlmFill = 1;
    shadowsOff = 0;
    cacheHits = 0;
    cacheMisses = 0;
    ForgetShadowCache();
    camera = Camera{};
}

void PressSpaceToStart(FakeWindowSystem& system) {
    // Press and release are separate steps, so the key stays held from one wait for events to the
    // next.
    system.Then([](FakeWindowSystem& s) { s.Press(' ', platform::kScanSpace); });
    system.Then([](FakeWindowSystem& s) { s.Release(platform::kScanSpace); });
}

int RunEditor(FakeWindowSystem& system, const char* levelFile) {
    ResetRunState();
    return EditorMain(system, levelFile);
}

std::string ReadLog() {
    return ReadFileBytes("log.txt");
}
