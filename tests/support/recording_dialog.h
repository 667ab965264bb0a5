/*
 * Records the calls a dialog procedure makes so that a test can inspect them afterwards in public
 * containers. Ending the dialog, enabling or disabling scroll bars and disabling buttons append to
 * vectors, which keep order and repeats; ranges, positions, checks and texts go into maps keyed by
 * control id, where a later call replaces the earlier value.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/dialog_template.h"

// A dialog without a screen: keeps what its procedure did to its controls, and every result
// it was ended with.
class RecordingDialog : public platform::Dialog {
public:
    void End(int64_t result) override { results.push_back(result); }
    void EnableScrollBar(uint32_t id) override { enabledScrollBars.push_back(id); }
    void DisableScrollBar(uint32_t id) override { disabledScrollBars.push_back(id); }
    void SetScrollRange(uint32_t id, int32_t minimum, int32_t maximum) override {
        scrollRanges[id] = {minimum, maximum};
    }
    void SetScrollPos(uint32_t id, int32_t position) override { scrollPositions[id] = position; }
    void SetCheck(uint32_t id, uint32_t state) override { checks[id] = state; }
    void DisableButton(uint32_t id) override { disabledButtons.push_back(id); }
    // Copies the characters, so the caller may reuse its buffer; text must not be null.
    void SetText(uint32_t id, const char* text) override { texts[id] = text; }

    bool ended() const { return !results.empty(); }

    std::vector<int64_t> results;
    std::vector<uint32_t> enabledScrollBars;
    std::vector<uint32_t> disabledScrollBars;
    std::vector<uint32_t> disabledButtons;
    std::map<uint32_t, std::pair<int32_t, int32_t>> scrollRanges;
    std::map<uint32_t, int32_t> scrollPositions;
    std::map<uint32_t, uint32_t> checks;
    std::map<uint32_t, std::string> texts;
};
