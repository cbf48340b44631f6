#include "features/knowledge/domain/entities/knowledge_enums.h"

QString knowledgeChannelApiText(KnowledgeChannel channel) {
    return channel == KnowledgeChannel::publicChannel ? QStringLiteral("public")
                                                      : QStringLiteral("private");
}

QString knowledgeStatusApiText(KnowledgeStatus status) {
    return status == KnowledgeStatus::published ? QStringLiteral("published")
                                                : QStringLiteral("draft");
}

KnowledgeChannel knowledgeChannelFromApi(const std::optional<QString>& text) {
    return text == QStringLiteral("public") ? KnowledgeChannel::publicChannel
                                            : KnowledgeChannel::privateChannel;
}

KnowledgeStatus knowledgeStatusFromApi(const std::optional<QString>& text) {
    return text == QStringLiteral("published") ? KnowledgeStatus::published
                                               : KnowledgeStatus::draft;
}
