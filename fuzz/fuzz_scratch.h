#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The working folder every fuzz target runs in: a fresh folder on a memory file system, made
// the working directory once per process, holding the tiny demo level with every file it
// names in "data", its pictures made an eighth as wide and high (fewer pixels and lightmap
// texels per run, the same steps). The run's log goes to /dev/null, so every log line is still
// formatted.
void EnterFuzzScratch();

// Replaces the file at `path` (relative to the scratch folder) with the given bytes.
void WriteInput(const std::string& path, const uint8_t* data, size_t size);
