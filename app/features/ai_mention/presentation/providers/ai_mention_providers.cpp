#include "features/ai_mention/presentation/providers/ai_mention_providers.h"

const Provider<std::shared_ptr<MentionableKeywordSource>>& aiMentionRepositoryProvider =
    mentionableKeywordSourceProvider;
