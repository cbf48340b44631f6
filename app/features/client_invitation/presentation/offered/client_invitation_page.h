#pragma once

#include "features/client_invitation/presentation/client_invitation_state.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class CommonPaginationBar;
class CommonSearchField;
class CommonTabBar;
class ClientInvitationTable;
class ProviderContainer;
class QLabel;
class QStackedLayout;
class QVBoxLayout;
class TabController;

// The client invitation section of the To Do List: the invitation list, or the template
// access of the accepted client that is open.
class ClientInvitationPage : public QWidget {
    Q_OBJECT
public:
    explicit ClientInvitationPage(ProviderContainer& container, QWidget* parent = nullptr);

    QWidget* list() const { return list_; }
    QWidget* access() const { return access_; }

private:
    void showFor(const std::optional<ClientInvitation>& opened);

    ProviderContainer& container_;
    QStackedLayout* stack_;
    QPointer<QWidget> list_;
    QPointer<QWidget> access_;
    std::optional<QString> shownClientId_;
};

// The invitation list: tabs, search, invite, rows and paging. Tab and search text come from
// the state when it is made, so returning from a client keeps them.
class ClientInvitationList : public QWidget {
    Q_OBJECT
public:
    explicit ClientInvitationList(ProviderContainer& container, QWidget* parent = nullptr);

    TabController* tabs() const { return tabs_; }
    CommonSearchField* searchField() const { return search_; }
    CommonPaginationBar* paginationBar() const { return pagination_; }
    ClientInvitationTable* table() const { return table_; }
    QWidget* body() const { return body_; }

private:
    void refresh(const ClientInvitationState& state, const ClientInvitationState* previous);
    void rebuildBody(const ClientInvitationState& state);
    void confirmResend(const ClientInvitation& invitation);
    void confirmRevoke(const ClientInvitation& invitation);

    ProviderContainer& container_;
    TabController* tabs_;
    CommonSearchField* search_;
    CommonPaginationBar* pagination_;
    QVBoxLayout* bodyHost_;
    QWidget* body_ = nullptr;
    ClientInvitationTable* table_ = nullptr;
    std::optional<ClientInvitationState> shown_;
};
