#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/window_system.h"

// What the fake window is like and what the program did with it; kept by the window system,
// so it outlives the window.
struct FakeWindowState {
    std::string title;
    bool shown = false;
    bool closed = false;
    bool foreground = true;
    int32_t originX = 100;
    int32_t originY = 50;
    uint32_t clientWidth = 800;
    uint32_t clientHeight = 600;

    struct Presented {
        platform::Rect destination;
        uint32_t width;
        uint32_t height;
        bool allBlack;
    };
    std::vector<Presented> presents;
    std::vector<uint16_t> fills;
    std::vector<platform::CursorShape> cursors;
    std::vector<std::string> dialogs;  // captions of the dialogs run

    // A message the user's action sends to a dialog's procedure.
    struct DialogInput {
        uint32_t message;
        uint64_t wParam;
        int64_t lParam;
    };
    static DialogInput Button(uint32_t id);
    static DialogInput Scroll(uint32_t scrollBar, uint32_t code, uint32_t thumb = 0);
    // Sent to the next dialog, in order, until its procedure ends it.
    std::vector<DialogInput> dialogInputs;
    std::vector<int64_t> dialogResults;  // after each input: the result, or -1 while open

    // What each colour chooser was opened with, and the user's answers to the coming ones:
    // a colour, or nothing for a cancel. Without an answer the user cancels.
    struct ColorRequest {
        uint32_t rgbResult;
        std::vector<uint32_t> customColors;
        uint32_t flags;
    };
    std::vector<ColorRequest> colorRequests;
    std::deque<std::optional<uint32_t>> colorAnswers;

    // The same for file choosers: what each suggested, and the coming answers (a path, or
    // nothing for a cancel).
    std::vector<std::string> fileSuggestions;
    std::deque<std::optional<std::string>> fileAnswers;
};

class FakeWindowSystem;

// A window that records what the program shows on it. Showing it activates it.
class FakeWindow : public platform::Window {
public:
    FakeWindow(platform::WindowProcedure procedure, FakeWindowSystem& system);

    void Show() override;
    bool IsForeground() const override { return state_.foreground; }
    void ClientOrigin(int32_t& x, int32_t& y) const override;
    void ClientSize(uint32_t& width, uint32_t& height) const override;
    void Present(const platform::Surface& source, const platform::Rect& destination) override;
    void FillClient(uint16_t color) override { state_.fills.push_back(color); }
    void SetCursor(platform::CursorShape shape) override { state_.cursors.push_back(shape); }
    int64_t RunDialog(const platform::DialogTemplate& dialog,
                      platform::DialogProcedure procedure) override;
    int ChooseColor(platform::ColorChoice& choice) override;
    int ChooseFileToWrite(const std::string& caption, const std::string& suggested,
                          const std::string& filter, std::string& chosen) override;

protected:
    void Close() override { state_.closed = true; }

private:
    FakeWindowSystem& system_;
    FakeWindowState& state_;
};

// A window system that runs a script: every wait for events runs the next step and moves the
// clock on by the time waited (1 ms when waiting without end). When the script is done, the
// window is asked to close, so every run ends.
class FakeWindowSystem : public platform::WindowSystem {
public:
    using Step = std::function<void(FakeWindowSystem&)>;

    std::unique_ptr<platform::Window> CreateMainWindow(
        const platform::WindowDescription& description) override;
    void WaitForEvents(uint32_t timeoutMs) override;
    uint32_t Milliseconds() override { return clock; }
    void PlayLoopingSound(const uint8_t* wave, uint32_t bytes) override;
    void StopSound() override { ++soundStops; }

    // Script steps.
    void Then(Step step) { script.push_back(std::move(step)); }
    void ThenIdle(int waits);
    // A key press as the window reports it: held by scan code (when given) and a WM_KEYDOWN.
    void Press(uint32_t virtualKey, uint8_t scanCode = 0);
    void Release(uint8_t scanCode);
    void Post(uint32_t message, uint64_t wParam, int64_t lParam);

    // Frames drawn so far: every present after the start and loading images.
    size_t Frames() const;

    FakeWindowState state;
    FakeWindow* window = nullptr;  // while it exists
    std::deque<Step> script;
    uint32_t clock = 1000;
    uint32_t soundPlays = 0;
    uint32_t soundStops = 0;
    uint32_t waveBytes = 0;

protected:
    void PumpEvents() override {}
};

// The screens the fake desktop reports: one 1024 x 768 screen.
void UseFakeScreens();
