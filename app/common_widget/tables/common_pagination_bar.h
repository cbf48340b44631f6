#pragma once

#include <QList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;

// The footer of page-numbered lists: "Showing 31–60 of 95", the previous
// chevron, a window of at most five page buttons around the current page and
// the next chevron. Shows nothing when there are no items.
class CommonPaginationBar : public QWidget {
    Q_OBJECT
public:
    explicit CommonPaginationBar(QWidget* parent = nullptr);

    // `currentPage` is 1-based.
    void setPagination(int currentPage, int totalPages, int totalItems, int perPage);
    void setOnPageChanged(std::function<void(int page)> onPageChanged);

    int currentPage() const { return currentPage_; }
    // The page numbers shown now.
    QList<int> shownPages() const { return visiblePages(currentPage_, totalPages_); }
    QString rangeText() const;
    bool canGoBack() const { return currentPage_ >= 2; }
    bool canGoForward() const { return currentPage_ < totalPages_; }

    // At most five consecutive pages, centred on the current one where
    // possible and pushed inwards at the ends.
    static QList<int> visiblePages(int currentPage, int totalPages);

    static constexpr int kButtonSize = 34;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void request(int page);
    QWidget* pageButton(int page);
    QWidget* chevron(const QString& iconPath, bool enabled, int page);

    int currentPage_ = 1;
    int totalPages_ = 0;
    int totalItems_ = 0;
    int perPage_ = 1;
    std::function<void(int)> onPageChanged_;
    QLabel* range_;
    QWidget* buttons_;
    QHBoxLayout* buttonsLayout_;
};
