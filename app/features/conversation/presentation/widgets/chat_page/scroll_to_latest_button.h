#pragma once

#include <QAbstractButton>

// The round button back to the newest message: a 42 px circle with a down arrow and, above
// 0, a badge with the unread count over its top-right corner ("99+" from 100).
class ScrollToLatestButton : public QAbstractButton {
    Q_OBJECT
public:
    ScrollToLatestButton(const QString& accessibilityLabel, QWidget* parent = nullptr);

    void setCount(int count);
    int count() const { return count_; }
    static QString badgeText(int count);

    QSize sizeHint() const override;

    // Where the circle and the count's badge are drawn.
    QRectF circleRect() const;
    QRectF badgeRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    int count_ = 0;
};
