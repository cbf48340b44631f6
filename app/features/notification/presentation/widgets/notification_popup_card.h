#pragma once

#include "features/notification/domain/entities/notification_item.h"

#include <QColor>
#include <QWidget>

#include <functional>

class CommonInkWell;
class ElidedLabel;
class ProviderContainer;

// The cross of a pop-up card (named "Close"). Elevated: centred in a 28 px disc with a small
// shadow, outside the card; plain: the bare icon with a 4 px margin.
class NotificationPopupCloseButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDisc = 28;

    NotificationPopupCloseButton(std::function<void()> onTap, bool elevated,
                                 QWidget* parent = nullptr);

    CommonInkWell* well() const { return well_; }
    bool isElevated() const { return elevated_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    bool elevated_;
    CommonInkWell* well_;
};

// The thin line from the close button down to the card's edge: down the right edge of its
// 16 × 25 area, then round a 4 px corner along the bottom to the left.
class ConnectorElbow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{16, 25};

    explicit ConnectorElbow(QWidget* parent = nullptr);

    QColor color() const { return color_; }
    // Repaints only when the colour changes.
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

// A notification that just arrived: avatar, title and, when there is one, the subtitle, on a
// card that opens it when tapped (screen readers see a button named by the title). The card
// sits 28 px down and 30 px in from the right; the close button sits in the top-right
// corner above it, joined to it by the elbow.
class NotificationPopupCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAvatarRadius = 22;
    static constexpr int kCardTop = 28;
    static constexpr int kCardRightInset = 30;
    static constexpr QPoint kElbowFromTopRight{14, 28};

    NotificationPopupCard(ProviderContainer& container, const NotificationItem& item,
                          std::function<void()> onClose, std::function<void()> onTap,
                          QWidget* parent = nullptr);

    CommonInkWell* body() const { return body_; }
    QWidget* box() const { return box_; }
    NotificationPopupCloseButton* closeButton() const { return close_; }
    ConnectorElbow* elbow() const { return elbow_; }
    ElidedLabel* titleLabel() const { return title_; }
    // Null when the item has no subtitle.
    ElidedLabel* subtitleLabel() const { return subtitle_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();

    QWidget* box_;
    CommonInkWell* body_;
    NotificationPopupCloseButton* close_;
    ConnectorElbow* elbow_;
    ElidedLabel* title_;
    ElidedLabel* subtitle_ = nullptr;
};
