#pragma once

// World units the selected light moves per frame while a keypad key is held; the fine step
// while Left Shift is held too. LightsInit sets both.
extern float lightMoveStep, lightFineMoveStep;
