#pragma once

#include "features/member/domain/entities/company_member.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class MemberSheetRowsView;
class ProviderContainer;
class QAbstractScrollArea;
class QVBoxLayout;

// The member whose invitation from an add-member row runs; kept, shared by every row, so
// one row invites at a time.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> invitingMemberIdProvider;

// The "Add Members" tab of a conversation's member sheets: the company's active members
// who are not in the conversation, paged while scrolling and searched by the sheet's
// debounced text, each invitable on its own; in a conversation open to outside users, a
// tile that opens the external invitation stepper. The rows are painted by one view, as in
// the other member tabs, so a long company costs no widget per person.
class AddMemberTab : public QWidget {
    Q_OBJECT
public:
    // `closeHost` closes the hosting sheet before the external stepper opens (none: nothing
    // to close).
    AddMemberTab(ProviderContainer& container, QString slug, bool isExternal,
                 std::function<void()> closeHost = {}, QWidget* parent = nullptr);
    ~AddMemberTab() override;

    // One row per member, in the list's order (Kind::invitee).
    MemberSheetRowsView* rowsView() const { return rowsView_; }
    QWidget* externalTile() const { return externalTile_; }
    // The empty view, the loading indicator or the failure text when one is shown.
    QWidget* placeholder() const { return placeholder_; }
    QWidget* loadingRow() const { return loadingRow_; }
    QAbstractScrollArea* scrollArea() const;
    // What a tap on a member's invite icon does; nothing while another row invites.
    QCoro::Task<void> invite(QString memberId);

private:
    void rebuild();
    void relisten();
    void onScrolled(int value);

    ProviderContainer& container_;
    QString slug_;
    bool isExternal_;
    std::function<void()> closeHost_;
    QString search_;
    QVBoxLayout* layout_ = nullptr;
    MemberSheetRowsView* rowsView_ = nullptr;
    QWidget* externalTile_ = nullptr;
    QWidget* placeholder_ = nullptr;
    QWidget* loadingRow_ = nullptr;
    // The members behind the rows, for the invitation a row starts.
    QList<CompanyMember> members_;
    QObject* listContext_ = nullptr;
};
