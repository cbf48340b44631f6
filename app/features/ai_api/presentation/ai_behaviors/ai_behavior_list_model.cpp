/*
 * Holds the loaded behaviours, narrows them to those matching the search text, and draws each
 * match as a card. New items or a new query rebuild a list of indices into the loaded items, and
 * rows are looked up through that list, so a row number is not a position in the loaded data. The
 * delegate paints from the model and reports two events through callbacks: a release on the edit
 * icon, and the painting of the row that holds the last loaded item. It keeps one card picture and
 * one avatar picture, redrawn when their key changes.
 */
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_list_model.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

AiBehaviorListModel::AiBehaviorListModel(QObject* parent) : QAbstractListModel(parent) {
}

// The lower-case names are built once here so that a keystroke need not convert them again. They
// must stay parallel to items_, since refilter uses one index for both, and all of it changes
// inside the reset so that views do not read a half-updated model.
void AiBehaviorListModel::setItems(const QList<AiBehavior>& items) {
    beginResetModel();
    items_ = items;
    lowerNames_.clear();
    lowerNames_.reserve(items_.size());
    for (const AiBehavior& item : items_) {
        lowerNames_.append(item.name.toLower());
    }
    refilter();
    endResetModel();
}

void AiBehaviorListModel::setQuery(const QString& query) {
    if (query == query_) {
        return;
    }
    beginResetModel();
    query_ = query;
    refilter();
    endResetModel();
}

// Call between beginResetModel and endResetModel, as it changes the row count. With "Alpha",
// "Beta" and "Gamma" loaded, the query "ET" becomes "et", matches only "beta" and leaves shown_ as
// {1}; an empty query keeps all three.
void AiBehaviorListModel::refilter() {
    shown_.clear();
    const QString needle = query_.toLower();
    for (int i = 0; i < lowerNames_.size(); ++i) {
        if (needle.isEmpty() || lowerNames_[i].contains(needle)) {
            shown_.append(i);
        }
    }
}

// The row must be within 0 and rowCount() - 1, as nothing is checked here. The reference points
// into items_ and does not outlive the next setItems.
const AiBehavior& AiBehaviorListModel::behaviorAt(int row) const {
    return items_[shown_[row]];
}

// Compares the position in items_, not the row. Of three loaded items, a filter leaving shown_ as
// {2} makes row 0 the last loaded one, while {1} gives no such row.
bool AiBehaviorListModel::isLastLoaded(int row) const {
    return row >= 0 && row < shown_.size() && shown_[row] == items_.size() - 1;
}

int AiBehaviorListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_.size());
}

QVariant AiBehaviorListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_.size()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return behaviorAt(index.row()).name;
    }
    return {};
}

AiBehaviorItemDelegate::AiBehaviorItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {
}

QRect AiBehaviorItemDelegate::editIconRect(const QRect& row) {
    const QRect card = row.adjusted(0, 0, 0, -kGap);
    // QRect::right() is left + width - 1, hence the + 1. A row of 300x61 at the origin has a card
    // of 300x56, so x = 299 - 16 - 20 + 1 = 264 and the icon ends at 283, 16 px inside the edge; y
    // = 27 - 10 + 1 = 18.
    return {card.right() - 16 - kEditIcon + 1, card.center().y() - kEditIcon / 2 + 1, kEditIcon,
            kEditIcon};
}

void AiBehaviorItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    ++painted_;
    const QWidget* view = option.widget;
    const AppThemeData& theme = ThemeController::themeOf(view);
    const QRect card = option.rect.adjusted(0, 0, 0, -kGap);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawPixmap(card.topLeft(), cardImage(card.size(), theme.colorScheme.surface,
                                                  appColors(theme).divider, ratio));
    const QRectF avatar(card.left() + 16, card.center().y() - 16 + 1, 32, 32);
    // The icon strokes in the text colour (black on the dark card otherwise).
    painter->drawPixmap(avatar.topLeft(), avatarImage(32, ratio, theme.colorScheme.onSurface));
    const int nameLeft = int(avatar.right()) + 16;
    // The name stops 12 px before the edit icon, or 16 px before the card's edge without it;
    // longer names are elided to what remains.
    const int nameRight = canEdit_ ? editIconRect(option.rect).left() - 12 : card.right() - 16;
    painter->setFont(AppTheme::font(theme, AppTextStyle{14, 500, 1.2}));
    painter->setPen(theme.colorScheme.onSurface);
    const QRect nameBox(nameLeft, card.top(), qMax(0, nameRight - nameLeft), card.height());
    const QString name = index.data(Qt::DisplayRole).toString();
    painter->drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
                      painter->fontMetrics().elidedText(name, Qt::ElideRight, nameBox.width()));
    if (canEdit_) {
        CommonSvg::paint(*painter, editIconRect(option.rect),
                         QStringLiteral("assets/svgs/edit.svg"), appColors(theme).brandText);
    }
    painter->restore();
    // Reported after the painter is restored, but still within the view's paint pass, so the
    // callback should defer any work that changes the model or the widgets.
    const auto* model = qobject_cast<const AiBehaviorListModel*>(index.model());
    if (model && onLast_ && model->isLastLoaded(index.row())) {
        onLast_();
    }
}

const QPixmap& AiBehaviorItemDelegate::cardImage(const QSize& size, const QColor& fill,
                                                 const QColor& outline, qreal ratio) const {
    const QString key = QStringLiteral("%1x%2 %3 %4 %5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(fill.rgba())
                            .arg(outline.rgba())
                            .arg(ratio);
    // A single entry is kept, so a new width, colour or pixel ratio replaces the picture. It is
    // allocated in device pixels but drawn in logical ones: 300x56 at ratio 1.5 takes 450x84.
    if (key != cardKey_) {
        cardKey_ = key;
        card_ = QPixmap((QSizeF(size) * ratio).toSize());
        card_.setDevicePixelRatio(ratio);
        card_.fill(Qt::transparent);
        QPainter painter(&card_);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 8, 8);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(outline, 1));
        painter.drawPath(shape);
    }
    return card_;
}

const QPixmap& AiBehaviorItemDelegate::avatarImage(int side, qreal ratio, const QColor& ink) const {
    const QString key = QStringLiteral("%1 %2 %3").arg(side).arg(ratio).arg(ink.rgba());
    if (key != avatarKey_) {
        avatarKey_ = key;
        avatar_ = QPixmap((QSizeF(side, side) * ratio).toSize());
        avatar_.setDevicePixelRatio(ratio);
        avatar_.fill(Qt::transparent);
        QPainter painter(&avatar_);
        painter.setRenderHint(QPainter::Antialiasing);
        CommonSvg::paint(painter, QRectF(0, 0, side, side),
                         QStringLiteral("assets/svgs/ai_avatar/default.svg"), ink);
    }
    return avatar_;
}

QSize AiBehaviorItemDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    // 56 + 5 = 61 px. The gap is part of the row, and paint and editIconRect take it off again to
    // find the card.
    return {0, kCardHeight + kGap};
}

bool AiBehaviorItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                         const QStyleOptionViewItem& option,
                                         const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease && canEdit_ && onEdit_) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* list = qobject_cast<AiBehaviorListModel*>(model);
        // The 20 px icon answers within 6 px around it, a 32x32 target.
        if (list && editIconRect(option.rect)
                        .adjusted(-6, -6, 6, 6)
                        .contains(mouse->position().toPoint())) {
            // Copied because the callback may lead to setItems, which would leave a reference into
            // the model dangling.
            const AiBehavior behavior = list->behaviorAt(index.row());
            onEdit_(behavior);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
