#pragma once

#include "features/member/domain/entities/conversation_member.h"
#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/widgets/member_sheet_tab.h"

#include <QHash>
#include <QList>
#include <QSet>

// How one member row of the members tab is drawn and what it offers, from the rules of the
// signed-in user's rights in the conversation.
struct MemberRowRules {
    bool isBaseConversation = false;
    bool canManage = false;
    bool canAssignRoles = false;
    bool canRemove = false;
    std::optional<QString> selfId;
    // Whether a personal chat may be opened with a member of that system role, for anyone
    // other than the signed-in user.
    QHash<QString, bool> chatByRole;
};

// The active members of a conversation, grouped by their conversation role as the server
// sends it (groups in order of first appearance), each member with its role badge, remove
// and chat controls. The loading view shows again on every refresh.
class MembersTab : public MemberSheetTab {
    Q_OBJECT
public:
    MembersTab(ProviderContainer& container, QString slug, bool isBaseConversation,
               bool isExternalEnabled, QWidget* parent = nullptr);
    ~MembersTab() override;

    // The company role text of a member: "External User", the system role's name, or the key.
    static QString companyRoleText(const QString& systemRole, const QString& externalUser);
    static bool isOwner(const ConversationMember& member);
    // Filters by the lower-cased search and groups: header rows, then each group's members.
    static QList<MemberSheetRow> buildRows(const QList<ConversationMember>& members,
                                           const QString& search, const MemberRowRules& rules,
                                           const MemberActionsState& actions,
                                           const QString& externalUser);

protected:
    void refresh() override;
    QCoro::Task<void> onHit(MemberSheetRow row, MemberSheetRow::Hit hit) override;

private:
    void watchChatRoles(const QList<ConversationMember>& members);
    QCoro::Task<void> banMember(ConversationMember member);
    QCoro::Task<void> changeRole(ConversationMember member);

    bool isBaseConversation_;
    bool isExternalEnabled_;
    QList<ConversationMember> shown_;
    QSet<QString> watchedRoles_;
};
