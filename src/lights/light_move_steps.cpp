/*
 * Defines the two move steps, both zero until they are assigned.
 */
#include "lights/light_move_steps.h"

float lightMoveStep, lightFineMoveStep;
