#pragma once

#include <stdexcept>
#include <string>

namespace faultwick {

// A stored event that cannot be rebuilt (a JSON column that is not a JSON object). Only that
// event is affected: the drain skips it instead of stopping at it.
class StoredEventCorruptError : public std::runtime_error {
public:
    explicit StoredEventCorruptError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace faultwick
