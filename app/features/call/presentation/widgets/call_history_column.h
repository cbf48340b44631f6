#pragma once

#include "features/call/domain/entities/call_log_entry.h"
#include "features/call/presentation/widgets/call_log_tile.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AsyncValueWidget;
class CallLogListModel;
class CommonTextField;
class InkIconButton;
class PaginatedListView;
class PermissionGate;
class ProviderContainer;
class QLabel;
class QKeyEvent;
class QListView;
class QStackedLayout;
struct CallLogListState;

// The history header: "Recent Call History" with Search and (for holders of "view_contact")
// the contact book, or, while searching, the search field and its close button.
class CallHistoryHeader : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 64;

    explicit CallHistoryHeader(ProviderContainer& container, QWidget* parent = nullptr);

    bool isExpanded() const { return expanded_; }
    // Null while collapsed.
    CommonTextField* searchField() const { return field_; }
    InkIconButton* searchButton() const { return searchButton_; }
    // The gate around the contact book button; null while expanded.
    PermissionGate* contactBookGate() const { return gate_; }
    QWidget* closeButton() const { return close_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showExpanded(bool expanded);
    void collapseSearch();

    ProviderContainer& container_;
    bool expanded_ = false;
    QWidget* content_ = nullptr;
    CommonTextField* field_ = nullptr;
    InkIconButton* searchButton_ = nullptr;
    PermissionGate* gate_ = nullptr;
    QWidget* close_ = nullptr;
};

// The paged history as painted rows, or the empty text.
class CallHistoryList : public QWidget {
    Q_OBJECT
public:
    explicit CallHistoryList(QWidget* parent = nullptr);

    PaginatedListView* list() const { return list_; }
    QListView* view() const;
    CallLogListModel* model() const { return model_; }
    CallLogTile* tile() const { return tile_; }
    // The empty text shown, or empty while rows are.
    QString emptyText() const;
    // The rectangle of a row in the viewport.
    QRect rowRect(int row) const;

    void showState(const CallLogListState& state, const QString& emptyText);
    // Tracks the row under the pointer; repaints only the rows that change.
    void setHover(int row, int part);

    std::function<void(int row, int part)> onActivate;

    // The keyboard: the rows are one Tab stop; Up and Down move the current row, Left and
    // Right step through its enabled discs (Call, Chat, Video call, the chevron), Enter does
    // what a click on the row or the disc does, Escape goes back from a disc to the row.
    int keyboardRow() const;
    CallLogTile::Part keyboardPart() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onViewKey(QKeyEvent* key);
    // Moves the keyboard's row and part, repaints both rows and tells screen readers.
    void setKeyboardFocus(int row, CallLogTile::Part part);
    // The parts Left and Right step through on `row`, in reading order.
    QList<CallLogTile::Part> keyboardParts(int row) const;

    QStackedLayout* stack_;
    QLabel* empty_;
    PaginatedListView* list_;
    CallLogListModel* model_;
    CallLogTile* tile_;
};

// The call history side of the phone page: the header, then the history list. The page gives
// `onShowPanel` on narrow windows, run after a number is picked or a call is placed.
class CallHistoryColumn : public QWidget {
    Q_OBJECT
public:
    CallHistoryColumn(ProviderContainer& container, std::function<void()> onShowPanel = {},
                      QWidget* parent = nullptr);

    CallHistoryHeader* header() const { return header_; }
    AsyncValueWidget* body() const { return body_; }
    // Null until the history has loaded once.
    CallHistoryList* historyList() const { return list_; }

    // What a row's tap and its discs do (the view's clicks call these).
    void tapRow(const CallLogEntry& entry);
    void callBack(const CallLogEntry& entry);
    void videoCall(const CallLogEntry& entry);
    void openChat(const CallLogEntry& entry);
    void openDetail(const CallLogEntry& entry);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshContext();
    void showList();
    void activate(int row, int part);

    ProviderContainer& container_;
    std::function<void()> onShowPanel_;
    CallHistoryHeader* header_;
    AsyncValueWidget* body_;
    QPointer<CallHistoryList> list_;
    bool retrying_ = false;
};
