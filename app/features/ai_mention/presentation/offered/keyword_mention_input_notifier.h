#pragma once

#include "common_widget/mention_picker_state/mention_picker_key.h"
#include "common_widget/mention_picker_state/mention_picker_notifier.h"
#include "core/types/result.h"
#include "features/ai_mention/domain/entities/mentionable_keyword.h"
#include "features/ai_mention/domain/entities/mentionable_keywords_check_result.h"

#include "framework/async/time_source.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QList>

#include <cstdint>
#include <optional>

// Set by the loader: true when the last load had no cursor and fetched the full list.
struct MentionColdLoadSignal {
    bool value = false;
};

// The "#" picker of one composer. Keywords come from the cache once a cursor exists (the
// full load only before); while the picker is in use it asks, at most once per 30 s,
// whether the cache is stale, by a socket client event with an HTTP check 5 s later when
// no reply comes, and reloads the open picker from the updated cache.
class KeywordMentionInputNotifier : public MentionPickerNotifier<MentionableKeyword> {
public:
    static constexpr char logName[] = "KeywordMentionInputNotifier";
    static constexpr std::int64_t checkIntervalMs = 30000;
    static constexpr std::int64_t fallbackMs = 5000;

    explicit KeywordMentionInputNotifier(const MentionPickerKey& key);
    ~KeywordMentionInputNotifier() override;

    // Case-insensitive substring of the name.
    static bool matches(const MentionableKeyword& keyword, const QString& lowerQuery);

    // Sends a check unless one runs, its fallback is pending or one went out less than 30 s
    // ago; without a socket (or a user) it checks over HTTP at once.
    QCoro::Task<void> requestMentionableKeywordsCheck();
    // A check reply that came by socket.
    QCoro::Task<void> applyMentionableKeywordsCheckResult(MentionableKeywordsCheckResult result);

    bool lastLoadWasCold() const { return coldLoad_.value; }
    bool fallbackArmed() const;

protected:
    State build(Ref& ref) override;
    void onPickerOpened() override;
    void onInitialLoaded() override;

private:
    QCoro::Task<Result<QList<MentionableKeyword>>> loadCandidates();
    QCoro::Task<void> runCheck();
    void armCheckFallback();
    void cancelCheckFallback();
    QCoro::Task<void> fallbackHttpRefresh();
    QCoro::Task<void> repaintIfLoaded();

    TimeSource* time_ = nullptr;
    MentionColdLoadSignal coldLoad_;
    TimeSource::TimerId fallbackTimer_ = 0;
    std::optional<std::int64_t> lastCheckAtMs_;
    bool checkInProgress_ = false;
};

// Auto-disposed: the picker lives while a composer watches it.
extern const NotifierProviderFamily<KeywordMentionInputNotifier, MentionPickerKey>
    keywordMentionInputNotifierProvider;
