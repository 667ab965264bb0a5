#pragma once

#include <memory>
#include <string>

#include "support/fake_window_system.h"
#include "support/test_dir.h"

// A window procedure that ignores every message.
int64_t IgnoreMessages(platform::Window& window, uint32_t message, uint64_t wParam, int64_t lParam);

// A device context built as at start-up, for a fake main window of the given client size on
// one fake screen, in a fresh working folder with its log open. Released on destruction; the
// window is never destroyed, so its procedure sees no WM_DESTROY.
class BuiltContext {
public:
    explicit BuiltContext(uint32_t clientWidth = 800, uint32_t clientHeight = 600,
                          platform::WindowProcedure procedure = IgnoreMessages);
    ~BuiltContext();
    BuiltContext(const BuiltContext&) = delete;
    BuiltContext& operator=(const BuiltContext&) = delete;

    int built() const { return built_; }
    FakeWindowSystem& system() { return system_; }
    platform::Window& window() { return *window_; }
    // The log so far; the log stays open.
    std::string Log() const;

private:
    ScopedTestDir dir_;
    FakeWindowSystem system_;
    std::unique_ptr<platform::Window> window_;
    int built_ = 0;
};
