#include "base/identity_matrix.h"

// Holds the identity from the start, so drawing never depends on start-up having set it.
platform::Matrix4 identityMatrix = platform::IdentityMatrix4();
