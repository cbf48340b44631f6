/*
 * Provides the state behind a conversation's member screens: member and invitation lists,
 * permission answers, member actions and the sheet's search text. Lists are fetched through the
 * member service; the permission providers derive from the active list, so they follow it when it
 * is fetched again. Actions run through MemberActionsNotifier, which publishes a busy id, awaits
 * the request, and then invalidates the affected lists or publishes an error. Work that resumes
 * after a wait first checks that its notifier still exists.
 */
#include "features/member/presentation/conversation_member_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "common_widget/delta_content/delta_content_providers.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "core/session/warm_cache_ref.h"
#include "features/chatting_policy/presentation/chatting_policy_providers.h"
#include "features/contact_book/domain/repositories/contact_book_repository.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/member/data/datasources/conversation_member_service.h"
#include "features/member/domain/entities/conversation_role.h"
#include "features/member/domain/services/chat_list_reload.h"
#include "features/member/presentation/providers/company_members_providers.h"
#include "shared/env.h"
#include "utils/common/debouncer.h"

#include "framework/state/provider_container.h"

namespace {

constexpr char kMemberActionsUnexpectedKey[] = "unexpected_error";
constexpr char kMemberActionsRemoveFailedKey[] = "failed_to_remove_member_please_try_again";
constexpr char kMemberActionsRoleFailedKey[] = "failed_to_change_role_please_try_again";

// The signed-in user's place among the conversation's active members: none while the list
// loads (or failed), else whether the user is there and how.
struct SelfMembership {
    // None here, inside a present SelfMembership, means the list was read and the user is not in
    // it. The outer optional of the provider covers the case where that is not known yet.
    std::optional<ConversationMember> self;

    bool operator==(const SelfMembership&) const = default;
};

// Found once per list and user, for every permission question of the conversation: a big
// conversation's list is not walked again for each of them.
const ProviderFamily<std::optional<SelfMembership>, QString> selfMembershipProvider(
    [](Ref& ref, const QString& slug) -> std::optional<SelfMembership> {
        const std::optional<QString> userId = ref.watch(signedInUserIdProvider);
        const AsyncValue<QList<ConversationMember>>& active =
            ref.watch(
                   conversationMembersProvider(ConversationMembersKey{slug, MemberStatus::active}))
                .state();
        // Without a user or a list nothing can be decided, so the answer is none rather than "not
        // a member".
        if (!userId || !active.hasValue()) {
            return std::nullopt;
        }
        for (const ConversationMember& member : active.value()) {
            // Ids are compared by user id; participantId names the membership and would not match
            // the signed-in user.
            if (member.id == *userId) {
                return SelfMembership{member};
            }
        }
        return SelfMembership{};
    },
    {.name = "conversationSelfMembership", .autoDispose = true});

// The one rule of both permission questions: owner or admin among the active members.
bool mayManage(Ref& ref, const QString& slug) {
    const std::optional<SelfMembership> membership = ref.watch(selfMembershipProvider(slug));
    // Both unknown membership and a user missing from the list deny the permission, so management
    // controls stay off while the list loads.
    if (!membership || !membership->self) {
        return false;
    }
    // fromKey ignores case, so "OWNER" passes; an unknown role key gives none, which equals
    // neither role and is refused.
    const auto role = ConversationRole::fromKey(membership->self->conversationRole);
    return role == ConversationRole::owner || role == ConversationRole::admin;
}

} // namespace

const Provider<std::shared_ptr<ConversationMemberService>> memberServiceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<ConversationMemberService>(BaseAPIService::shared());
    },
    {.name = "memberService"});

QCoro::Task<QList<ConversationMember>> ConversationMembersNotifier::build(Ref& ref) {
    const std::shared_ptr<ConversationMemberService> service = ref.watch(memberServiceProvider);
    // Copied into the coroutine before the wait, so the fetch does not depend on the notifier's
    // own field.
    const ConversationMembersKey key = key_;
    QCoro::Task<QList<ConversationMember>> fetching = service->fetchMembers(key.slug, key.status);
    const QList<ConversationMember> members = co_await fetching;
    // The provider may have been disposed during the fetch, so the ref is used only while mounted.
    // A fetch that throws leaves before this point, so a failed list does not get the extra
    // keep-alive time.
    if (ref.mounted()) {
        keepAliveFor(ref, keepAliveMs);
    }
    co_return members;
}

const AsyncNotifierProviderFamily<ConversationMembersNotifier, ConversationMembersKey>
    conversationMembersProvider({.name = "conversationMembers", .autoDispose = true});

