#pragma once

#include "features/contact_book/domain/entities/contact.h"
#include "features/contact_book/presentation/widgets/contact_card.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>

#include <functional>
#include <memory>

class ImageCache;
class ImageCacheEntry;
class QTimer;

// One row of the list: the contact and what its card shows.
struct ContactListRow {
    Contact contact;
    ContactTrailing trailing;
    bool selected = false;

    bool operator==(const ContactListRow&) const = default;
};

// The contact book's list: paints only the cards on screen from its rows (one widget for
// any number of contacts), hit-tests the trailing actions by geometry, ends with a footer
// while a further page loads or failed, and is pulled down at its top to refresh. Without
// rows it shows the empty message. Screen readers see the cards as list items named by the
// display name, the trailing action as a named action.
class ContactListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Empty { noContactYet, noResults };
    enum class Footer { none, loading, failed };
    static constexpr int kGhostRows = 12;

    // `cache` may be null: avatars then show their initials.
    explicit ContactListView(std::shared_ptr<ImageCache> cache, QWidget* parent = nullptr);
    ~ContactListView() override;

    // Keeps the scroll position where it still fits.
    void setRows(QList<ContactListRow> rows);
    const QList<ContactListRow>& rows() const { return rows_; }
    void setEmpty(Empty empty);
    Empty empty() const { return empty_; }
    // `message` is the resolved text of a failed page.
    void setFooter(Footer footer, const QString& message = QString());
    Footer footer() const { return footer_; }
    QString footerMessage() const { return footerMessage_; }

    void setOnTap(std::function<void(const Contact&)> onTap);
    void setOnTrailing(std::function<void(const Contact&, ContactTrailing::Tap)> onTrailing);
    void setOnRetry(std::function<void()> onRetry);
    // Every scroll that ends within 200 px of the end.
    void setOnNearEnd(std::function<void()> onNearEnd);
    void setOnRefresh(std::function<void()> onRefresh);

    // Viewport geometry at the present scroll position.
    QRect rowRect(int row) const;
    QRect trailingRect(int row) const;
    QRect retryRect() const;
    std::pair<int, int> visibleRows() const;
    // What a tap on the card or its trailing action does; false when it offers none.
    bool activateTrailing(int row);
    void activateRow(int row);
    void retry();
    void refresh();
    // The localised name of a trailing action ("Chat", "Invite", "Retry").
    QString actionName(ContactTrailing::Tap tap) const;
    int lastPaintedRows() const { return lastPainted_; }
    int contentHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    int footerHeight() const;
    int rowAtY(int contentY) const;
    void relayout();
    void updateSpinner();
    void paintEmpty(QPainter& painter);
    void paintFooter(QPainter& painter, const QRect& rect);
    const QImage* photoOf(const Contact& contact);

    std::shared_ptr<ImageCache> cache_;
    QList<ContactListRow> rows_;
    Empty empty_ = Empty::noContactYet;
    Footer footer_ = Footer::none;
    QString footerMessage_;
    std::function<void(const Contact&)> onTap_;
    std::function<void(const Contact&, ContactTrailing::Tap)> onTrailing_;
    std::function<void()> onRetry_;
    std::function<void()> onNearEnd_;
    std::function<void()> onRefresh_;
    struct Photo {
        std::shared_ptr<ImageCacheEntry> entry;
        QImage image;
    };
    QHash<QString, Photo> photos_;
    QList<QString> photoOrder_;
    QTimer* spinner_;
    qreal spinAngle_ = 0;
    // Pull to refresh: where a press at the top started, and the wheel pulled past it.
    std::optional<int> pullFrom_;
    int wheelPull_ = 0;
    int lastPainted_ = 0;
};
