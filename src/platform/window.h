#pragma once

#include <cstdint>
#include <string>

#include "pixels/surface.h"
#include "platform/color_choice.h"
#include "platform/dialog_template.h"

namespace platform {

struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    bool operator==(const Rect&) const = default;
};

enum class CursorShape { Arrow, Wait };

class Window;

// Handles every message of a window; messages it does not handle go to DefaultWindowProcedure.
using WindowProcedure = int64_t (*)(Window& window, uint32_t message, uint64_t wParam,
                                    int64_t lParam);

// What a window does with the messages its procedure leaves alone: a close request destroys
// the window; everything else is ignored.
int64_t DefaultWindowProcedure(Window& window, uint32_t message, uint64_t wParam, int64_t lParam);

// A top-level window with a client area the program draws into. The window system turns its
// events into messages for the procedure; sent messages reach the procedure at once.
class Window {
public:
    explicit Window(WindowProcedure procedure) : procedure_(procedure) {}
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Runs the window procedure now and returns its result; 0 once the window is destroyed.
    int64_t Send(uint32_t message, uint64_t wParam, int64_t lParam);

    // Closes the window and sends it WM_DESTROY, once; later calls do nothing.
    void Destroy();
    bool destroyed() const { return destroyed_; }

    // Shows the window and brings it to the foreground.
    virtual void Show() = 0;
    virtual bool IsForeground() const = 0;

    // Screen position of the client area's top-left corner, and the client area's size.
    virtual void ClientOrigin(int32_t& x, int32_t& y) const = 0;
    virtual void ClientSize(uint32_t& width, uint32_t& height) const = 0;

    // Draws the whole source (RGB 565) scaled into the rectangle, in client coordinates; what
    // falls outside the client area is cut off.
    virtual void Present(const Surface& source, const Rect& destination) = 0;
    // Fills the whole client area with an RGB 565 colour.
    virtual void FillClient(uint16_t color) = 0;

    virtual void SetCursor(CursorShape shape) = 0;

    // Runs the dialog modally, owned by this window, until its procedure ends it; returns the
    // result given to Dialog::End.
    virtual int64_t RunDialog(const DialogTemplate& dialog, DialogProcedure procedure) = 0;

    // Runs the colour chooser modally, owned by this window. Returns 1 with the chosen colour
    // in rgbResult, or 0 when the user cancels; the custom colours are shown and may be edited
    // either way.
    virtual int ChooseColor(ColorChoice& choice) = 0;

    // Runs a chooser for a file to write, owned by this window, starting at `suggested` and
    // showing the files that match `filter` ("glTF (*.glb *.gltf)"). Returns 1 with the path
    // in `chosen`, or 0 when the user cancels.
    virtual int ChooseFileToWrite(const std::string& caption, const std::string& suggested,
                                  const std::string& filter, std::string& chosen) = 0;

protected:
    // The window system's part of Destroy: the window disappears from the screen.
    virtual void Close() = 0;

private:
    WindowProcedure procedure_;
    bool destroyed_ = false;
};

}  // namespace platform