// Fetches the outside invitations of one conversation. Unlike the member lists, the result gets no
// keep-alive time here, and an exception from the service passes out of the coroutine.
QCoro::Task<QList<ExternalInvitation>> ExternalInvitationsNotifier::build(Ref& ref) {
    const std::shared_ptr<ConversationMemberService> service = ref.watch(memberServiceProvider);
    const QString slug = slug_;
    QCoro::Task<QList<ExternalInvitation>> fetching = service->fetchExternalInvitations(slug);
    const QList<ExternalInvitation> invitations = co_await fetching;
    co_return invitations;
}

const AsyncNotifierProviderFamily<ExternalInvitationsNotifier, QString>
    externalInvitationsProvider({.name = "externalInvitations", .autoDispose = true});

// Joins two independent requests into one value for the pending tab: an error in either wins, then
// loading in either, and data appears only when both lists are there.
const ProviderFamily<AsyncValue<PendingTabData>, PendingTabKey> pendingTabDataProvider(
    [](Ref& ref, const PendingTabKey& key) -> AsyncValue<PendingTabData> {
        const AsyncValue<QList<ConversationMember>> members =
            ref.watch(conversationMembersProvider(
                          ConversationMembersKey{key.slug, MemberStatus::pending}))
                .state();
        // Starts as a finished empty list, so an internal conversation waits for its pending
        // members alone.
        AsyncValue<QList<ExternalInvitation>> invitations =
            AsyncValue<QList<ExternalInvitation>>::data({});
        // The invitations provider is watched only for external conversations; for others this
        // code does not cause its fetch.
        if (key.isExternal) {
            invitations = ref.watch(externalInvitationsProvider(key.slug)).state();
        }
        // Errors are tested before loading, so if members failed while invitations are still on
        // their way, the tab shows the failure at once. When both failed, the members' error is
        // the one reported.
        if (members.hasError()) {
            return AsyncValue<PendingTabData>::error(members.error().message,
                                                     members.error().exception);
        }
        if (invitations.hasError()) {
            return AsyncValue<PendingTabData>::error(invitations.error().message,
                                                     invitations.error().exception);
        }
        // The hasValue tests guard the value() calls below. A list that reports loading also sends
        // the tab back to loading, even if it still holds earlier rows.
        if (members.isLoading() || invitations.isLoading() || !members.hasValue() ||
            !invitations.hasValue()) {
            return AsyncValue<PendingTabData>::loading();
        }
        return AsyncValue<PendingTabData>::data(
            PendingTabData{invitations.value(), members.value()});
    },
    {.name = "pendingTabData", .autoDispose = true});

const ProviderFamily<bool, QString> canManageConversationMembersProvider(
    [](Ref& ref, const QString& slug) { return mayManage(ref, slug); },
    {.name = "canManageConversationMembers", .autoDispose = true});

const ProviderFamily<bool, QString>
    canEditConversationProvider([](Ref& ref, const QString& slug) { return mayManage(ref, slug); },
                                {.name = "canEditConversation", .autoDispose = true});

const ProviderFamily<bool, QString> isCurrentUserExternalProvider(
    [](Ref& ref, const QString& slug) {
        const std::optional<SelfMembership> membership = ref.watch(selfMembershipProvider(slug));
        // Answers true while membership is unknown or the user is not listed, the restrictive
        // side: showDirectChatProvider then hides the chat entry until the active list proves the
        // user internal.
        return !membership || !membership->self || membership->self->isExternal;
    },
    {.name = "isCurrentUserExternal", .autoDispose = true});

// Runs through the refusals in turn and leaves the last word to the policy for the target's system
// role. The early returns also mean that an external conversation, or the user's own row, is
// decided without watching the membership list.
const ProviderFamily<bool, DirectChatGateKey> showDirectChatProvider(
    [](Ref& ref, const DirectChatGateKey& key) {
        if (key.isExternalConversation) {
            return false;
        }
        const std::optional<QString> self = ref.watch(signedInUserIdProvider);
        // With no signed-in user this test is passed over; the membership check below then
        // refuses, because no user means unknown membership.
        if (self && *self == key.memberId) {
            return false;
        }
        if (ref.watch(isCurrentUserExternalProvider(key.slug))) {
            return false;
        }
        return ref.watch(canStartDirectChatProvider(key.memberSystemRole));
    },
    {.name = "showDirectChat", .autoDispose = true});

