#pragma once

#include "common_widget/mention_picker_state/checked_mention_picker_notifier.h"
#include "common_widget/mention_picker_state/mention_picker_key.h"
#include "core/types/result.h"
#include "features/ai_mention/domain/entities/mentionable_keyword.h"
#include "features/ai_mention/domain/entities/mentionable_keywords_check_result.h"

#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QList>

// The "#" picker of one composer. Keywords come from the cache once a cursor exists (the
// full load only before); while the picker is in use it asks, at most once per 30 s,
// whether the cache is stale, by a socket client event with an HTTP check 5 s later when
// no reply comes, and reloads the open picker from the updated cache.
class KeywordMentionInputNotifier : public CheckedMentionPickerNotifier<MentionableKeyword> {
public:
    static constexpr char logName[] = "KeywordMentionInputNotifier";

    explicit KeywordMentionInputNotifier(const MentionPickerKey& key);

    // Case-insensitive substring of the name.
    static bool matches(const MentionableKeyword& keyword, const QString& lowerQuery);

    // Sends a check unless one runs, its fallback is pending or one went out less than 30 s
    // ago; without a socket (or a user) it checks over HTTP at once.
    QCoro::Task<void> requestMentionableKeywordsCheck();
    // A check reply that came by socket.
    QCoro::Task<void> applyMentionableKeywordsCheckResult(MentionableKeywordsCheckResult result);

protected:
    State build(Ref& ref) override;
    void onPickerOpened() override;
    void onInitialLoaded() override;
    QCoro::Task<void> runCheck() override;
    void onFallbackDue() override;

private:
    QCoro::Task<Result<QList<MentionableKeyword>>> loadCandidates();
    QCoro::Task<void> fallbackHttpRefresh();
};

// Auto-disposed: the picker lives while a composer watches it.
extern const NotifierProviderFamily<KeywordMentionInputNotifier, MentionPickerKey>
    keywordMentionInputNotifierProvider;
