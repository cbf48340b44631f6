#pragma once

#include <QDateTime>
#include <QWidget>

class CommonTooltip;
class ElidedLabel;

// When a pending item goes out: the local time as "dd MMM yyyy hh:mm a" and an
// alarm icon on a light brand tint, cut with an ellipsis when short of room;
// hovering shows `tooltip`.
class PendingSchedulePill : public QWidget {
    Q_OBJECT
public:
    PendingSchedulePill(const QDateTime& scheduledAt, const QString& tooltip,
                        QWidget* parent = nullptr);

    QDateTime scheduledAt() const { return scheduledAt_; }
    QString tooltip() const;
    // The full text; the label may show less.
    QString text() const { return text_; }
    // What the label shows at its current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QDateTime scheduledAt_;
    QString text_;
    ElidedLabel* label_ = nullptr;
    CommonTooltip* tooltip_ = nullptr;
};
