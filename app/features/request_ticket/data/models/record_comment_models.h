#pragma once

#include "features/request_ticket/domain/entities/record_comment.h"
#include "features/request_ticket/domain/entities/record_comment_history_entry.h"

#include <QJsonObject>

// The comment of a thread reply. Missing keys take their defaults; a text key holding a
// non-string, a flag holding a non-boolean or a non-numeric "edit_count" throws
// JsonShapeError, here or in any reply below it.
class RecordCommentModel {
public:
    explicit RecordCommentModel(QJsonObject json) : json_(std::move(json)) {}

    RecordComment toEntity() const;

private:
    QJsonObject json_;
};

// One entry of a thread's history, read by the same rules.
class RecordCommentHistoryEntryModel {
public:
    explicit RecordCommentHistoryEntryModel(QJsonObject json) : json_(std::move(json)) {}

    RecordCommentHistoryEntry toEntity() const;

private:
    QJsonObject json_;
};
