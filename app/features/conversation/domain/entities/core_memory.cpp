/*
 * Collects the ids of a memory's tags in tag order, duplicates included.
 */
#include "features/conversation/domain/entities/core_memory.h"

QStringList CoreMemory::tagIds() const {
    QStringList ids;
    ids.reserve(tags.size());
    for (const CoreMemoryTag& tag : tags) {
        ids.append(tag.id);
    }
    return ids;
}
