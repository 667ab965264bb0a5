#pragma once

#include "platform/matrix.h"

// The identity, used as the world transform when markers are drawn.
extern platform::Matrix4 identityMatrix;
