#pragma once

#include "core/socket/check/socket_check_result.h"
#include "features/notes/domain/entities/note_sync.h"

#include <QJsonObject>

// Reads the note check reply (over HTTP or the socket). A wrong type throws JsonShapeError.
class NoteCheckResponseModel {
public:
    static NoteCheckResult fromJson(const QJsonObject& json);
    // A reply the note socket family has read already.
    static NoteCheckResult fromSocketCheck(const SocketCheckResult& result);
};

// Reads the note sync reply: changed notes, deleted ids and the next cursor.
class NoteSyncResponseModel {
public:
    static NoteSyncResult fromJson(const QJsonObject& json);
};
