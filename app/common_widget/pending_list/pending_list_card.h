#pragma once

#include <QAbstractButton>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class AppLoadingIndicator;
class PendingSchedulePill;
class QLabel;

// A round icon button of the pending cards (edit, delete).
class PendingCircleButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kSize = 30;

    PendingCircleButton(const QString& iconPath, QWidget* parent = nullptr);

    void setFill(const QColor& fill);
    void setIconColor(const QColor& color);
    // A spinner replaces the icon and taps do nothing.
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    AppLoadingIndicator* spinner() const { return spinner_; }

    QSize sizeHint() const override { return QSize(kSize, kSize); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString iconPath_;
    QColor fill_;
    QColor iconColor_;
    bool busy_ = false;
    AppLoadingIndicator* spinner_ = nullptr;
};

struct PendingListCardParams {
    QDateTime timestamp;
    // Taken over by the card.
    QWidget* metaRow = nullptr;
    std::optional<QString> title;
    // Taken over by the card.
    QWidget* body = nullptr;
    std::function<void()> onEdit;
    // Gets the edit button and gives what to show instead (a gate around it),
    // or null to keep the plain button.
    std::function<QWidget*(QWidget* editButton)> editWrapper;
    std::function<void()> onDelete;
    bool isDeleting = false;
    // Taken over by the card.
    PendingSchedulePill* schedulePill = nullptr;
};

// One saved-but-unpublished item of a pending list: when it was saved, an
// optional meta row, its title and preview, then edit, delete and, for a
// scheduled item, when it goes out.
class PendingListCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 12;
    static constexpr qreal kRadius = 8;

    explicit PendingListCard(PendingListCardParams params, QWidget* parent = nullptr);

    QLabel* timestampLabel() const { return timestamp_; }
    // Null when there is no title or it is empty.
    QLabel* titleLabel() const { return title_; }
    PendingCircleButton* editButton() const { return edit_; }
    PendingCircleButton* deleteButton() const { return delete_; }
    // What the action row shows for editing: the button or its wrapper.
    QWidget* editSlot() const { return editSlot_; }
    PendingSchedulePill* schedulePill() const { return pill_; }

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void retranslate();

    QLabel* timestamp_ = nullptr;
    QLabel* title_ = nullptr;
    PendingCircleButton* edit_ = nullptr;
    PendingCircleButton* delete_ = nullptr;
    QWidget* editSlot_ = nullptr;
    PendingSchedulePill* pill_ = nullptr;
};
