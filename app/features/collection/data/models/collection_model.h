#pragma once

#include "features/collection/domain/entities/collection_sync.h"
#include "features/collection/domain/entities/collection_with_chats.h"

#include <QJsonObject>

// The collection object of every reply and socket payload. A value of the wrong JSON type
// throws JsonShapeError, which fails the whole reply.
struct CollectionModel {
    static Collection fromJson(const QJsonObject& json);
};

// A check reply, read from an inner "data" object when there is one.
struct CollectionCheckResponseModel : CollectionCheckResult {
    static CollectionCheckResponseModel fromJson(const QJsonObject& json);
};

// A sync page, read from an inner "data" object when there is one; entries of its list that
// are not objects are skipped.
struct CollectionSyncResponseModel : CollectionSyncResult {
    static CollectionSyncResponseModel fromJson(const QJsonObject& json);
};

// The detail object: the collection with its "conversations".
struct CollectionDetailMapper {
    static CollectionWithChats fromData(const QJsonObject& data);
};
