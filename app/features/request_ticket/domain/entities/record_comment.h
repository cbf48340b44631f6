#pragma once

#include "features/request_ticket/domain/entities/request_ticket_attachment.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One comment of a thread as the server returns it, with its replies to any depth.
struct RecordComment {
    QString id;
    // The body as the composer wrote it.
    QString content;
    QString authorName;
    std::optional<QString> authorProfile;
    // Written by the signed-in user.
    bool isMine = false;
    bool isDeleted = false;
    QList<RequestTicketAttachment> attachments;
    QList<RecordComment> replies;
    // Local time; the reading time when the server sent none.
    QDateTime createdAt;
    int editCount = 0;

    bool operator==(const RecordComment&) const = default;
};
