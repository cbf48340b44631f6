#pragma once

#include "common_widget/mention_picker_state/mention_picker_key.h"
#include "common_widget/mention_picker_state/mention_picker_notifier.h"
#include "features/conversation/domain/entities/mentionable_user.h"
#include "features/conversation/domain/entities/mentionable_users_check_result.h"

#include "framework/async/time_source.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QHashFunctions>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class GetMentionableUsersUseCase;

// The "@" picker of one conversation's composer. Candidates come from the local cache of
// mentionable users first (the server only when nothing is cached); in the background it
// asks whether that cache is still current, by a socket whisper with a 5 s HTTP fallback,
// at most once per 30 s, and reloads the open picker when the cache changed.
class MentionInputNotifier : public MentionPickerNotifier<MentionableUser> {
public:
    static constexpr char logName[] = "MentionInputNotifier";
    static constexpr std::int64_t checkIntervalMs = 30000;
    static constexpr std::int64_t fallbackMs = 5000;

    explicit MentionInputNotifier(const MentionPickerKey& key);
    ~MentionInputNotifier() override;

    // Case-insensitive substring of the name, else of the e-mail address.
    static bool matches(const MentionableUser& user, const QString& lowerQuery);

    const QString& slug() const { return slug_; }

    // Starts a background freshness check of the cached candidates, unless one runs,
    // awaits its reply or started less than 30 s ago.
    QCoro::Task<void> requestMentionableUsersCheck();
    // A check reply for this conversation from the socket.
    QCoro::Task<void> applyMentionableUsersCheckResult(MentionableUsersCheckResult result);

    struct Insertion {
        QString text;
        // A collapsed selection: the caret right after the inserted space.
        int caret = 0;
        bool operator==(const Insertion&) const = default;
    };
    // Replaces the typed trigger and query by "@", the name and one space, and closes the
    // picker; none without an open trigger.
    std::optional<Insertion> buildInsertion(const QString& text, const MentionableUser& user);

    // True when the last load had no cache to read and went to the server.
    bool lastLoadWasCold() const { return coldLoad_; }
    bool fallbackArmed() const;

protected:
    State build(Ref& ref) override;
    void onPickerOpened() override;
    void onInitialLoaded() override;

private:
    QCoro::Task<Result<QList<MentionableUser>>> loadCandidates();
    QCoro::Task<void> runCheck();
    void armCheckFallback();
    void cancelCheckFallback();
    QCoro::Task<void> fallbackHttpRefresh();
    QCoro::Task<void> repaintIfLoaded();
    void startInBackground(QCoro::Task<void> task);

    QString slug_;
    TimeSource* time_ = nullptr;
    bool coldLoad_ = false;
    TimeSource::TimerId fallbackTimer_ = 0;
    std::optional<std::int64_t> lastCheckAtMs_;
    bool checkInFlight_ = false;
};

extern const Provider<std::shared_ptr<GetMentionableUsersUseCase>>
    getMentionableUsersUseCaseProvider;
// Auto-disposed: the picker lives while a composer watches it.
extern const NotifierProviderFamily<MentionInputNotifier, MentionPickerKey>
    mentionInputNotifierProvider;
