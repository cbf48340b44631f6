#pragma once

#include "features/member/domain/entities/conversation_member.h"
#include "features/member/domain/entities/member_status.h"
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

// Which members of a conversation to list; no status lists them all.
struct ConversationMembersKey {
    QString slug;
    std::optional<MemberStatus> status;

    bool operator==(const ConversationMembersKey&) const = default;
};
inline size_t qHash(const ConversationMembersKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.slug, key.status ? int(*key.status) : -1);
}

class ConversationMembersNotifier : public AsyncNotifier<QList<ConversationMember>> {
public:
    static constexpr std::int64_t keepAliveMs = 120'000;
    explicit ConversationMembersNotifier(ConversationMembersKey key) : key_(std::move(key)) {}

protected:
    QCoro::Task<QList<ConversationMember>> build(Ref& ref) override;

private:
    ConversationMembersKey key_;
};
// Auto-disposed, but each list stays cached for 120 s after it arrived.
extern const AsyncNotifierProviderFamily<ConversationMembersNotifier, ConversationMembersKey>
    conversationMembersProvider;

class ExternalInvitationsNotifier : public AsyncNotifier<QList<ExternalInvitation>> {
public:
    explicit ExternalInvitationsNotifier(QString slug) : slug_(std::move(slug)) {}

protected:
    QCoro::Task<QList<ExternalInvitation>> build(Ref& ref) override;

private:
    QString slug_;
};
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

// Each field is set while its action runs, with the member's (or invitation's) id.
struct MemberActionsState {
    std::optional<QString> loadingMemberId;
    std::optional<QString> changingRoleMemberId;
    std::optional<QString> creatingChatMemberId;
    std::optional<QString> resendingInviteId;
    std::optional<QString> cancellingInviteId;
    // The last failure: an error key or a ready message.
    std::optional<QString> error;

    bool operator==(const MemberActionsState&) const = default;
};

// The member actions of one conversation ("" for the company's own). An action replaces the
// whole state with its in-progress field, and ends with the empty state or only `error`.
// An answer that arrives after disposal changes and refreshes nothing. Nothing throws.
class MemberActionsNotifier : public Notifier<MemberActionsState> {
public:
    static constexpr char logName[] = "MemberActionsNotifier";

    explicit MemberActionsNotifier(QString slug) : slug_(std::move(slug)) {}

    QCoro::Task<void> banMember(QString memberId, QString participantId);
    QCoro::Task<void> unbanMember(QString memberId, QString participantId);
    QCoro::Task<void> changeRole(QString memberId, QString participantId, QString role);
    // `id`: the invitation's id when external, else the member's.
    QCoro::Task<bool> cancelConversationInvite(QString email, bool isExternal, QString id);
    QCoro::Task<bool> resendConversationInvite(QString email, bool isExternal, QString id);
    QCoro::Task<void> blockCompanyMember(QString memberId);
    QCoro::Task<void> unblockCompanyMember(QString memberId);
    QCoro::Task<bool> cancelInvitation(QString email, QString memberId);
    QCoro::Task<bool> resendInvitation(QString email, QString memberId);
    // The personal chat's slug once the chat list has it; none while another start runs
    // (nothing sent) or when it failed (`error` set).
    QCoro::Task<std::optional<QString>> createPersonalChat(QString companyId, QString memberId);
    void clearError();

protected:
    MemberActionsState build(Ref& ref) override;

private:
    enum class Refresh { none, roster, externalInvitations, companyAndConversations, company };
    struct Action;
    QCoro::Task<bool> run(Action action, QCoro::Task<MemberActionResult> call);
    void refresh(Refresh what);

    QString slug_;
    std::shared_ptr<ConversationMemberService> service_;
    std::shared_ptr<ContactBookRepository> contacts_;
};
// Auto-disposed, keyed by conversation slug ("" for the company member page).
extern const NotifierProviderFamily<MemberActionsNotifier, QString> memberActionsProvider;

struct MemberSheetSearchState {
    // Trimmed, as typed.
    QString raw;
    // `raw` once typing has paused 400 ms.
    QString debounced;

    bool operator==(const MemberSheetSearchState&) const = default;
};
class MemberSheetSearchNotifier : public Notifier<MemberSheetSearchState> {
public:
    static constexpr std::int64_t debounceMs = 400;
    explicit MemberSheetSearchNotifier(QString slug);
    ~MemberSheetSearchNotifier() override;

    void setQuery(const QString& text);

protected:
    MemberSheetSearchState build(Ref& ref) override;

private:
    std::unique_ptr<Debouncer> debouncer_;
};
// Auto-disposed, keyed by slug: the search text shared by a member sheet's tabs.
extern const NotifierProviderFamily<MemberSheetSearchNotifier, QString> memberSheetSearchProvider;

// Reads the conversation's member lists again: all, active, banned and pending.
void invalidateConversationRoster(Ref& ref, const QString& slug);
void invalidateConversationRoster(ProviderContainer& container, const QString& slug);
