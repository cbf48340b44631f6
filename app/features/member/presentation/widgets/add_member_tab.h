#pragma once

#include "features/member/domain/entities/company_member.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/value_notifier.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class ProviderContainer;
class QScrollArea;
class QVBoxLayout;

// The member whose invitation from an add-member row runs; kept, shared by every row, so
// one row invites at a time.
extern const NotifierProvider<ValueNotifier<std::optional<QString>>> invitingMemberIdProvider;

// One company member on the add-member tab, with its invite control.
class AddMemberTile : public QWidget {
    Q_OBJECT
public:
    AddMemberTile(ProviderContainer& container, CompanyMember member, QString slug,
                  QWidget* parent = nullptr);

    const CompanyMember& member() const { return member_; }
    // Null when no control is offered.
    QWidget* inviteControl() const { return control_; }
    // The icon is shown and active (not grey, not a spinner).
    bool isInviteActive() const;
    bool isInviting() const;
    // What a tap on the icon does.
    QCoro::Task<void> invite();

private:
    void refresh();

    ProviderContainer& container_;
    CompanyMember member_;
    QString slug_;
    QWidget* control_ = nullptr;
    class CommonInkWell* icon_ = nullptr;
    class AppLoadingIndicator* spinner_ = nullptr;
    bool active_ = false;
};

// The "Add Members" tab of a conversation's member sheets: the company's active members
// who are not in the conversation, paged while scrolling and searched by the sheet's
// debounced text, each invitable on its own; in a conversation open to outside users, a
// tile that opens the external invitation stepper.
class AddMemberTab : public QWidget {
    Q_OBJECT
public:
    // `closeHost` closes the hosting sheet before the external stepper opens (none: nothing
    // to close).
    AddMemberTab(ProviderContainer& container, QString slug, bool isExternal,
                 std::function<void()> closeHost = {}, QWidget* parent = nullptr);
    ~AddMemberTab() override;

    QList<AddMemberTile*> tiles() const;
    QWidget* externalTile() const { return externalTile_; }
    // The empty view, the loading indicator or the failure text when one is shown.
    QWidget* placeholder() const { return placeholder_; }
    QWidget* loadingRow() const { return loadingRow_; }
    QScrollArea* scrollArea() const { return scroll_; }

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
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* rows_ = nullptr;
    QWidget* externalTile_ = nullptr;
    QWidget* placeholder_ = nullptr;
    QWidget* loadingRow_ = nullptr;
    QList<QPointer<AddMemberTile>> tiles_;
    QObject* listContext_ = nullptr;
};
