#pragma once

#include "features/attachment/domain/entities/attachment_model.h"
#include "features/knowledge/domain/entities/knowledge.h"

#include <QJsonObject>

// A knowledge entry as the server writes it, read leniently: a missing key gives the empty
// value, rows of a list that are not objects are skipped. An attachment's fields of the
// wrong kind still fail the reply (AttachmentModel is strict).
struct KnowledgeModel {
    QString id;
    std::optional<QString> title;
    QString content;
    KnowledgeChannel channel = KnowledgeChannel::privateChannel;
    KnowledgeStatus status = KnowledgeStatus::draft;
    QList<UploadedFile> attachments;
    QList<KnowledgeTag> tags;
    QString authorId;
    QString authorName;
    QString authorProfile;
    bool isMine = false;
    QDateTime createdAt;
    QDateTime updatedAt;

    static KnowledgeModel fromJson(const QJsonObject& json);
    // A reply attachment as a completed upload: its file address stands in both the path
    // and the upload address, so views must not read that path from disk.
    static UploadedFile uploadedFileFrom(const AttachmentModel& attachment, const QDateTime& now);
    Knowledge toEntity() const;
};
