#pragma once

#include "features/member/presentation/conversation_member_providers.h"
#include "features/member/presentation/widgets/member_sheet_tab.h"

// The pending invitations of a conversation: invited members, then (after one divider when
// both lists have rows) the outside invitations, each with its "PENDING" pill and, for those
// who may act on it, resend and cancel. Rows stay on screen while the lists refresh.
class PendingMemberTab : public MemberSheetTab {
    Q_OBJECT
public:
    PendingMemberTab(ProviderContainer& container, QString slug, bool isExternalEnabled,
                     QWidget* parent = nullptr);
    ~PendingMemberTab() override;

    struct Rules {
        bool canManage = false;
        bool isExternalHere = true;
        std::optional<QString> selfId;
    };
    static QList<MemberSheetRow> buildRows(const PendingTabData& data, const QString& search,
                                           const Rules& rules, const MemberActionsState& actions,
                                           const QString& externalUser);

protected:
    void refresh() override;
    QCoro::Task<void> onHit(MemberSheetRow row, MemberSheetRow::Hit hit) override;

private:
    QCoro::Task<void> resend(MemberSheetRow row);
    QCoro::Task<void> cancel(MemberSheetRow row);

    bool isExternalEnabled_;
    PendingTabData shown_;
};
