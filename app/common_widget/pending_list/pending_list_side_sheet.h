#pragma once

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class CommonInkWell;
class PaginatedListView;
class ElidedLabel;
class QLabel;
class QStandardItemModel;
class QStackedLayout;

struct PendingListSheetParams {
    // Without one the header holds only the close button.
    std::optional<QString> title;
    bool isLoading = false;
    int itemCount = 0;
    // Builds the item at an index (normally a PendingListCard).
    std::function<QWidget*(QWidget* context, int index)> itemBuilder;
    bool isLoadingMore = false;
    std::optional<QString> loadMoreError;
    std::function<void()> onLoadMore;
    std::function<void()> onRetryLoadMore;
    QString emptyTitle;
    std::optional<QString> emptySubtitle;
    std::optional<QString> error;
    std::function<void()> onRetry;
};

// The side sheet in which a feature lists its drafts and scheduled items: a
// header with the title and a close button, then a spinner, an error with
// retry, an empty state or the paged list of items, whichever applies. It
// keeps no data: the feature passes its list state again on every change.
class PendingListSideSheet : public QWidget {
    Q_OBJECT
public:
    enum class Body { loading, error, empty, list };

    explicit PendingListSideSheet(PendingListSheetParams params, QWidget* parent = nullptr);

    // Shows a new list state; the list keeps its scroll position.
    void setParams(PendingListSheetParams params);

    // The first case that holds: loading with no items, an error with no
    // items, no items, else the list.
    static Body bodyFor(const PendingListSheetParams& params);

    // Opens `sheet` on the right of `context`'s window: part of its width on a desktop, all of
    // it otherwise.
    static QCoro::Task<void> openBeside(QWidget* context, QWidget* sheet);
    // Asks, in the red of a delete, whether to delete one item; true once confirmed.
    static QCoro::Task<bool> confirmDelete(QWidget* context, QString title, QString message);
    // Closes the sheet `from` sits in, then runs `then` (taken first: closing deletes the sheet
    // that owns it).
    static void closeThen(QWidget* from, std::function<void()> then);
    Body body() const { return body_; }

    ElidedLabel* titleLabel() const { return title_; }
    CommonInkWell* closeButton() const { return close_; }
    // The body now shown.
    QWidget* bodyWidget() const { return bodyWidget_; }
    // Null unless the list is shown.
    PaginatedListView* list() const { return list_; }
    // The built item at `index` (null when not built).
    QWidget* itemWidget(int index) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void fillList();
    void retranslate();
    QWidget* buildEmpty();

    PendingListSheetParams params_;
    Body body_ = Body::empty;
    ElidedLabel* title_ = nullptr;
    CommonInkWell* close_ = nullptr;
    QWidget* bodyHost_ = nullptr;
    QWidget* bodyWidget_ = nullptr;
    PaginatedListView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QList<QWidget*> items_;
};
