/*
 * Supplies the shared mention picker with its three parts for "#": a loader that asks the AI
 * mention repository, a name matcher and the trigger character.
 */
#include "features/task/presentation/providers/quick_create_keyword_mention_notifier.h"

#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "framework/state/ref.h"

QuickCreateKeywordMentionNotifier::QuickCreateKeywordMentionNotifier(TaskScope)
    : MentionPickerNotifier<MentionableKeyword>(
          [this] { return loadCandidates(); }, QString::fromUtf8(logName),
          &QuickCreateKeywordMentionNotifier::matches, QStringLiteral("#")) {
}

// Ignoring case in the search avoids a lower-cased copy of each name. An empty query matches every
// keyword.
bool QuickCreateKeywordMentionNotifier::matches(const MentionableKeyword& keyword,
                                                const QString& lowerQuery) {
    return keyword.name.contains(lowerQuery, Qt::CaseInsensitive);
}

// The local shared pointer keeps the repository alive until the awaited answer is in.
QCoro::Task<Result<QList<MentionableKeyword>>> QuickCreateKeywordMentionNotifier::loadCandidates() {
    const std::shared_ptr<AiMentionRepository> source = ref().read(aiMentionRepositoryProvider);
    QCoro::Task<Result<QList<MentionableKeyword>>> loading = source->getMentionableKeywords();
    co_return co_await loading;
}
