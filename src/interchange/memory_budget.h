#pragma once

#include <cstdint>

namespace interchange {

// While alive, lets the process map at most `bytes` more address space, so a reader that
// believes a hostile header's counts fails its allocation instead of taking the machine's
// memory. The limit is process-wide; the previous one comes back on destruction.
class AddressSpaceBudget {
public:
    explicit AddressSpaceBudget(uint64_t bytes);
    ~AddressSpaceBudget();
    AddressSpaceBudget(const AddressSpaceBudget&) = delete;
    AddressSpaceBudget& operator=(const AddressSpaceBudget&) = delete;

private:
    bool set_ = false;
    uint64_t previousSoft_ = 0;
};

}  // namespace interchange
