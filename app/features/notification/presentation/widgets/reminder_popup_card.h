#pragma once

#include "features/notification/domain/entities/notification_item.h"

#include <QWidget>

#include <functional>

class ElidedLabel;
class NotificationPopupCloseButton;
class QLabel;

// A calendar reminder's card: it asks the user to confirm the reminder and can only be
// closed; tapping it does nothing.
class ReminderPopupCard : public QWidget {
    Q_OBJECT
public:
    // `iconPath`: the event kind's icon, shown in the 40 px badge.
    ReminderPopupCard(const NotificationItem& item, const QString& iconPath,
                      std::function<void()> onClose, QWidget* parent = nullptr);

    NotificationPopupCloseButton* closeButton() const { return close_; }
    QLabel* headingLabel() const { return heading_; }
    QLabel* lineLabel() const { return line_; }
    QLabel* dateLabel() const { return date_; }
    ElidedLabel* titleLabel() const { return title_; }
    // Null when the item has no subtitle.
    QLabel* subtitleLabel() const { return subtitle_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void restyle();

    NotificationPopupCloseButton* close_;
    QLabel* heading_;
    QLabel* line_;
    QLabel* date_;
    ElidedLabel* title_;
    QLabel* subtitle_ = nullptr;
};
