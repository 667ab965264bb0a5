#pragma once

// Start-up and shutdown stages of the frame loop; they report the memory left and log.
int GameLoopInit();
void GameLoopCleanup();
