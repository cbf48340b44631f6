/*
 * Loads the mention keywords that the filter sheet offers as projects, and turns a failed result
 * into an exception, which is how an async notifier reports an error to its watchers.
 */
#include "features/meeting_minute/presentation/providers/meeting_minute_project_options_notifier.h"

#include "core/types/api_message_exception.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_filter_notifier.h"

QCoro::Task<QList<MentionableKeyword>> MeetingMinuteProjectOptionsNotifier::build(Ref& ref) {
    // Watched before the first wait, so a new repository loads the options again; the local
    // pointer keeps this one alive until its reply arrives.
    const std::shared_ptr<AiMentionRepository> keywords = ref.watch(aiMentionRepositoryProvider);
    QCoro::Task<Result<QList<MentionableKeyword>>> loading = keywords->getMentionableKeywords();
    const Result<QList<MentionableKeyword>> result = co_await std::move(loading);
    if (const Failure* failure = result.failure()) {
        throw ApiMessageException(failure->message);
    }
    const QList<MentionableKeyword> options = result.success()->data;
    co_return options;
}

const AsyncNotifierProvider<MeetingMinuteProjectOptionsNotifier>
    meetingMinuteProjectOptionsProvider({.name = "meetingMinuteProjectOptions",
                                         .autoDispose = true});
