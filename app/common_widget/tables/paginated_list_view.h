#pragma once

#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QListView;
class QPushButton;
class AppLoadingIndicator;

// An endlessly scrolling list of a paged feed. The caller's model and
// delegate paint the items; near the end (`loadMoreThreshold` px) the list
// asks for the next page once, and asks again only after the caller's state
// has moved on (more items, loading finished, or a retry). The footer shows a
// spinner while loading, else a "Retry" button after a failed page.
class PaginatedListView : public QWidget {
    Q_OBJECT
public:
    explicit PaginatedListView(QWidget* parent = nullptr);

    QListView* view() const { return view_; }
    void setModel(QAbstractItemModel* model);
    void setOnLoadMore(std::function<void()> onLoadMore);
    void setOnRetry(std::function<void()> onRetry);
    void setLoadMoreThreshold(qreal threshold);
    void setIsLoadingMore(bool loading);
    // A non-empty error shows the retry footer.
    void setLoadMoreError(const QString& error);
    void clearLoadMoreError() { setLoadMoreError(QString()); }

    bool isLoadingMore() const { return loading_; }
    bool showsLoader() const;
    bool showsRetry() const;
    QPushButton* retryButton() const { return retry_; }

    // Asks for more when the list is scrolled near its end (also after a
    // change that leaves a short list).
    void checkLoadMore();

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateFooter();
    void rearm();
    void retranslate();

    QListView* view_;
    QWidget* footer_;
    AppLoadingIndicator* loader_;
    QPushButton* retry_;
    std::function<void()> onLoadMore_;
    std::function<void()> onRetry_;
    qreal threshold_ = 200;
    bool loading_ = false;
    QString error_;
    // Set once a request went out; cleared when the caller's state moves on.
    bool requested_ = false;
};
