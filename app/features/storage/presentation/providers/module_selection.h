#pragma once

#include "features/storage/domain/entities/storage_enums.h"

#include <QHashFunctions>

#include <optional>
#include <set>

// The module page's active card and the file types ticked on it for clearing.
struct ModuleSelection {
    std::optional<StorageModule> module;
    std::set<StorageFileType> ticked;

    bool operator==(const ModuleSelection&) const = default;
};

inline size_t qHash(const ModuleSelection& selection, size_t seed = 0) {
    // The set is ordered, so the combination does not depend on the order of ticking.
    size_t ticks = 0;
    for (const StorageFileType type : selection.ticked) {
        ticks |= size_t{1} << static_cast<int>(type);
    }
    const int module = selection.module ? static_cast<int>(*selection.module) : -1;
    return qHashMulti(seed, module, ticks);
}
