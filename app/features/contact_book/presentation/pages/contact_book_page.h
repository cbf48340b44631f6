#pragma once

#include "framework/state/provider_subscription.h"

#include <QCoroFwd>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class CommonAppBar;
class CommonSearchField;
class ContactBookTabBar;
class ContactDetailsView;
class ContactListView;
class Debouncer;
class DisconnectedView;
class ProviderContainer;
class QStackedWidget;
class QVBoxLayout;
struct Contact;

// The "Contact Book" section: the client contacts and the company's members on two tabs, as
// one paged, searchable list of painted cards; on desktop the chosen contact's details beside
// it. Built anew on every visit, so tab, search and selection start afresh.
class ContactBookPage : public QWidget {
    Q_OBJECT
public:
    explicit ContactBookPage(ProviderContainer& container, QWidget* parent = nullptr);
    ~ContactBookPage() override;

    enum class Body { loading, disconnected, list };
    Body body() const { return body_; }
    bool isDesktop() const { return desktop_; }
    CommonAppBar* appBar() const { return bar_; }
    ContactBookTabBar* tabBar() const { return tabs_; }
    ContactListView* list() const { return list_; }
    DisconnectedView* disconnectedView() const { return disconnected_; }
    // Null while the search field is closed or on mobile.
    CommonSearchField* searchField() const { return searchField_; }
    QWidget* searchAction() const { return searchAction_; }
    QWidget* addAction() const { return addAction_; }
    QWidget* archivedAction() const { return archivedAction_; }
    // Null on mobile and while the panel shows the placeholder.
    ContactDetailsView* detailsView() const { return details_; }
    QWidget* detailPlaceholder() const { return placeholder_; }
    // Hidden until the member import lands.
    QWidget* importAction() const { return import_; }

    void collapseSearch();
    void openOrStartChat(const Contact& contact);
    QCoro::Task<void> retryInvite(QString id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void build();
    void buildActions();
    void refresh();
    void refreshRows();
    void refreshDetail();
    void reportError(const std::optional<QString>& error, bool members);
    void followTab();
    void reload();
    void loadMore();
    void onTapped(const Contact& contact);

    ProviderContainer& container_;
    std::unique_ptr<Debouncer> debouncer_;
    bool desktop_ = true;
    // Which tab the bar's actions were made for.
    bool actionsForMembers_ = false;
    CommonAppBar* bar_ = nullptr;
    ContactBookTabBar* tabs_ = nullptr;
    QStackedWidget* bodyStack_ = nullptr;
    ContactListView* list_ = nullptr;
    DisconnectedView* disconnected_ = nullptr;
    QWidget* loading_ = nullptr;
    QWidget* import_ = nullptr;
    QWidget* searchAction_ = nullptr;
    QWidget* addAction_ = nullptr;
    QWidget* archivedAction_ = nullptr;
    CommonSearchField* searchField_ = nullptr;
    QWidget* panel_ = nullptr;
    QVBoxLayout* panelHost_ = nullptr;
    ContactDetailsView* details_ = nullptr;
    QWidget* placeholder_ = nullptr;
    std::optional<QString> detailId_;
    bool detailBuilt_ = false;
    Body body_ = Body::loading;
    std::optional<ProviderSubscription> memberBook_;
    // What the list's rows were made from.
    struct RowsKey {
        const Contact* rows = nullptr;
        qsizetype count = 0;
        const Contact* clients = nullptr;
        qsizetype clientCount = 0;
        std::optional<QString> busy;
        std::optional<QString> selected;
        QString self;
        bool members = false;
        bool operator==(const RowsKey&) const = default;
    };
    std::optional<RowsKey> shownRows_;
    QList<Contact> shownList_;
    QList<Contact> shownClients_;
    std::optional<QString> lastBookError_;
    std::optional<QString> lastMemberError_;
};
