// The level's bake settings text as the editor reads it. Whatever text is taken must write
// back to text that reads as the same options.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "world/bake_quality_text.h"

namespace {

bool SameOptions(const BakeQuality& a, const BakeQuality& b) {
    for (const BakeQualityOption& option : BakeQualityOptions()) {
        if (!SameOptionValue(a, b, option)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    BakeQuality read;
    std::string problem;
    if (!ParseBakeQuality(text, read, problem)) {
        if (problem.empty()) abort();  // a refusal always says which line and why
        return 0;
    }
    BakeQuality again;
    if (!ParseBakeQuality(BakeQualityText(read), again, problem) || !SameOptions(read, again))
        abort();
    return 0;
}
