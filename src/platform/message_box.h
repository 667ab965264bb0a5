#pragma once

#include <string>
#include <vector>

namespace platform {

// Shows a modal box with a caption, a text and one OK button, and returns when it is closed.
class MessageBox {
public:
    virtual ~MessageBox() = default;
    virtual void Show(const std::string& caption, const std::string& text) = 0;
};

// Without a display nothing can be shown; the box is recorded so callers and tests can see it.
class HeadlessMessageBox : public MessageBox {
public:
    struct Shown {
        std::string caption;
        std::string text;
    };
    void Show(const std::string& caption, const std::string& text) override;
    const std::vector<Shown>& shown() const { return shown_; }
    void Clear() { shown_.clear(); }

private:
    std::vector<Shown> shown_;
};

// The box every ShowMessage goes through; the headless one until the window installs its own.
MessageBox& CurrentMessageBox();
void SetMessageBox(MessageBox* box);  // nullptr restores the headless box
HeadlessMessageBox& HeadlessBox();

}  // namespace platform
