#include "lightmap/bake_mode.h"

bool useReferenceBake = false;
