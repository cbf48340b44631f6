#pragma once

#include "core/types/result.h"
#include "features/ai_mention/domain/entities/ai_mention.h"
#include "features/ai_mention/domain/entities/mentionable_keyword.h"
#include "features/ai_mention/domain/entities/mentionable_keywords_check_result.h"
#include "features/ai_mention/domain/entities/mentionable_keywords_cursor.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The only way in to the company's mention keywords: the cached list kept current by
// check-then-sync, and the administration calls on the server list.
class AiMentionRepository {
public:
    virtual ~AiMentionRepository() = default;

    // The complete keyword list, checked and synced; concurrent callers share one load.
    virtual QCoro::Task<Result<QList<MentionableKeyword>>> getMentionableKeywords() = 0;
    // Acts on a check reply that came by socket; shares the load of getMentionableKeywords.
    virtual QCoro::Task<Result<QList<MentionableKeyword>>>
    applyMentionableKeywordsCheckResult(MentionableKeywordsCheckResult result) = 0;
    // Sends the check as a client event on the user's private channel.
    virtual QCoro::Task<Result<bool>>
    sendMentionableKeywordsCheck(QString since, std::optional<QString> userId) = 0;
    virtual QCoro::Task<std::optional<MentionableKeywordsCursor>>
    getCachedMentionableKeywordsCursor() = 0;
    // The cache as it is, without a request.
    virtual QCoro::Task<QList<MentionableKeyword>> getCachedMentionableKeywords() = 0;

    // Administration: the server's active keywords, 15 a page.
    virtual QCoro::Task<Result<KeywordPage>> getKeywords(int page,
                                                         std::optional<QString> search) = 0;
    virtual QCoro::Task<Result<AiMention>> createKeyword(QString name,
                                                         QStringList relativeWords) = 0;
    virtual QCoro::Task<Result<AiMention>> updateKeyword(QString id, QString name,
                                                         QStringList relativeWords) = 0;
};
