#pragma once

#include "features/knowledge/domain/entities/knowledge_enums.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The body of a create or an update. `uploadIds` is the whole set the entry keeps: an
// attachment left out is removed.
struct CreateKnowledgeRequest {
    KnowledgeChannel channel = KnowledgeChannel::privateChannel;
    KnowledgeStatus status = KnowledgeStatus::draft;
    QString title;
    QString content;
    QStringList uploadIds;
    QStringList tagIds;

    // Exactly "channel", "status", "title", "content", "upload_ids", "tag_ids".
    QJsonObject toJson() const;

    bool operator==(const CreateKnowledgeRequest&) const = default;
};