// What one action sets while it runs, and what it does on success and failure.
struct MemberActionsNotifier::Action {
    // A pointer to the state field that marks the busy row, which lets run() serve actions with
    // different markers. For example, banMember points it at loadingMemberId and changeRole at
    // changingRoleMemberId.
    std::optional<QString> MemberActionsState::*field;
    QString id;
    // Applied only after the server reports success; a failed action leaves the lists as they are.
    Refresh refresh;
    // Used only when the server refuses without a message; an exception brings its own text from
    // ExceptionHandler.
    const char* defaultErrorKey;
    const char* errorLogPrefix;
};

MemberActionsState MemberActionsNotifier::build(Ref& ref) {
    service_ = ref.read(memberServiceProvider);
    contacts_ = ref.read(contactBookRepositoryProvider);
    return {};
}

// Replaces the whole state, so busy ids are cleared along with the error.
void MemberActionsNotifier::clearError() {
    setState(MemberActionsState{});
}

// Common course of the member actions except createPersonalChat: mark the row busy, await the
// request, then refresh and clear, or publish an error. It returns true only for a success that
// arrives while the notifier is still alive, so false can also mean that the screen has gone.
QCoro::Task<bool> MemberActionsNotifier::run(Action action, QCoro::Task<MemberActionResult> call) {
    // Built from an empty state, so starting an action also clears the previous error and any
    // other busy marker.
    MemberActionsState busy;
    busy.*action.field = action.id;
    setState(std::move(busy));
    // Taken before the wait. Once the coroutine resumes, the notifier may be gone, so the token
    // must be tested before any member such as setState or refresh is touched.
    const LifetimeToken alive = guard();
    try {
        // Awaited inside the try block so that an exception carried by the task reaches the
        // handler below and becomes an error state.
        const MemberActionResult result = co_await call;
        if (!alive) {
            co_return false;
        }
        if (result.success) {
            refresh(action.refresh);
            setState(MemberActionsState{});
            co_return true;
        }
        MemberActionsState failed;
        // An empty message counts as none. A refused ban with message "" therefore shows
        // failed_to_remove_member_please_try_again.
        failed.error = result.message && !result.message->isEmpty()
                           ? *result.message
                           : QString::fromLatin1(action.defaultErrorKey);
        setState(std::move(failed));
        co_return false;
    } catch (...) {
        // The same test is needed on the exception path; if the notifier has gone, the exception
        // is dropped without a log line or a state change.
        if (!alive) {
            co_return false;
        }
        const QString message = ExceptionHandler::handleException(std::current_exception());
        devLogAs<MemberActionsNotifier>(QString::fromLatin1(action.errorLogPrefix) + message);
        MemberActionsState failed;
        failed.error = message;
        setState(std::move(failed));
        co_return false;
    }
}

// Maps the kind of action to the lists it makes stale. The narrow case touches one conversation;
// the company cases reach further, because the change is not tied to this notifier's slug.
void MemberActionsNotifier::refresh(Refresh what) {
    ProviderContainer& container = ref().container();
    switch (what) {
    case Refresh::none:
        return;
    case Refresh::roster:
        invalidateConversationRoster(container, slug_);
        return;
    case Refresh::externalInvitations:
        // Passed without a key, so the invitation lists of the whole family are invalidated, not
        // just the one for slug_.
        container.invalidate(externalInvitationsProvider);
        return;
    case Refresh::companyAndConversations:
        // Blocking someone in the company can change their row in any conversation, hence the
        // whole family instead of one slug.
        container.invalidate(conversationMembersProvider);
        invalidateCompanyMemberLists(container);
        return;
    case Refresh::company:
        invalidateCompanyMemberLists(container);
        return;
    }
}

// Takes both ids because they serve different ends: memberId marks the busy row in the state,
// while participantId names the membership in the request. Swapping them would mark the wrong row
// and address the wrong membership.
QCoro::Task<void> MemberActionsNotifier::banMember(QString memberId, QString participantId) {
    QCoro::Task<bool> running =
        run({&MemberActionsState::loadingMemberId, memberId, Refresh::roster,
             kMemberActionsRemoveFailedKey, "Error banning member: "},
            service_->banMember(slug_, participantId));
    co_await running;
}

QCoro::Task<void> MemberActionsNotifier::unbanMember(QString memberId, QString participantId) {
    QCoro::Task<bool> running =
        run({&MemberActionsState::loadingMemberId, memberId, Refresh::roster,
             kMemberActionsUnexpectedKey, "Error unbanning member: "},
            service_->unbanMember(slug_, participantId));
    co_await running;
}

