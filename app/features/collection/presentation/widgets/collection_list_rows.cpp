/*
 * Stores the collection rows and paints them. The model holds the collections, the highlighted id
 * and the word shown after a count, and tells attached views what changed. The delegate does not
 * go through the model's roles: it casts the index's model back to CollectionListModel and reads
 * the whole collection from it, so it has to be used on a view that is set directly on this model,
 * with no proxy in between.
 */
#include "features/collection/presentation/widgets/collection_list_rows.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QPainter>

// Compares the ids position by position. Going from ids a, b to a, b with a new title on b only
// reports changed data, while b, a or a, b, c resets the model, which makes views drop their
// selection and current index.
void CollectionListModel::setRows(QList<Collection> rows) {
    bool sameIds = rows.size() == rows_.size();
    for (qsizetype i = 0; sameIds && i < rows.size(); ++i) {
        // Reading rows_ at the same position stays in range because sameIds starts out false when
        // the sizes differ, which ends the loop before its first pass.
        sameIds = rows.at(i).id == rows_.at(i).id;
    }
    if (!sameIds) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    rows_ = std::move(rows);
    // With no rows the last index would be row -1, so an empty list reports nothing.
    if (!rows_.isEmpty()) {
        emit dataChanged(index(0), index(int(rows_.size()) - 1));
    }
}

void CollectionListModel::setHighlightedId(const QString& id) {
    if (highlighted_ == id) {
        return;
    }
    highlighted_ = id;
    // The range spans all rows because two of them can change at once: the one losing the
    // highlight and the one gaining it.
    if (!rows_.isEmpty()) {
        emit dataChanged(index(0), index(int(rows_.size()) - 1), {HighlightedRole});
    }
}

// Only stores the word; countText reads it on each call, so the next paint or accessibility query
// uses it.
void CollectionListModel::setChatsLabel(QString label) {
    chats_ = std::move(label);
}

QString CollectionListModel::countText(const Collection& collection) const {
    return QString::number(collection.conversationsCount.value_or(0)) + QLatin1Char(' ') + chats_;
}

int CollectionListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : int(rows_.size());
}

QVariant CollectionListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.size()) {
        return {};
    }
    const Collection& collection = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return collection.title;
    case Qt::AccessibleDescriptionRole:
        return countText(collection);
    case IdRole:
        return collection.id;
    case HighlightedRole:
        return collection.id == highlighted_;
    default:
        return {};
    }
}

QSize CollectionListItem::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), kRowHeight);
}

void CollectionListItem::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const auto* model = static_cast<const CollectionListModel*>(index.model());
    const Collection& collection = model->at(index.row());
    const AppThemeData& theme = ThemeController::themeOf(option.widget);
    const bool dark = theme.colorScheme.isDark();
    const QColor onSurface = theme.colorScheme.onSurface;
    const QRectF rect = option.rect;
    // Paired with the restore at the end, so the pen, brush, font and render hint set here don't
    // leak into the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (collection.id == model->highlightedId()) {
        QColor tint = theme.colorScheme.primary;
        tint.setAlphaF(0.06);
        painter->fillRect(rect, tint);
    }
    constexpr qreal padding = 16;
    constexpr qreal gap = 12;
    // Centres the badge vertically: in a row 64 high, (64 - 40) / 2 leaves 12 above and below.
    const QRectF badge(rect.left() + padding, rect.top() + (rect.height() - kBadgeSize) / 2,
                       kBadgeSize, kBadgeSize);
    // A dark theme gets the text colour at 8 % opacity, a light one a fixed opaque tint.
    QColor badgeColor = dark ? onSurface : QColor(0xFFEBEDFF);
    if (dark) {
        badgeColor.setAlphaF(0.08);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(badgeColor);
    painter->drawEllipse(badge);
    QFont emoji = option.font;
    emoji.setPixelSize(20);
    painter->setFont(emoji);
    painter->setPen(onSurface);
    painter->drawText(badge, Qt::AlignCenter, collection.icon);

    // The formatter takes text, so the time goes through an ISO string; a collection without a
    // creation time leaves this empty and no time is drawn.
    const QString time = collection.createdAt
                             ? UtilDateTimeParser::formatChatTimestamp(
                                   collection.createdAt->toString(Qt::ISODateWithMs))
                             : QString();
    const QFont small = withTextStyle(option.font, AppTextStyle{12, 400});
    // Includes the gap before the time, so a missing time gives its whole space to the title. In a
    // row 400 wide starting at 0, the badge ends at 56 and the text starts at 68; a time 40 wide
    // reserves 52, leaving 400 - 16 - 52 - 68 = 264 for the text.
    const qreal timeWidth = time.isEmpty() ? 0 : QFontMetricsF(small).horizontalAdvance(time) + gap;
    const qreal textLeft = badge.right() + gap;
    // Clamped because a very narrow row would give a negative width.
    const qreal textWidth = std::max<qreal>(0, rect.right() - padding - timeWidth - textLeft);

    const QFont titleFont = withTextStyle(option.font, AppTextStyle{15, 600});
    const QFont countFont = withTextStyle(option.font, AppTextStyle{13, 400});
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF countMetrics(countFont);
    // Title and count are centred as one block, with 2 pixels between the two lines.
    const qreal block = titleMetrics.height() + 2 + countMetrics.height();
    const qreal top = rect.top() + (rect.height() - block) / 2;
    painter->setFont(titleFont);
    painter->setPen(onSurface);
    painter->drawText(QRectF(textLeft, top, textWidth, titleMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(collection.title, Qt::ElideRight, textWidth));
    QColor faded = onSurface;
    faded.setAlphaF(0.6);
    painter->setFont(countFont);
    painter->setPen(faded);
    painter->drawText(
        QRectF(textLeft, top + titleMetrics.height() + 2, textWidth, countMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        countMetrics.elidedText(model->countText(collection), Qt::ElideRight, textWidth));
    // Uses the faded pen still set from the count line. The gap is taken off timeWidth again, so
    // the rectangle is as wide as the text itself.
    if (!time.isEmpty()) {
        painter->setFont(small);
        painter->drawText(QRectF(rect.right() - padding - timeWidth + gap, rect.top(),
                                 timeWidth - gap, rect.height()),
                          Qt::AlignRight | Qt::AlignVCenter, time);
    }
    painter->restore();
}
