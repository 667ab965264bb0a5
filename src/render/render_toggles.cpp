/*
 * The editor starts with solid, lit, textured drawing and axis lines shown.
 */
#include "render/render_toggles.h"

uint32_t unlit = 0;
uint32_t lightmapsOnly = 0;
uint32_t showAxes = 1;
uint32_t wireframe = 0;
