#pragma once

// Which sides of a face block a shadow ray. Faces are lit on their front only, and by default
// only a face seen from its front blocks; a level whose walls face inwards (an imported
// interior) asks for both, so the back of a wall between a light and a room shadows it too.
enum class FaceSides { Front, Both };

// Whether a face whose normal gives `dot` with a ray's direction can block the ray: below 0,
// its front turned toward the ray's start, or with both sides anything but 0 (the ray running
// along the face) and not a number.
template <FaceSides kSides>
constexpr bool SideCanBlock(double dot) {
    if constexpr (kSides == FaceSides::Both) {
        return dot < 0 || dot > 0;
    } else {
        return dot < 0;
    }
}
