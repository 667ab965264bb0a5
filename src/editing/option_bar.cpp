#include "editing/option_bar.h"

#include <cmath>

namespace {

// One span as positions and values: it starts at `first` with `start`.
struct Stretch {
    int32_t first;
    int32_t positions;
    double start;
    double end;
};

// The spans in order; returns how many the bar uses.
size_t Stretches(const BakeQualityOption& option, Stretch (&stretches)[3]) {
    const auto& spans = option.bar.spans;
    const double firstStep = (spans[0].end - option.minimum) / spans[0].positions;
    int32_t first = static_cast<int32_t>(std::lround(option.minimum / firstStep));
    double start = option.minimum;
    size_t count = 0;
    for (const BakeOptionBarSpan& span : spans) {
        if (span.positions <= 0) break;
        stretches[count++] = {first, span.positions, start, span.end};
        first += span.positions;
        start = span.end;
    }
    return count;
}

}  // namespace

int32_t BarMinimum(const BakeQualityOption& option) {
    Stretch stretches[3];
    Stretches(option, stretches);
    return stretches[0].first;
}

int32_t BarMaximum(const BakeQualityOption& option) {
    Stretch stretches[3];
    const Stretch& last = stretches[Stretches(option, stretches) - 1];
    return last.first + last.positions;
}

int32_t BarPosition(const BakeQualityOption& option, float value) {
    Stretch stretches[3];
    const size_t count = Stretches(option, stretches);
    if (!(value > stretches[0].start)) return stretches[0].first;
    size_t i = 0;
    while (i + 1 < count && value > stretches[i].end) ++i;
    const Stretch& s = stretches[i];
    if (value >= s.end) return s.first + s.positions;
    const double steps = (value - s.start) * s.positions / (s.end - s.start);
    return s.first + static_cast<int32_t>(std::lround(steps));
}

float BarValue(const BakeQualityOption& option, int32_t position) {
    Stretch stretches[3];
    const size_t count = Stretches(option, stretches);
    size_t i = 0;
    while (i + 1 < count && position > stretches[i].first + stretches[i].positions) ++i;
    const Stretch& s = stretches[i];
    // Whole steps times the span's length are exact in a double, so the one division rounds
    // the value once.
    const double value = s.start + (s.end - s.start) * (position - s.first) / s.positions;
    return static_cast<float>(value);
}
