#pragma once

#include "features/ai_mention/presentation/offered/keyword_mention_input_notifier.h"

#include "framework/state/provider.h"

#include <memory>

// The mention keyword loader under the name other features ask for it by; the same
// provider as mentionableKeywordSourceProvider, not a second loader.
extern const Provider<std::shared_ptr<MentionableKeywordSource>>& aiMentionRepositoryProvider;
