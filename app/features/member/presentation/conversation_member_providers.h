#pragma once

#include "features/member/domain/entities/conversation_member.h"
#include "features/member/domain/entities/member_status.h"
#include "features/member/presentation/providers/conversation_members_notifier.h"
#include "features/member/presentation/providers/external_invitations_notifier.h"
#include "features/member/presentation/providers/member_actions_notifier.h"
#include "features/member/presentation/providers/member_sheet_search_notifier.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class ContactBookRepository;
class ConversationMemberService;
class Debouncer;
class ProviderContainer;
struct MemberActionResult;

// Kept for the session; needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<ConversationMemberService>> memberServiceProvider;

// Auto-disposed, but each list stays cached for 120 s after it arrived.
extern const AsyncNotifierProviderFamily<ConversationMembersNotifier, ConversationMembersKey>
    conversationMembersProvider;

// Auto-disposed: a conversation's pending external invitations.
extern const AsyncNotifierProviderFamily<ExternalInvitationsNotifier, QString>
    externalInvitationsProvider;

struct PendingTabData {
    QList<ExternalInvitation> externalInvitations;
    QList<ConversationMember> members;

    bool operator==(const PendingTabData&) const = default;
};

struct PendingTabKey {
    bool isExternal = false;
    QString slug;

    bool operator==(const PendingTabKey&) const = default;
};

inline size_t qHash(const PendingTabKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.isExternal, key.slug);
}
// The pending members and, in a conversation open to outside users, the external
// invitations: loading until both are there, failed when either failed.
extern const ProviderFamily<AsyncValue<PendingTabData>, PendingTabKey> pendingTabDataProvider;

// Whether the signed-in user is an owner or admin among the conversation's active members;
// false while that list loads. Both questions share the rule.
extern const ProviderFamily<bool, QString> canManageConversationMembersProvider;
extern const ProviderFamily<bool, QString> canEditConversationProvider;
// Whether the signed-in user is an outside member of the conversation; true while the active
// list loads, without a user, and for a user not among the active members.
extern const ProviderFamily<bool, QString> isCurrentUserExternalProvider;

struct DirectChatGateKey {
    bool isExternalConversation = false;
    QString memberId;
    // Empty when the member's system role is unknown.
    QString memberSystemRole;
    QString slug;

    bool operator==(const DirectChatGateKey&) const = default;
};

inline size_t qHash(const DirectChatGateKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.isExternalConversation, key.memberId, key.memberSystemRole,
                      key.slug);
}
// Whether a chat button may open a personal chat with the member: never in a conversation
// open to outside users, for oneself, or for an outside user; otherwise the chatting policy.
extern const ProviderFamily<bool, DirectChatGateKey> showDirectChatProvider;

// Auto-disposed, keyed by conversation slug ("" for the company member page).
extern const NotifierProviderFamily<MemberActionsNotifier, QString> memberActionsProvider;

// Auto-disposed, keyed by slug: the search text shared by a member sheet's tabs.
extern const NotifierProviderFamily<MemberSheetSearchNotifier, QString> memberSheetSearchProvider;

// Reads the conversation's member lists again: all, active, banned and pending.
void invalidateConversationRoster(Ref& ref, const QString& slug);
void invalidateConversationRoster(ProviderContainer& container, const QString& slug);
