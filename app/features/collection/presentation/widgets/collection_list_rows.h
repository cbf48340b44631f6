#pragma once

#include "features/collection/domain/entities/collection.h"

#include <QAbstractListModel>
#include <QList>
#include <QStyledItemDelegate>

// The collections of the list in display order, with the row to highlight.
class CollectionListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1, HighlightedRole };

    using QAbstractListModel::QAbstractListModel;

    // Rows of unchanged identity are updated in place, so the view keeps its scroll position.
    void setRows(QList<Collection> rows);
    void setHighlightedId(const QString& id);
    // " Chats" after the count, in the current language.
    void setChatsLabel(QString label);

    const QList<Collection>& rows() const { return rows_; }
    const Collection& at(int row) const { return rows_.at(row); }
    const QString& highlightedId() const { return highlighted_; }
    // "3 Chats"; a collection without a count has 0.
    QString countText(const Collection& collection) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<Collection> rows_;
    QString highlighted_;
    QString chats_ = QStringLiteral("Chats");
};

// Paints a collection row (rows are painted, never one widget each): the round badge with
// the icon, the title, the chat count, the creation time at the right, the highlight.
class CollectionListItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 64;
    static constexpr qreal kBadgeSize = 40;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
