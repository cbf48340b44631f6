#pragma once

#include "features/conversation/domain/entities/comment_response.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>

struct CommentReactModel : CommentReact {
    static CommentReactModel fromJson(const QJsonObject& json);
    CommentReact toEntity() const { return *this; }
};

struct CommentResponseModel : CommentResponse {
    // Reads the reply's "data" object when there is one. Missing or unparsable times
    // become `now`.
    static CommentResponseModel fromReply(const QJsonValue& reply, const QDateTime& now);
    // Reads `json` as the comment itself; a non-object gives an empty comment at `now`.
    static CommentResponseModel fromRow(const QJsonValue& json, const QDateTime& now);
    CommentResponse toEntity() const { return *this; }
};
