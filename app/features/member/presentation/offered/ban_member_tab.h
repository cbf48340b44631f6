#pragma once

#include "features/member/domain/entities/conversation_member.h"
#include "features/member/presentation/widgets/member_sheet_tab.h"

// The banned members of a conversation, each restorable by those who manage the members
// and are not outside users here. Rows stay on screen while the list refreshes.
class BanMemberTab : public MemberSheetTab {
    Q_OBJECT
public:
    BanMemberTab(ProviderContainer& container, QString slug, QWidget* parent = nullptr);
    ~BanMemberTab() override;

protected:
    void refresh() override;
    QCoro::Task<void> onHit(MemberSheetRow row, MemberSheetRow::Hit hit) override;

private:
    QList<ConversationMember> shown_;
};
