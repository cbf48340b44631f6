#pragma once

#include "features/notification/domain/entities/notification_item.h"

#include <QAbstractScrollArea>
#include <QDateTime>
#include <QFontMetrics>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QStringList>

#include <functional>
#include <optional>

class NotificationTexts;

// One day of the list: its title and its items in list order.
struct NotificationDateGroup {
    QString title;
    QList<NotificationItem> items;
};

// The list of one tab of the notification page: the day groups, each a card of tiles, painted
// from the items (one widget for any number of them), and a footer while a further page loads
// or failed. Screen readers see the tiles as list items named by their titles, the mark-read
// icon as a named action.
class NotificationListView : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Footer { none, loading, failed };
    // Which of the loaded items the list shows.
    enum class Filter { unread, read, all };
    static constexpr int kSideInset = 10;
    static constexpr int kNearEnd = 200;
    static constexpr int kIconCircle = 45;
    static constexpr int kReadIcon = 16;

    explicit NotificationListView(Filter filter, QWidget* parent = nullptr);
    ~NotificationListView() override;

    // Every loaded item (shared, not copied), of which the filter's are shown; the groups are
    // worked out against `now` (the current local time).
    void setItems(QList<NotificationItem> loaded, const QDateTime& now);
    Filter filter() const { return filter_; }
    // The items shown, in list order.
    int rowCount() const { return int(rows_.size()); }
    const NotificationItem& itemAt(int row) const { return loaded_.at(rows_.at(row)); }
    QStringList shownIds() const;
    // The title of the day group the row is shown under.
    QString dayTitleOf(int row) const;
    // The titles of the day groups shown, in order.
    const QStringList& groupTitles() const { return groupTitles_; }
    void setFooter(Footer footer, const QString& message = QString());
    Footer footer() const { return footer_; }

    void setOnTap(std::function<void(const NotificationItem&)> onTap);
    void setOnMarkRead(std::function<void(const NotificationItem&)> onMarkRead);
    void setOnRetry(std::function<void()> onRetry);
    // Every scroll position within 200 px of the end.
    void setOnNearEnd(std::function<void()> onNearEnd);

    // Viewport geometry of an item (an index into items()) at the present scroll position.
    QRect tileRect(int item) const;
    QRect readIconRect(int item) const;
    QRect retryRect() const;
    // The items on screen, as (first item, count).
    std::pair<int, int> visibleRows() const;
    void activateRow(int item);
    bool activateMarkRead(int item);
    void retry();
    QString markReadActionName() const;
    int contentHeight();
    int lastPaintedRows() const { return lastPainted_; }

    // "Today" for the current date, else "dd MMM yyyy" in English; groups in the order their
    // first item appears.
    static QList<NotificationDateGroup> groupByDate(const QList<NotificationItem>& items,
                                                    const QDateTime& now);
    // "N Min Ago" under an hour, "N Hr Ago" under a day, else "Mar 5"; a time ahead of `now`
    // counts as none passed.
    static QString formatTime(const QDateTime& createdAt, const QDateTime& now);
    static QString defaultBadgeLabel(NotificationType type, const NotificationTexts& texts);
    static QString badgeLabel(const NotificationItem& item, const NotificationTexts& texts);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;

private:
    // One painted entry: a group title or a tile.
    struct Entry {
        int top = 0;
        int height = 0;
        int item = -1; // -1: the title of group `group`
        int group = 0;
        bool firstInGroup = false;
        bool lastInGroup = false;
    };

    // What is kept of an item between layouts, while its texts and time stay the same.
    struct Measured {
        size_t textKey = 0;
        qint64 createdMs = 0;
        qint64 day = 0;
        int height = 0;
        // Measured at the present width; otherwise a one-line estimate.
        bool exact = false;
    };

    void relayout();
    void ensureLayout();
    Measured& measured(const NotificationItem& item);
    bool measureExactly(Entry& entry);
    void measureOnScreen();
    int textWidth() const;
    int entryAtY(int contentY) const;
    int footerHeight() const;
    void updateSpinner();
    void paintTile(QPainter& painter, const Entry& entry, const QRect& rect);
    void paintFooter(QPainter& painter, const QRect& rect);
    QPixmap iconOf(const QString& path, int side, const QColor& tint);

    Filter filter_;
    QList<NotificationItem> loaded_;
    QList<int> rows_;
    QDateTime now_;
    QStringList groupTitles_;
    QList<Entry> entries_;
    QList<int> entryOfItem_;
    bool dirty_ = true;
    int laidOutWidth_ = -1;
    int contentHeight_ = 0;
    // By item id, for the width they were measured at.
    QHash<QString, Measured> measured_;
    Footer footer_ = Footer::none;
    QString footerMessage_;
    std::function<void(const NotificationItem&)> onTap_;
    std::function<void(const NotificationItem&)> onMarkRead_;
    std::function<void()> onRetry_;
    std::function<void()> onNearEnd_;
    QHash<QString, QPixmap> icons_;
    std::optional<QFontMetrics> titleMetrics_;
    std::optional<QFontMetrics> subtitleMetrics_;
    class QTimer* spinner_;
    qreal spinAngle_ = 0;
    int lastPainted_ = 0;
};
