/*
 * Maps key presses to editor actions in two stages. What can be done at once, such as flipping a
 * switch, changing a speed or creating a light, happens inside OnKeyDown. The key is then stored
 * as pending, and the next RunFrame carries out work tied to the frame, such as builds and
 * screenshots. Menu commands that stand for a key arrive here too.
 */
#include "shell/key_commands.h"

#include "base/pending_key.h"
#include "graphics/device_context.h"
#include "platform/virtual_keys.h"
#include "render/camera.h"
#include "render/projection.h"
#include "render/render_toggles.h"
#include "shell/help_dialog.h"
#include "shell/whole_level_view.h"
#include "world/level_lightmaps.h"
#include "world/light_lifetime.h"

namespace {

// Any value other than zero becomes 0, so a switch stays within 0 and 1.
void Flip(uint32_t& toggle) {
    toggle = toggle ? 0 : 1;
}

void CreateLightOrEnd(uint32_t isDynamic) {
    // A light whose targets cannot be built means the run cannot go on safely.
    if (!CreateLightAtCamera(camera.position, isDynamic)) deviceContext.window->Destroy();
}

// A spot light shines where the camera looks.
void CreateSpotLightOrEnd() {
    // The view direction in world space is the third column of the camera's rotation, not its
    // third row; an identity rotation gives (0, 0, 1).
    const float forward[3] = {camera.rotation.m[0][2], camera.rotation.m[1][2],
                              camera.rotation.m[2][2]};
    if (!CreateSpotLightAtCamera(camera.position, forward)) deviceContext.window->Destroy();
}

// A sun shines along the camera's view, wherever it stands.
void CreateSunOrEnd() {
    const float forward[3] = {camera.rotation.m[0][2], camera.rotation.m[1][2],
                              camera.rotation.m[2][2]};
    // As with the other lights, a failure destroys the window, which leads through WM_DESTROY to
    // Shutdown and ends the message loop.
    if (!CreateSunAtCamera(camera.position, forward)) deviceContext.window->Destroy();
}

}  // namespace

void OnKeyDown(uint32_t key) {
    DeviceContext& dc = deviceContext;
    // Virtual-key codes of letters and digits equal their upper-case ASCII codes, so character
    // literals serve as cases.
    switch (key) {
        case platform::VK_ESCAPE:
            dc.window->Destroy();
            break;
        case platform::VK_PRIOR:
            RaiseMoveSpeed();
            break;
        case platform::VK_NEXT:
            LowerMoveSpeed();
            break;
        case platform::VK_END:
            // The far plane goes by reference and changes in the context; the near plane goes by
            // value and stays as it is. The same holds for Home.
            PullFarPlaneIn(*dc.device, dc.farPlane, dc.nearPlane);
            break;
        case platform::VK_HOME:
            PushFarPlaneOut(*dc.device, dc.farPlane, dc.nearPlane);
            break;
        case platform::VK_INSERT:
            RaiseTurnStep();
            break;
        case platform::VK_DELETE:
            LowerTurnStep();
            break;
        case '1':
            CreateLightOrEnd(0);
            break;
        case '2':
            CreateLightOrEnd(1);
            break;
        case '3':
            CreateSpotLightOrEnd();
            break;
        case '4':
            CreateSunOrEnd();
            break;
        case 'B':
            Flip(dlmBlur);
            break;
        case 'F':
            Flip(dlmFill);
            break;
        case 'L':
            Flip(lightmapsOnly);
            break;
        case 'R':
            Flip(showAxes);
            break;
        case 'S':
            Flip(shadowsOff);
            break;
        case 'U':
            Flip(unlit);
            break;
        case 'V':
            ViewWholeLevel();
            break;
        case 'W':
            // The flip must come first, because the fill mode is chosen from the new value.
            Flip(wireframe);
            dc.device->SetRenderState(platform::RenderState::FillMode,
                                      wireframe ? platform::FillWireframe : platform::FillSolid);
            break;
        case platform::VK_F1:
            ShowHelpDialog();
            break;
        // Keys without a case, such as Q, J, K and D, act only through the pending key.
        default:
            break;
    }
    // There is one slot, so the last key before a frame wins: Q followed by J builds only the
    // dynamic lights. The immediate effects above still happen for both keys.
    pendingKey = key;
}
