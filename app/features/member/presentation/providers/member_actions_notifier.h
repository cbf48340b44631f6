#pragma once

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class ContactBookRepository;
class ConversationMemberService;
struct MemberActionResult;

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
