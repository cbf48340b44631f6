#include "features/knowledge/domain/entities/create_knowledge_request.h"

#include <QJsonArray>

QJsonObject CreateKnowledgeRequest::toJson() const {
    return QJsonObject{{QStringLiteral("channel"), knowledgeChannelApiText(channel)},
                       {QStringLiteral("status"), knowledgeStatusApiText(status)},
                       {QStringLiteral("title"), title},
                       {QStringLiteral("content"), content},
                       {QStringLiteral("upload_ids"), QJsonArray::fromStringList(uploadIds)},
                       {QStringLiteral("tag_ids"), QJsonArray::fromStringList(tagIds)}};
}
