/*
 * Keeps one shared BuzzState: messages being sent, messages to highlight and conversations that
 * are buzzing. send() moves a message from sending to highlighted or to an error; onBuzzReceived()
 * marks a conversation unless it is open, and the listener set up in build() clears the mark once
 * it is opened. isConversationBuzzingProvider narrows that state to one flag per slug.
 * BuzzCandidatesNotifier separately lists who can be picked as a recipient.
 */
#include "features/conversation/presentation/providers/buzz_providers.h"

#include "core/logging/dev_log.h"
#include "core/types/api_message_exception.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/domain/entities/buzz_result.h"
#include "features/conversation/domain/entities/mentionable_user.h"
#include "features/conversation/domain/repositories/message_repository.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "framework/state/provider_container.h"

BuzzState BuzzNotifier::build(Ref& ref) {
    // A rebuild is a new notifier: sends still on their way change nothing of it.
    guard_.renew();
    container_ = &ref.container();
    ref.listen(activeConversationProvider, [this](const std::optional<QString>& slug) {
        if (slug) {
            stopBuzzing(*slug);
        }
    });
    return BuzzState{};
}

// Returns true once the server has accepted the buzz. A message already on its way or an empty
// recipient list gives false with no error set; different messages may be on their way together.
QCoro::Task<bool> BuzzNotifier::send(QString messageId, QStringList userIds) {
    if (state().sendingMessageIds.contains(messageId) || userIds.isEmpty()) {
        co_return false;
    }
    BuzzState sending = state();
    sending.sendingMessageIds.insert(messageId);
    sending.error.reset();
    setState(std::move(sending));

    const LifetimeToken alive = guard_.token();
    const std::shared_ptr<MessageRepository> repository =
        container_->read(messageRepositoryProvider);
    QCoro::Task<Result<BuzzResult>> buzzing = repository->buzzMessage(messageId, userIds);
    const Result<BuzzResult> reply = co_await buzzing;
    if (!alive) {
        co_return false;
    }
    // Read anew after the wait, because other calls may have changed it. With A and B both
    // sending, A's reply must leave B in the set.
    BuzzState next = state();
    next.sendingMessageIds.remove(messageId);
    if (const auto result = reply.data()) {
        devLogAs<BuzzNotifier>(
            QStringLiteral("Buzzed %1 to %2 users").arg(messageId).arg(result->recipientCount));
        next.highlightedMessageIds.insert(messageId);
        setState(std::move(next));
        co_return true;
    }
    // A failure without text still sets error, to an empty string, so it differs from no error.
    const QString message = reply.error().value_or(QString());
    devLogAs<BuzzNotifier>(QStringLiteral("Buzz failed for %1: %2").arg(messageId, message));
    next.error = message;
    setState(std::move(next));
    co_return false;
}

void BuzzNotifier::onBuzzReceived(const QString& messageId, const QString& slug, bool withSound) {
    if (withSound) {
        // Not awaited, so the state changes below do not wait for the sound.
        QCoro::Task<void> knocking = container_->read(buzzSoundPlayerProvider)();
        Q_UNUSED(knocking);
    }
    BuzzState next = state();
    if (!messageId.isEmpty()) {
        next.highlightedMessageIds.insert(messageId);
    }
    // The open conversation is not marked: its mark is cleared when it becomes active, which has
    // already happened. A buzz without a message id still marks its conversation.
    if (container_->read(activeConversationProvider).state() != slug) {
        next.buzzingSlugs.insert(slug);
    }
    setState(std::move(next));
}

void BuzzNotifier::stopBuzzing(const QString& slug) {
    if (!state().buzzingSlugs.contains(slug)) {
        return;
    }
    BuzzState next = state();
    next.buzzingSlugs.remove(slug);
    setState(std::move(next));
}

const NotifierProvider<BuzzNotifier> buzzNotifierProvider({.name = "buzzNotifier"});

const ProviderFamily<bool, QString> isConversationBuzzingProvider(
    [](Ref& ref, const QString& slug) {
        return ref.watch(buzzNotifierProvider).state().buzzingSlugs.contains(slug);
    },
    {.name = "isConversationBuzzing", .autoDispose = true});

const NotifierProviderFamily<BuzzRecipientSelectionNotifier, QString>
    buzzRecipientSelectionProvider({.name = "buzzRecipientSelection", .autoDispose = true});

QCoro::Task<QList<CompanyMember>> BuzzCandidatesNotifier::build(Ref& ref) {
    std::optional<QString> viewerId;
    // Watched before the first wait, so a change of user builds the list again without the new
    // viewer.
    if (const std::optional<User>& user = ref.watch(sessionProvider).state().user) {
        viewerId = user->id;
    }
    const std::shared_ptr<MessageRepository> repository = ref.read(messageRepositoryProvider);
    const QString slug = slug_;
    QCoro::Task<QList<MentionableUser>> cachedRead = repository->getCachedMentionableUsers(slug);
    QList<MentionableUser> users = co_await cachedRead;
    // An empty cache counts as no cache and leads to a fetch.
    if (users.isEmpty()) {
        QCoro::Task<Result<QList<MentionableUser>>> fetching =
            repository->getMentionableUsers(slug);
        const Result<QList<MentionableUser>> fetched = co_await fetching;
        if (const std::optional<QString> failure = fetched.error()) {
            // Thrown rather than returned as an empty list, which would look like a conversation
            // with nobody to buzz.
            throw ApiMessageException(*failure);
        }
        users = fetched.dataOr(QList<MentionableUser>());
    }
    QList<CompanyMember> members;
    for (const MentionableUser& user : users) {
        // The viewer is left out as a recipient; with nobody signed in, no one is skipped.
        if (viewerId && user.id == *viewerId) {
            continue;
        }
        members.append(CompanyMember{.id = user.id, .name = user.name, .profile = user.profile});
    }
    co_return members;
}

const AsyncNotifierProviderFamily<BuzzCandidatesNotifier, QString>
    buzzCandidatesProvider({.name = "buzzCandidates", .autoDispose = true});
