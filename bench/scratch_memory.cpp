// Counts the heap through a replacement of the global operator new and delete, not the process's
// peak RSS: that cannot be reset between benchmarks, and it counts pages the allocator keeps
// after a free. Each allocation is counted at malloc_usable_size of its block, the same on
// delete, so unsized deletes balance. The counts are relaxed atomics: one add per allocation and
// a compare only when the peak grows. On the quality bake of the demo at scale 2 (direct, and two
// bounces with ambient occlusion and 4 texel samples, on 1 and 15 threads) the medians of 7 runs
// with the counting and without stayed within the runs' own spread of a few percent.
// Only what goes through operator new counts; the bake allocates through it alone.

#include "scratch_memory.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<size_t> liveBytes{0};
std::atomic<size_t> peakBytes{0};
std::atomic<size_t> baseBytes{0};

void CountAllocation(void* block) {
    const size_t live = liveBytes.fetch_add(malloc_usable_size(block), std::memory_order_relaxed) +
                        malloc_usable_size(block);
    size_t peak = peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
}

void* Allocate(size_t size) {
    void* block = malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    CountAllocation(block);
    return block;
}

void* AllocateAligned(size_t size, std::align_val_t alignment) {
    const size_t align = static_cast<size_t>(alignment);
    void* block = aligned_alloc(align, (size + align - 1) / align * align);
    if (!block) throw std::bad_alloc();
    CountAllocation(block);
    return block;
}

void Release(void* block) {
    if (!block) return;
    liveBytes.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    free(block);
}

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, size_t) noexcept { Release(block); }
void operator delete[](void* block, size_t) noexcept { Release(block); }
void operator delete(void* block, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }

void ResetScratchPeak() {
    const size_t live = liveBytes.load(std::memory_order_relaxed);
    baseBytes.store(live, std::memory_order_relaxed);
    peakBytes.store(live, std::memory_order_relaxed);
}

size_t ScratchPeakBytes() {
    const size_t peak = peakBytes.load(std::memory_order_relaxed);
    const size_t base = baseBytes.load(std::memory_order_relaxed);
    return peak > base ? peak - base : 0;
}

void CountScratchBytes(benchmark::State& state, double texels, double faces) {
    const double bytes = static_cast<double>(ScratchPeakBytes());
    state.counters["scratch_bytes_per_texel"] = texels > 0 ? bytes / texels : 0;
    state.counters["scratch_bytes_per_face"] = faces > 0 ? bytes / faces : 0;
}
