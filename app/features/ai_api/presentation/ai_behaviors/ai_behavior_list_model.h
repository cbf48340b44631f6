#pragma once

#include "features/ai_api/domain/entities/ai_behavior.h"

#include <QAbstractListModel>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <functional>

// The loaded behaviours of one list, filtered by the search text (case-insensitive
// containment in the name; only the loaded rows are searched).
class AiBehaviorListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit AiBehaviorListModel(QObject* parent = nullptr);

    void setItems(const QList<AiBehavior>& items);
    void setQuery(const QString& query);
    const QString& query() const { return query_; }
    int loadedCount() const { return int(items_.size()); }
    const AiBehavior& behaviorAt(int row) const;
    // Whether `row` shows the last loaded behaviour.
    bool isLastLoaded(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void refilter();

    QList<AiBehavior> items_;
    QStringList lowerNames_;
    QString query_;
    QList<int> shown_;
};

// Paints one row: the default avatar, the name and, for editors, the edit icon. Tells
// when the last loaded row is painted, which is where the next page is asked for.
class AiBehaviorItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kCardHeight = 56;
    static constexpr int kGap = 5;
    static constexpr int kEditIcon = 20;

    explicit AiBehaviorItemDelegate(QObject* parent = nullptr);

    void setCanEdit(bool canEdit) { canEdit_ = canEdit; }
    bool canEdit() const { return canEdit_; }
    void setOnEdit(std::function<void(const AiBehavior&)> onEdit) { onEdit_ = std::move(onEdit); }
    void setOnLastRowPainted(std::function<void()> onLast) { onLast_ = std::move(onLast); }
    // The edit icon's box inside a row's rectangle.
    static QRect editIconRect(const QRect& row);
    int paintedRows() const { return painted_; }
    void resetPaintedRows() { painted_ = 0; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // Every row draws the same card and avatar: drawn once per size, colours and pixel
    // ratio, then copied. Stroking a row-wide rounded outline and the avatar's picture
    // anew for each row was most of a keystroke's repaint.
    const QPixmap& cardImage(const QSize& size, const QColor& fill, const QColor& outline,
                             qreal ratio) const;
    const QPixmap& avatarImage(int side, qreal ratio, const QColor& ink) const;

    bool canEdit_ = false;
    std::function<void(const AiBehavior&)> onEdit_;
    std::function<void()> onLast_;
    mutable int painted_ = 0;
    mutable QPixmap card_;
    mutable QString cardKey_;
    mutable QPixmap avatar_;
    mutable QString avatarKey_;
};