// Uses its own busy field, so a role change can be shown apart from a ban or restore on the same
// row. The role text goes to the service unchecked by this method.
QCoro::Task<void> MemberActionsNotifier::changeRole(QString memberId, QString participantId,
                                                    QString role) {
    QCoro::Task<bool> running =
        run({&MemberActionsState::changingRoleMemberId, memberId, Refresh::roster,
             kMemberActionsRoleFailedKey, "Error changing member role: "},
            service_->changeRole(slug_, participantId, role));
    co_await running;
}

// External invitations are cancelled by their id, internal ones by e-mail address, yet `id` marks
// the busy row in both cases. The list to refresh follows the same split: outside invitations, or
// the conversation's member lists.
QCoro::Task<bool> MemberActionsNotifier::cancelConversationInvite(QString email, bool isExternal,
                                                                  QString id) {
    QCoro::Task<bool> running =
        run({&MemberActionsState::cancellingInviteId, id,
             isExternal ? Refresh::externalInvitations : Refresh::roster,
             kMemberActionsUnexpectedKey, "Error cancelling conversation invitation: "},
            isExternal ? service_->cancelExternalInvitation(slug_, id)
                       : service_->cancelConversationInvitation(slug_, email));
    const bool done = co_await running;
    co_return done;
}

// Chooses the request as cancelConversationInvite does, but asks for no refresh, so the lists on
// screen are not fetched again after a resend.
QCoro::Task<bool> MemberActionsNotifier::resendConversationInvite(QString email, bool isExternal,
                                                                  QString id) {
    QCoro::Task<bool> running =
        run({&MemberActionsState::resendingInviteId, id, Refresh::none, kMemberActionsUnexpectedKey,
             "Error resending conversation invitation: "},
            isExternal ? service_->resendExternalInvitation(slug_, id)
                       : service_->resendConversationInvitation(slug_, email));
    const bool done = co_await running;
    co_return done;
}

// Acts on the company membership, so it sends the user id and needs no participantId. Success
// refreshes the member lists of all conversations as well as the company's.
QCoro::Task<void> MemberActionsNotifier::blockCompanyMember(QString memberId) {
    QCoro::Task<bool> running =
        run({&MemberActionsState::loadingMemberId, memberId, Refresh::companyAndConversations,
             kMemberActionsRemoveFailedKey, "Error blocking company member: "},
            service_->blockCompanyMember(memberId));
    co_await running;
}

QCoro::Task<void> MemberActionsNotifier::unblockCompanyMember(QString memberId) {
    QCoro::Task<bool> running =
        run({&MemberActionsState::loadingMemberId, memberId, Refresh::companyAndConversations,
             kMemberActionsUnexpectedKey, "Error unblocking company member: "},
            service_->unblockCompanyMember(memberId));
    co_await running;
}

// Withdraws a company invitation: the request goes by e-mail address, and memberId only marks the
// row. Only the company lists are invalidated, not those of conversations.
QCoro::Task<bool> MemberActionsNotifier::cancelInvitation(QString email, QString memberId) {
    QCoro::Task<bool> running =
        run({&MemberActionsState::cancellingInviteId, memberId, Refresh::company,
             kMemberActionsUnexpectedKey, "Error cancelling invitation: "},
            service_->cancelInvitation(email));
    const bool done = co_await running;
    co_return done;
}

QCoro::Task<bool> MemberActionsNotifier::resendInvitation(QString email, QString memberId) {
    QCoro::Task<bool> running =
        run({&MemberActionsState::resendingInviteId, memberId, Refresh::none,
             kMemberActionsUnexpectedKey, "Error resending invitation: "},
            service_->resendInvitation(email));
    const bool done = co_await running;
    co_return done;
}

