#pragma once

#include "mkdemo/canvas.h"

namespace mkdemo {

// The raw images the editor shows around its level: the 800 x 600 start screen, the 97 x 42
// loading image and the 80 x 102 logo drawn in every frame.
constexpr int kStartScreenWidth = 800, kStartScreenHeight = 600;
constexpr int kLoadingWidth = 97, kLoadingHeight = 42;
constexpr int kLogoWidth = 80, kLogoHeight = 102;

Canvas DrawStartScreen();
Canvas DrawLoadingImage();
Canvas DrawLogo();

}  // namespace mkdemo
