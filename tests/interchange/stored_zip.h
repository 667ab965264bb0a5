#pragma once

#include <string>
#include <utility>
#include <vector>

// A ZIP archive of `entries` (name, bytes), stored without compression: enough to build the
// packages of zip-based scene formats in a test.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries);