// Starts the chat, waits until the chat list has been reloaded, and only then returns the slug to
// open. It does not use run() because it has a second wait and returns a slug instead of a flag.
// None means failure, a call already running, or a notifier that has gone; only failure sets an
// error.
QCoro::Task<std::optional<QString>> MemberActionsNotifier::createPersonalChat(QString companyId,
                                                                              QString memberId) {
    // One chat start at a time: a second tap, even on another member, returns none and leaves the
    // state of the first alone.
    if (state().creatingChatMemberId) {
        co_return std::nullopt;
    }
    MemberActionsState busy;
    busy.creatingChatMemberId = memberId;
    setState(std::move(busy));
    const LifetimeToken alive = guard();
    // The local shared pointer keeps the repository alive through the wait even if the notifier,
    // and contacts_ with it, is destroyed.
    const std::shared_ptr<ContactBookRepository> contacts = contacts_;
    try {
        QCoro::Task<Result<Contact>> starting = contacts->startCompanyMemberChat(memberId);
        const Result<Contact> result = co_await starting;
        if (!alive) {
            co_return std::nullopt;
        }
        // Points into `result`, which must therefore outlive it; the slug is copied out before the
        // next wait.
        const Contact* contact = result.success() ? &result.success()->data : nullptr;
        if (contact && contact->conversationSlug) {
            const QString slug = *contact->conversationSlug;
            // The busy marker stays set during the reload, so the guard at the top still turns
            // away a second start.
            QCoro::Task<void> reloading = ref().container().read(chatListReloadProvider)(companyId);
            co_await reloading;
            // The reload is another suspension point, so the earlier check no longer holds and the
            // token is tested again.
            if (!alive) {
                co_return std::nullopt;
            }
            setState(MemberActionsState{});
            co_return slug;
        }
        MemberActionsState failed;
        // A success without a conversation slug also ends here. It has no failure message, so the
        // repository's chatFailedKey is shown.
        const QString message = result.failure() ? result.failure()->message : QString();
        failed.error =
            message.isEmpty() ? QString::fromLatin1(ContactBookRepository::chatFailedKey) : message;
        setState(std::move(failed));
        co_return std::nullopt;
    } catch (...) {
        if (!alive) {
            co_return std::nullopt;
        }
        const QString message = ExceptionHandler::handleException(std::current_exception());
        devLogAs<MemberActionsNotifier>(QStringLiteral("Error creating personal chat: ") + message);
        MemberActionsState failed;
        failed.error = message;
        setState(std::move(failed));
        co_return std::nullopt;
    }
}

const NotifierProviderFamily<MemberActionsNotifier, QString>
    memberActionsProvider({.name = "memberActions", .autoDispose = true});

// The family key is not used: it only gives each key its own search state.
MemberSheetSearchNotifier::MemberSheetSearchNotifier(QString) {
}
MemberSheetSearchNotifier::~MemberSheetSearchNotifier() = default;

MemberSheetSearchState MemberSheetSearchNotifier::build(Ref& ref) {
    debouncer_ =
        std::make_unique<Debouncer>(std::chrono::milliseconds(debounceMs), ref.timeSource());
    // Stops the debouncer together with the provider, so pending work is not left to a notifier
    // that is going away.
    ref.onDispose([this] { debouncer_->dispose(); });
    return {};
}

// Keeps two copies of the query: `raw` changes at once with the typing, while `debounced` follows
// when the debouncer runs the callback. After "an" has settled, typing "ann" gives raw "ann" with
// debounced "an" until then.
void MemberSheetSearchNotifier::setQuery(const QString& text) {
    const QString trimmed = text.trimmed();
    // Compared after trimming, so adding a blank to "ann" neither changes the state nor restarts
    // the wait.
    if (trimmed == state().raw) {
        return;
    }
    MemberSheetSearchState typed = state();
    typed.raw = trimmed;
    setState(std::move(typed));
    const LifetimeToken alive = guard();
    debouncer_->run([this, alive, trimmed] {
        if (!alive) {
            return;
        }
        // Reads the state afresh when the callback runs, so only `debounced` is changed and a
        // newer `raw` is not overwritten.
        MemberSheetSearchState settled = state();
        settled.debounced = trimmed;
        setState(std::move(settled));
    });
}

const NotifierProviderFamily<MemberSheetSearchNotifier, QString>
    memberSheetSearchProvider({.name = "memberSheetSearch", .autoDispose = true});

namespace {
// Invalidates the unfiltered list and one list per MemberStatus, since a ban or restore moves a
// member between them. A new status needs its own line here, or its list would keep old rows. The
// template lets Ref and ProviderContainer share the code.
template <class Target> void invalidateRosterOf(Target& target, const QString& slug) {
    target.invalidate(conversationMembersProvider(ConversationMembersKey{slug, std::nullopt}));
    target.invalidate(
        conversationMembersProvider(ConversationMembersKey{slug, MemberStatus::active}));
    target.invalidate(
        conversationMembersProvider(ConversationMembersKey{slug, MemberStatus::banned}));
    target.invalidate(
        conversationMembersProvider(ConversationMembersKey{slug, MemberStatus::pending}));
}
} // namespace

void invalidateConversationRoster(Ref& ref, const QString& slug) {
    invalidateRosterOf(ref, slug);
}

// The overload for callers holding a container instead of a Ref, as MemberActionsNotifier::refresh
// does after an action.
void invalidateConversationRoster(ProviderContainer& container, const QString& slug) {
    invalidateRosterOf(container, slug);
}
