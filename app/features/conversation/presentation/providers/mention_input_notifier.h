#pragma once

#include "common_widget/mention_picker_state/checked_mention_picker_notifier.h"
#include "common_widget/mention_picker_state/mention_picker_key.h"
#include "features/conversation/domain/entities/mentionable_user.h"
#include "features/conversation/domain/entities/mentionable_users_check_result.h"

#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QHashFunctions>
#include <QString>

#include <memory>
#include <optional>

class GetMentionableUsersUseCase;

// The "@" picker of one conversation's composer. Candidates come from the local cache of
// mentionable users first (the server only when nothing is cached); in the background it
// asks whether that cache is still current, by a socket whisper with a 5 s HTTP fallback,
// at most once per 30 s, and reloads the open picker when the cache changed.
class MentionInputNotifier : public CheckedMentionPickerNotifier<MentionableUser> {
public:
    static constexpr char logName[] = "MentionInputNotifier";

    explicit MentionInputNotifier(const MentionPickerKey& key);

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

protected:
    State build(Ref& ref) override;
    void onPickerOpened() override;
    void onInitialLoaded() override;
    QCoro::Task<void> runCheck() override;
    void onFallbackDue() override;

private:
    QCoro::Task<Result<QList<MentionableUser>>> loadCandidates();
    QCoro::Task<void> fallbackHttpRefresh();

    QString slug_;
};

extern const Provider<std::shared_ptr<GetMentionableUsersUseCase>>
    getMentionableUsersUseCaseProvider;
// Auto-disposed: the picker lives while a composer watches it.
extern const NotifierProviderFamily<MentionInputNotifier, MentionPickerKey>
    mentionInputNotifierProvider;
