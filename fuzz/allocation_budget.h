#pragma once

#include <cstdint>

// The fuzz build's stand-in for interchange::AddressSpaceBudget. Under AddressSanitizer a limit
// on the address space means nothing (its shadow memory alone maps terabytes), and its own
// operator new ends the process on an allocation it cannot make where the plain build's throws
// std::bad_alloc for the reader to report. The operator new of allocation_budget.cpp instead
// throws std::bad_alloc while a budget is alive and a request would hold more than `bytes`
// beyond what was allocated when the budget began; a hostile header is then refused as in the
// plain build, not reported as running out of memory. Budgets do not nest.
class AllocationBudget {
public:
    explicit AllocationBudget(uint64_t bytes);
    ~AllocationBudget();
    AllocationBudget(const AllocationBudget&) = delete;
    AllocationBudget& operator=(const AllocationBudget&) = delete;
};
