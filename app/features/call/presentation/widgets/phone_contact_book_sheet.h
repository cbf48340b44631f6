#pragma once

#include "features/contact_book/domain/entities/contact.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class CallActionDisc;
class CommonTextField;
class Debouncer;
class PaginatedListView;
class ProviderContainer;
class QModelIndex;
class QStandardItemModel;
class QVBoxLayout;

// Opens the phone's contact book sheet: the company's members, searchable, each to call,
// video-call or chat with.
void showPhoneContactBookSheet(QWidget* context, ProviderContainer& container);

// One member: avatar, name and subtitle, a Call disc while collapsed; expanded (one row at a
// time), the phone, the e-mail and Call, Chat and Video call.
class PhoneContactRow : public QWidget {
    Q_OBJECT
public:
    PhoneContactRow(ProviderContainer& container, Contact member, QWidget* parent = nullptr);

    const Contact& member() const { return member_; }
    bool isExpanded() const { return expanded_; }
    // The header (a tap toggles the expansion).
    QWidget* header() const { return header_; }
    // The collapsed row's Call disc; null while expanded.
    CallActionDisc* headerCall() const { return headerCall_; }
    // The expanded row's discs; null while collapsed.
    CallActionDisc* callDisc() const { return call_; }
    CallActionDisc* chatDisc() const { return chat_; }
    CallActionDisc* videoDisc() const { return video_; }
    // The expanded row's detail lines shown (phone, e-mail).
    QStringList detailLines() const;

    void toggleExpanded();
    // What screen readers call the row: the name and the line under it.
    QString accessibleLabel() const;
    // The row the list's keyboard selection is on (drawn with the focus colour).
    bool isCurrent() const { return current_; }
    void setCurrent(bool current);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    void refreshDiscs();
    bool canDial() const;
    void call();
    void videoCall();
    void openChat();

    ProviderContainer& container_;
    Contact member_;
    bool expanded_ = false;
    bool current_ = false;
    QVBoxLayout* column_;
    QWidget* header_ = nullptr;
    QWidget* details_ = nullptr;
    CallActionDisc* headerCall_ = nullptr;
    CallActionDisc* call_ = nullptr;
    CallActionDisc* chat_ = nullptr;
    CallActionDisc* video_ = nullptr;
};

// The sheet's content: header, the tab bar fixed on "Company Member", the search field and
// the list of members.
class PhoneContactBookSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchDebounceMs = 400;
    enum class Body { loading, disconnected, empty, list };

    explicit PhoneContactBookSheet(ProviderContainer& container, QWidget* parent = nullptr);
    ~PhoneContactBookSheet() override;

    CommonTextField* searchField() const { return search_; }
    Body body() const { return body_; }
    QWidget* bodyWidget() const { return bodyWidget_; }
    // Null unless the list is shown.
    PaginatedListView* list() const { return list_; }
    QList<PhoneContactRow*> rows() const;
    PhoneContactRow* rowOf(const QString& memberId) const;

private:
    struct ListStatus {
        std::optional<QString> error;
        bool isLoading = false;
        bool isLoadingMore = false;
        std::optional<QString> pagingError;
        bool operator==(const ListStatus&) const = default;
    };

    void onSearchChanged(const QString& text);
    void refresh();
    void setBody(Body body);
    void fillRows();
    void reload();
    void relayoutRows();
    // The keyboard on the list: arrows move the selection, Enter and Space open the row.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showCurrent(const QModelIndex& current, const QModelIndex& previous);
    void showError(const std::optional<QString>& error);

    ProviderContainer& container_;
    std::unique_ptr<Debouncer> debouncer_;
    CommonTextField* search_;
    QVBoxLayout* bodyHost_;
    Body body_ = Body::loading;
    QWidget* bodyWidget_ = nullptr;
    PaginatedListView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QList<Contact> shownMembers_;
    std::optional<ListStatus> status_;
    std::optional<QString> lastError_;
};
