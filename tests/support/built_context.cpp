/*
 * Builds the graphics context for a test on a fake window and screen, and takes it down when the
 * object goes. The context is built last, once the screens are set and deviceContext points to the
 * system and window.
 */
#include "support/built_context.h"

#include "base/log.h"
#include "graphics/context_build.h"
#include "graphics/device_context.h"

int64_t IgnoreMessages(platform::Window&, uint32_t, uint64_t, int64_t) {
    return 0;
}

BuiltContext::BuiltContext(uint32_t clientWidth, uint32_t clientHeight,
                           platform::WindowProcedure procedure) {
    StartTestLog();
    ResetDeviceContext();
    UseFakeScreens();
    window_ = system_.CreateMainWindow({"Lumaren", clientWidth, clientHeight, nullptr, procedure});
    deviceContext.instance = &system_;
    deviceContext.window = window_.get();
    built_ = BuildContext();
}

BuiltContext::~BuiltContext() {
    // Members are destroyed only after this body, so the window and system that deviceContext
    // points to still exist here.
    ReleaseContext();
    ResetDeviceContext();
    LogCleanup();
}

std::string BuiltContext::Log() const {
    return ReadFileBytes("log.txt");
}
