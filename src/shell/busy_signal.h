#pragma once

// While the level loads or lightmaps build: the looping sound and the wait cursor, then
// silence and the arrow again.
void StartBusySignal();
void StopBusySignal();
