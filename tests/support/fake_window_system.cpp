/*
 * Stands in for the desktop: the program's calls on the window are recorded in FakeWindowState,
 * and the user's part is played from queues filled beforehand. WaitForEvents drives a run, since
 * each call advances the clock and plays one script step, which usually posts messages or sets
 * keys. Dialogs and choosers take their input from queues of their own and return at once. The
 * window holds references to the system and its state, so the system must outlive it.
 */
#include "support/fake_window_system.h"

#include "platform/display.h"
#include "platform/input.h"
#include "platform/window_messages.h"
#include "support/recording_dialog.h"

FakeWindow::FakeWindow(platform::WindowProcedure procedure, FakeWindowSystem& system)
    : Window(procedure), system_(system), state_(system.state) {}

void FakeWindow::Show() {
    state_.shown = true;
    system_.Post(platform::WM_ACTIVATE, platform::WA_ACTIVE, 0);
}

void FakeWindow::ClientOrigin(int32_t& x, int32_t& y) const {
    x = state_.originX;
    y = state_.originY;
}

void FakeWindow::ClientSize(uint32_t& width, uint32_t& height) const {
    width = state_.clientWidth;
    height = state_.clientHeight;
}

void FakeWindow::Present(const platform::Surface& source, const platform::Rect& destination) {
    bool black = true;
    // Pixels are two bytes wide. Only width * 2 bytes of a row are checked, so padding up to the
    // pitch cannot make a black image count as lit. The scan ends after the first row that is not
    // black.
    for (uint32_t y = 0; y < source.height() && black; ++y) {
        const uint8_t* row = source.bits() + static_cast<size_t>(y) * source.pitch();
        for (uint32_t x = 0; x < source.width() * 2; ++x) black = black && row[x] == 0;
    }
    state_.presents.push_back({destination, source.width(), source.height(), black});
}

FakeWindowState::DialogInput FakeWindowState::Button(uint32_t id) {
    return {platform::WM_COMMAND, id, 0};
}

FakeWindowState::DialogInput FakeWindowState::Scroll(uint32_t scrollBar, uint32_t code,
                                                     uint32_t thumb) {
    // The thumb position goes in the high 16 bits and the code in the low ones: thumb 50 with code
    // 5 gives 50 * 65536 + 5 = 3276805.
    return {platform::WM_HSCROLL, (static_cast<uint64_t>(thumb) << 16) | code, scrollBar};
}

int64_t FakeWindow::RunDialog(const platform::DialogTemplate& dialog,
                              platform::DialogProcedure procedure) {
    state_.dialogs.push_back(dialog.caption);
    RecordingDialog shown;
    procedure(shown, platform::WM_INITDIALOG, 0, 0);
    for (const FakeWindowState::DialogInput& input : state_.dialogInputs) {
        procedure(shown, input.message, input.wParam, input.lParam);
        // One result is recorded per input sent, so a test can tell which input ended the dialog.
        state_.dialogResults.push_back(shown.ended() ? shown.results.front() : -1);
        if (shown.ended()) break;
    }
    // Inputs left over after the dialog ended are dropped, so they cannot leak into the next one.
    state_.dialogInputs.clear();
    return shown.ended() ? shown.results.front() : -1;
}

int FakeWindow::ChooseColor(platform::ColorChoice& choice) {
    // Recorded before the answer is looked up, so cancelled choosers show up too. The custom
    // colours are copied, as the caller may change its array later.
    state_.colorRequests.push_back(
        {choice.rgbResult,
         std::vector<uint32_t>(choice.customColors,
                               choice.customColors + platform::kCustomColorCount),
         choice.flags});
    if (state_.colorAnswers.empty()) return 0;
    const std::optional<uint32_t> answer = state_.colorAnswers.front();
    state_.colorAnswers.pop_front();
    // An empty answer is used up and cancels this one chooser; the caller's choice stays as it
    // was.
    if (!answer) return 0;
    choice.rgbResult = *answer;
    return 1;
}

int FakeWindow::ChooseFileToWrite(const std::string& caption, const std::string& suggested,
                                  const std::string&, std::string& chosen) {
    state_.dialogs.push_back(caption);
    state_.fileSuggestions.push_back(suggested);
    if (state_.fileAnswers.empty()) return 0;
    const std::optional<std::string> answer = state_.fileAnswers.front();
    state_.fileAnswers.pop_front();
    if (!answer) return 0;
    chosen = *answer;
    return 1;
}

std::unique_ptr<platform::Window> FakeWindowSystem::CreateMainWindow(
    const platform::WindowDescription& description) {
    state.title = description.title;
    state.clientWidth = description.clientWidth;
    state.clientHeight = description.clientHeight;
    auto made = std::make_unique<FakeWindow>(description.procedure, *this);
    // The caller owns the window; this plain pointer lets Post address messages to it.
    window = made.get();
    return made;
}

void FakeWindowSystem::WaitForEvents(uint32_t timeoutMs) {
    // The clock moves before the step runs, so the step sees the time after the wait: from 1000, a
    // 16 ms wait gives 1016.
    clock += timeoutMs == platform::kWaitForever ? 1 : timeoutMs;
    if (script.empty()) {
        // Posted again on every further wait until the window's Close has run.
        if (!state.closed) Post(platform::WM_CLOSE, 0, 0);
        return;
    }
    Step step = std::move(script.front());
    // Removed before it runs, so a step that itself leads to another wait gets the next step and
    // not itself again.
    script.pop_front();
    step(*this);
}

void FakeWindowSystem::PlayLoopingSound(const uint8_t*, uint32_t bytes) {
    ++soundPlays;
    waveBytes = bytes;
}

void FakeWindowSystem::ThenIdle(int count) {
    for (int i = 0; i < count; ++i) Then([](FakeWindowSystem&) {});
}

void FakeWindowSystem::Press(uint32_t virtualKey, uint8_t scanCode) {
    // Scan code 0 means no key is held, and only the message is posted.
    if (scanCode) platform::SystemKeyboard().SetKey(scanCode, true);
    Post(platform::WM_KEYDOWN, virtualKey, 0);
}

void FakeWindowSystem::Release(uint8_t scanCode) {
    platform::SystemKeyboard().SetKey(scanCode, false);
}

void FakeWindowSystem::Post(uint32_t message, uint64_t wParam, int64_t lParam) {
    PostMessage({window, message, wParam, lParam});
}

size_t FakeWindowSystem::Frames() const {
    // The subtraction is unsigned and would wrap below two presents, hence the test. Five presents
    // make three frames.
    return state.presents.size() > 2 ? state.presents.size() - 2 : 0;
}

void UseFakeScreens() {
    platform::SetScreens({{"screen1", "Primary screen", 1024, 768}});
}
