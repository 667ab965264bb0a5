/*
 * Applies one scroll message to a bar position as a pure calculation: the code picks a step or the
 * thumb, and the result is then held within the ends.
 */
#include "editing/scroll_position.h"

#include "platform/dialog_template.h"

int32_t ScrolledPosition(int32_t current, uint32_t code, uint32_t thumb, int32_t minimum,
                         int32_t maximum, int32_t lineStep, int32_t pageStep) {
    // Wide arithmetic: a position far outside the bar must not overflow on its way back in.
    int64_t position = current;
    switch (code) {
        case platform::SB_LINELEFT:
            position -= lineStep;
            break;
        case platform::SB_LINERIGHT:
            position += lineStep;
            break;
        case platform::SB_PAGELEFT:
            position -= pageStep;
            break;
        case platform::SB_PAGERIGHT:
            position += pageStep;
            break;
        case platform::SB_THUMBPOSITION:
            // The unsigned thumb widens without a sign change, so a huge value ends at maximum.
            position = thumb;
            break;
        default:
            break;
    }
    if (position > maximum) position = maximum;
    // Runs for unmoved positions too. With ends 1 and 256, position 250 plus a page of 10 gives
    // 260, then 256.
    if (position < minimum) position = minimum;
    return static_cast<int32_t>(position);
}
