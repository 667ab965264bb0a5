#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "interchange/source_scene.h"

namespace interchange {

// How a read ended, as the reading process tells the importer.
enum class ReadOutcome : uint8_t {
    Scene = 1,    // the scene follows
    Refused = 2,  // the reader refused the file; the reason follows
    Stopped = 3,  // the reader itself failed (out of memory); the reason follows
};

// Takes the bytes in pieces; false stops the writing.
using ByteSink = std::function<bool(const uint8_t* bytes, size_t size)>;

// Writes the outcome of a read as bytes: the scene for ReadOutcome::Scene, otherwise `reason`.
// Returns false when the sink refused a piece.
bool WriteReadOutcome(ReadOutcome outcome, const SourceScene& scene, const std::string& reason,
                      const ByteSink& sink);

// Reads what WriteReadOutcome wrote, trusting nothing: every count must fit the bytes left,
// every index its mesh, every material index the materials, and the stream must end where its
// end mark says. Returns false with `reason` saying what is damaged.
bool ParseReadOutcome(std::span<const uint8_t> bytes, ReadOutcome& outcome, SourceScene& scene,
                      std::string& reason);

}  // namespace interchange
