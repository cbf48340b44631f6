#pragma once

#include "features/conversation/domain/entities/core_memory.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

// What the announcement controls read off one announcement.
struct AnnouncementValues {
    // Only "sent" is released; every other status, drafts included, counts as scheduled.
    static bool isReleased(const CoreMemory& item) { return item.status == QLatin1String("sent"); }
    // Scheduled and not yet sent.
    static bool isWaiting(const CoreMemory& item) {
        return item.scheduledAt.has_value() && !item.sentAt.has_value();
    }
    // The schedule while waiting, else the creation time.
    static QDateTime shownDate(const CoreMemory& item) {
        return isWaiting(item) ? *item.scheduledAt : item.createdAt;
    }
    static bool isEdited(const CoreMemory& item) { return item.updatedAt > item.createdAt; }
    // The body's plain text on one line.
    static QString previewText(const CoreMemory& item);
    // "Edited " (when edited) and "Scheduled for: " (when waiting) before the shown date.
    static QString datePrefix(const CoreMemory& item, const QWidget* context);
};

// A pill with "RELEASED" in green, else "SCHEDULED" in amber.
QWidget* buildAnnouncementStatusBadge(const CoreMemory& item, QWidget* parent);
// "Forced To" in orange on a pale yellow pill.
QWidget* buildAnnouncementForcedBadge(QWidget* parent);

// One announcement in a list: the round mark, the title, the preview lines, the date line and
// the tags; the compact form (the mobile feed) keeps the "Forced To" badge on the date line.
class AnnouncementCard : public QWidget {
    Q_OBJECT
public:
    AnnouncementCard(CoreMemory item, std::function<void()> onTap, bool selected, bool compact,
                     int previewLines, QWidget* parent = nullptr);

    const CoreMemory& item() const { return item_; }
    void tap();
    bool isSelected() const { return selected_; }
    QLabel* dateLine() const { return date_; }
    // The corner badge of the full form; null when compact or not forced.
    QWidget* cornerBadge() const { return cornerBadge_; }
    // The badge on the date line of the compact form; null otherwise.
    QWidget* inlineBadge() const { return inlineBadge_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CoreMemory item_;
    std::function<void()> onTap_;
    bool selected_ = false;
    QLabel* date_ = nullptr;
    QWidget* cornerBadge_ = nullptr;
    QWidget* inlineBadge_ = nullptr;
};
