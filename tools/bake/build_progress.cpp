/*
 * Counts each finished step and shows it as a line of text or a redrawn bar; barShown_ records
 * whether a bar still needs its newline.
 */
#include "build_progress.h"

namespace {
constexpr uint32_t kBarWidth = 30;
}

void BuildProgress::Step(const BuildStep& step) {
    ++(step.dynamic ? dynamicLights_ : lightmaps_);
    const char* what = step.dynamic ? "dynamic lights" : "lightmaps";
    if (!terminal_) {
        fprintf(stream_, "%s %u/%u (%s %u)\n", what, step.done, step.total,
                step.dynamic ? "light" : "lightmap", step.index);
        return;
    }
    // Rounds down: 7 of 20 gives 30 * 7 / 20 = 10 marks. A total of 0 shows a full bar instead of
    // dividing by zero.
    const uint32_t filled = step.total ? kBarWidth * step.done / step.total : kBarWidth;
    char bar[kBarWidth + 1];
    for (uint32_t i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = '\0';
    fprintf(stream_, "\r[%s] %u/%u %s   ", bar, step.done, step.total, what);
    barShown_ = step.done < step.total;
    if (!barShown_) fputc('\n', stream_);
    fflush(stream_);
}

void BuildProgress::Finish() {
    if (barShown_) fputc('\n', stream_);
    barShown_ = false;
}
