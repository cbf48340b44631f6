#pragma once

#include "features/storage/domain/entities/storage_enums.h"

#include <QList>
#include <QString>

// The types of one module to clear for one member. `dataTypes` keeps the order in which
// they were added and holds each type once; the request sends them in that order.
struct StorageClearRequest {
    StorageModule module = StorageModule::chat;
    QList<StorageFileType> dataTypes;
    QString memberId;

    // Adds a type unless it is there already.
    void addType(StorageFileType type) {
        if (!dataTypes.contains(type)) {
            dataTypes.append(type);
        }
    }
    bool operator==(const StorageClearRequest&) const = default;
};
