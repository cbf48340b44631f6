#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QPointer>
#include <QStyledItemDelegate>

#include <optional>

struct MeetingMinuteListState;
class QAbstractItemView;
class QVariantAnimation;

// The rows of the day's list: one per listed minute, then the load-more footer while a
// further page loads or failed to.
class MeetingMinuteListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        FooterRole = Qt::UserRole + 1,
        SelectedRole,
        MinuteIdRole,
    };

    explicit MeetingMinuteListModel(QObject* parent = nullptr);

    // Appended pages become inserted rows and a moved selection repaints rows, so the view
    // keeps its scroll position; any other change of the minutes resets the rows.
    void setState(const MeetingMinuteListState& state, const std::optional<QString>& selectedId);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int minuteCount() const { return minutes_.size(); }
    const MeetingMinute* minuteAt(int row) const;
    bool hasFooter() const { return footer_; }
    bool isFooter(int row) const { return footer_ && row == minutes_.size(); }
    const std::optional<QString>& loadMoreError() const { return loadMoreError_; }
    const std::optional<QString>& selectedId() const { return selectedId_; }

signals:
    // The footer appeared, went, or changed between loading and failed.
    void footerChanged();

private:
    QList<MeetingMinute> minutes_;
    std::optional<QString> selectedId_;
    bool footer_ = false;
    std::optional<QString> loadMoreError_;
};

// Paints the minutes as cards with their hover wash and ink ripple; the footer row is left
// to the widget the list places on it. Card heights are kept per minute for the width they
// were measured at.
class MeetingMinuteListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit MeetingMinuteListDelegate(QObject* parent = nullptr);

    // Cards not selected are drawn at 70 % on desktop.
    void setDimUnselected(bool dim) { dimUnselected_ = dim; }
    bool dimUnselected() const { return dimUnselected_; }
    // Rings the current card: the keyboard moves through the list.
    void setShowFocus(bool show) { showFocus_ = show; }
    // The footer row's height for its two looks.
    static int footerHeight(bool failed);
    // Forgets measured heights (the texts or the fonts changed).
    void clearHeights();

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Counts cards painted, for the benchmark of the scrolling list.
    int paintedCards() const { return painted_; }
    void resetPaintedCards() { painted_ = 0; }

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    bool dimUnselected_ = false;
    bool showFocus_ = false;
    mutable QHash<QString, int> heights_;
    mutable int heightsWidth_ = -1;
    mutable int painted_ = 0;
    QPointer<QAbstractItemView> rippleView_;
    QPersistentModelIndex rippleIndex_;
    QPoint rippleCentre_;
    qreal rippleProgress_ = 0;
    QVariantAnimation* ripple_;
};
