#pragma once

#include <string>

// Temporaries our writes make beside their final place are named
// "<prefix><process id>-XXXXXX": the prefix says what they stand in for, the number which
// process made them, and while that process works on one it holds an exclusive flock on it.
// A signal removes them (platform::SignalCleanup); what a SIGKILL or a power loss leaves
// behind, the next write of the same kind removes once its writer is gone.

// "<prefix><this process's id>-XXXXXX", ready for mkostemp or mkdtemp.
std::string TemporaryTemplate(const std::string& prefix);

// Takes the lock that marks the temporary open at `descriptor` as having a live writer; it
// lasts until the descriptor is closed.
bool HoldTemporary(int descriptor);

// Removes every entry of `folder` named "<prefix><digits>-<six letters or digits>" whose
// writer is gone: no process of that number exists and no one holds its lock. Regular files
// are unlinked, folders removed with what they hold; links and every other name are left
// alone, and so is anything of this process's own number.
void RemoveStaleTemporaries(const std::string& folder, const std::string& prefix);
