#include "fuzz_scratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/level_paths.h"
#include "base/log.h"
#include "level/bmp.h"
#include "level/image_writer.h"
#include "mkdemo/demo_generator.h"

namespace {

namespace fs = std::filesystem;

// The tiny demo's pictures are this many times narrower and lower in the scratch folder.
constexpr uint32_t kPictureShrink = 8;

// Every BMP below `folder` at 1 / kPictureShrink of its size, each pixel the top-left one of its
// block; a mip level that would fall below 1 x 1 goes, so every chain still halves down to
// 1 x 1. Loading then takes the same steps on a fraction of the pixels and lightmap texels.
void ShrinkPictures(const fs::path& folder) {
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".bmp") pictures.push_back(entry.path());
    }
    for (const fs::path& path : pictures) {
        ImagePixels image;
        if (!ReadBmp(path.c_str(), image)) abort();
        if (image.width < kPictureShrink || image.height < kPictureShrink) {
            fs::remove(path);
            continue;
        }
        ImagePixels small = MakeImage(image.width / kPictureShrink, image.height / kPictureShrink);
        for (uint32_t y = 0; y < small.height; ++y) {
            for (uint32_t x = 0; x < small.width; ++x) {
                memcpy(PixelAt(small, x, y),
                       PixelAt(image, x * kPictureShrink, y * kPictureShrink), 3);
            }
        }
        if (!WriteBmp24(path.c_str(), small)) abort();
    }
}

}  // namespace

void EnterFuzzScratch() {
    static bool entered = false;
    if (entered) return;
    entered = true;
    char folder[] = "/dev/shm/lumaren-fuzz-XXXXXX";
    if (!mkdtemp(folder)) abort();
    mkdemo::DemoPlan plan;
    std::string error;
    if (!mkdemo::WriteDemo(folder, 0, plan, error) || chdir(folder) != 0) {
        fprintf(stderr, "fuzz scratch: %s\n", error.c_str());
        abort();
    }
    ShrinkPictures("data");
    // The folder goes when the process ends normally; a crashing run leaves it for a look.
    static const std::string keep = folder;
    atexit([] { std::filesystem::remove_all(keep); });
    SetLevelPaths();
    LogInit("/dev/null");
}

void WriteInput(const std::string& path, const uint8_t* data, size_t size) {
    FILE* file = fopen(path.c_str(), "wb");
    // fwrite returns 0 for an item of size zero, so an empty input skips it and leaves an empty
    // file.
    if (!file || (size && fwrite(data, size, 1, file) != 1) || fclose(file) != 0) abort();
}
