#pragma once

#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/knowledge/domain/entities/knowledge_enums.h"
#include "features/knowledge/domain/entities/knowledge_tag.h"

#include "core/types/page_meta.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One knowledge entry. Its attachments are completed uploads whose ids are the server's.
struct Knowledge {
    QString id;
    // Never an empty text.
    std::optional<QString> title;
    // Delta JSON text as a rule; anything else is plain text.
    QString content;
    KnowledgeChannel channel = KnowledgeChannel::privateChannel;
    KnowledgeStatus status = KnowledgeStatus::draft;
    QList<UploadedFile> attachments;
    QList<KnowledgeTag> tags;
    QString authorName;
    bool isMine = false;
    QDateTime createdAt;
    QDateTime updatedAt;

    QList<UploadedFile> imageAttachments() const;
    // Every attachment that is not an image.
    QList<UploadedFile> fileAttachments() const;

    bool operator==(const Knowledge&) const = default;
};

// One page of published or filtered entries, with the member's draft count.
struct KnowledgePage {
    QList<Knowledge> items;
    PageMeta meta;
    int draftCount = 0;

    bool hasMore() const { return meta.hasNextPage(); }

    bool operator==(const KnowledgePage&) const = default;
};
