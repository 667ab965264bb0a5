/*
 * Routes message boxes through one shared, unowned pointer; while it is null they go to a box that
 * records them.
 */
#include "platform/message_box.h"

namespace platform {

namespace {
MessageBox* installedBox = nullptr;
}

void HeadlessMessageBox::Show(const std::string& caption, const std::string& text) {
    shown_.push_back({caption, text});
}

HeadlessMessageBox& HeadlessBox() {
    static HeadlessMessageBox box;
    return box;
}

MessageBox& CurrentMessageBox() { return installedBox ? *installedBox : HeadlessBox(); }

// The box must outlive its installation.
void SetMessageBox(MessageBox* box) { installedBox = box; }

}  // namespace platform
