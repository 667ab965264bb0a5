#include "interchange/memory_budget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace interchange {

namespace {

// The address space mapped now, from /proc/self/statm (pages); 0 when unknown.
uint64_t MappedBytes() {
    FILE* file = fopen("/proc/self/statm", "r");
    if (!file) return 0;
    unsigned long long pages = 0;
    const bool read = fscanf(file, "%llu", &pages) == 1;
    fclose(file);
    return read ? pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace

AddressSpaceBudget::AddressSpaceBudget(uint64_t bytes) {
    rlimit limit{};
    const uint64_t mapped = MappedBytes();
    if (mapped == 0 || getrlimit(RLIMIT_AS, &limit) != 0) return;
    const uint64_t wanted = mapped + bytes;
    // Only ever tightens, and never past the hard limit.
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= wanted) return;
    previousSoft_ = limit.rlim_cur;
    limit.rlim_cur = wanted;
    set_ = setrlimit(RLIMIT_AS, &limit) == 0;
}

AddressSpaceBudget::~AddressSpaceBudget() {
    if (!set_) return;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0) return;
    limit.rlim_cur = previousSoft_;
    setrlimit(RLIMIT_AS, &limit);
}

}  // namespace interchange
