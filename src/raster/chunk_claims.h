#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace platform {

// Chunks 0 to count - 1 shared among the drawing threads (bands). Each band starts on a run of
// neighbouring chunks of its own, from the run's first chunk on, so that a thread keeps drawing
// rows that lie together and read the same texels from its cache. A band whose run is done
// takes the others' chunks from the far ends of their runs, so a thread the system holds back
// leaves its share to the others. Every chunk goes to exactly one Next call.
class ChunkClaims {
public:
    ChunkClaims(int count, int bands);

    // The next chunk for `band` (0 to bands - 1), or -1 when every chunk is taken.
    int Next(int band);

private:
    // The chunks left in a band's run: [first, end), packed as first in the low half and end in
    // the high half, so one compare-and-swap takes a chunk from either end.
    struct alignas(64) Run {
        std::atomic<uint64_t> bounds;
    };

    enum class End { First, Last };
    // Takes the chunk at `end` of run `band`, or -1 when the run is empty.
    int Take(int band, End end);

    int bands_;
    std::unique_ptr<Run[]> runs_;
};

}  // namespace platform
