#pragma once

#include "features/ai_mention/domain/repositories/ai_mention_repository.h"

#include "framework/state/provider.h"

#include <memory>

class AiMentionRemoteDatasource;
class MentionableKeywordsLocalDataSource;

// The keyword cache over the application database; the repository and the session's
// cache cleaner share this one instance.
extern const Provider<std::shared_ptr<MentionableKeywordsLocalDataSource>>
    mentionableKeywordsLocalDataSourceProvider;
// Needs DEFAULT_URL: an empty setting fails the creation.
extern const Provider<std::shared_ptr<AiMentionRemoteDatasource>> aiMentionRemoteDatasourceProvider;
// The one way to the company's keywords (pickers, meeting-minute projects, tickets, tasks)
// and to the keyword administration.
extern const Provider<std::shared_ptr<AiMentionRepository>> aiMentionRepositoryProvider;
