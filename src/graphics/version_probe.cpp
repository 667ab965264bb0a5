#include "graphics/version_probe.h"

#include <sys/utsname.h>

#include "graphics/device_context.h"
#include "platform/debug_output.h"
#include "platform/display.h"
#include "platform/input.h"

// Our layers come in a single generation each: once a display object can be made and the
// input layer is there, every feature the editor needs is.
uint32_t ProbeDirectXVersion() {
    utsname system;
    if (uname(&system) != 0) return kVersionNone;

    // No screen at all is like a missing display library: nothing to explain.
    std::shared_ptr<platform::DisplayDriver> display = platform::DisplayDriver::Create(nullptr);
    if (!display) return kVersionNone;

    if (!platform::InputSystem::Create(deviceContext.instance, platform::InputSystem::kVersion)) {
        platform::DebugOutput("Couldn't LoadLibrary DInput\n");
        return kVersionDisplay2;
    }
    return kVersion7;
}
