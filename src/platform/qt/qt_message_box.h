#pragma once

#include "platform/message_box.h"

namespace platform {

// A modal box with no owner window, the caption, the text and one OK button.
class QtMessageBox : public MessageBox {
public:
    void Show(const std::string& caption, const std::string& text) override;
};

}  // namespace platform
