#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class MemberRepository;

struct InviteMemberState {
    bool isLoading = false;
    // An error key, the repository's failure message or a ready text.
    std::optional<QString> error;
    // The server's message of the last invitation, or "invitations_sent_successfully".
    std::optional<QString> successMessage;
    // In the order added, without duplicates.
    QStringList emails;
    // The company position for internal e-mail invitations.
    std::optional<QString> selectedRoleId;
    // The conversation role of a conversation invitation.
    std::optional<QString> chatRole;
    // Company members invited into a conversation.
    QStringList userIds;

    // `isLoading`, `emails`, `chatRole` and `userIds` keep their value unless one is given;
    // `selectedRoleId` is always kept; `error` and `successMessage` become what is given, so
    // any change that does not name them clears them.
    InviteMemberState copyWith(std::optional<bool> isLoading = std::nullopt,
                               std::optional<QString> error = std::nullopt,
                               std::optional<QString> successMessage = std::nullopt,
                               std::optional<QStringList> emails = std::nullopt,
                               std::optional<QString> chatRole = std::nullopt,
                               std::optional<QStringList> userIds = std::nullopt) const;

    bool operator==(const InviteMemberState&) const = default;
};

// The invitation being prepared and its requests: company invitations by e-mail, one company
// member into a conversation, outside users into a conversation. The state is shared by
// every screen that invites; each resets it before its own invitation.
class InviteMemberNotifier : public Notifier<InviteMemberState> {
public:
    static constexpr char noEmailKey[] = "please_add_at_least_one_email";
    static constexpr char noCompanyKey[] = "company_information_not_available";
    static constexpr char duplicateKey[] = "email_already_invited";
    static constexpr char noConversationKey[] = "conversation_is_required_for_external_invite";
    static constexpr char sentKey[] = "invitations_sent_successfully";

    void addEmail(const QString& email);
    void removeEmail(const QString& email);
    void setChatRole(std::optional<QString> role);
    void setSelectedRoleId(std::optional<QString> roleId);
    void resetForm();
    // Sets `error` to a ready text (the sheet's own checks).
    void setError(QString text);

    // Whether the server already knows the address (invited or a member); false on failure,
    // with `error` set. Without a slug the current company's id stands in.
    QCoro::Task<bool> checkInvite(QString email, std::optional<QString> slug);
    // The state's e-mails and user ids, to "/company/invite" with `useCompanyEndpoint`, else
    // "/conversation/invite". Refused while an invitation runs, as is the external one.
    QCoro::Task<bool> inviteMembers(std::optional<QString> slug, bool useCompanyEndpoint = false);
    // One company member into a conversation; refused while an invitation runs.
    QCoro::Task<bool> inviteMember(QString chatRole, QString slug, QString email,
                                   std::optional<QString> roleId, QString userId);
    QCoro::Task<bool> inviteExternalMembers(QString slug);
    // One outside address; refused while an invitation runs.
    QCoro::Task<bool> inviteExternalMember(QString slug, QString email);

protected:
    InviteMemberState build(Ref& ref) override;

private:
    // The conversation slug, else the loaded current company's id; none sets the error.
    std::optional<QString> resolveSlug(const std::optional<QString>& slug);

    std::shared_ptr<MemberRepository> repository_;
};
// Kept for the session: the state outlives the screens.
extern const NotifierProvider<InviteMemberNotifier> inviteMemberProvider;
