/*
 * Copies the logo near the lower left corner of the frame, and does nothing when no logo surface
 * exists.
 */
#include "render/logo.h"

#include "level/textures.h"
#include "platform/blit.h"

namespace {

constexpr uint32_t kLogoLeft = 5;
constexpr uint32_t kLogoRaise = kLogoHeight + 5;

}  // namespace

void DrawLogo(platform::Surface& backBuffer, uint32_t height) {
    if (logoSurface) platform::BltFast(backBuffer, kLogoLeft, height - kLogoRaise, *logoSurface);
}
