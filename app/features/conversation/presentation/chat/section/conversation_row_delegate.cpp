/*
 * Draws one conversation row directly with the painter, from left to right: background, avatar
 * circle, unread badge, then name and preview in the space that remains. The texts and flags come
 * from the roles of ConversationRowsModel, while colours and base font come from the style option.
 * The badge has to be laid out before the text, because its left edge decides where the text must
 * end.
 */
#include "features/conversation/presentation/chat/section/conversation_row_delegate.h"

#include "features/conversation/presentation/chat/section/conversation_rows_model.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kConversationRowPadding = 12;
constexpr QRgb kConversationBadgeColor = 0xFFEF4444;

} // namespace

QString ConversationRowDelegate::badgeText(int count) {
    return count > 99 ? QStringLiteral("99+") : QString::number(count);
}

// The height is the same for each row whatever its content, so the index is not needed.
QSize ConversationRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                        const QModelIndex&) const {
    return {option.rect.width(), kRowHeight};
}

void ConversationRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // The view shares this painter between rows, so the pen, brush, font and render hint changed
    // below are undone by the restore at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPalette& palette = option.palette;
    const QRect rect = option.rect;
    const bool selected = index.data(ConversationRowsModel::SelectedRole).toBool();
    // Selection wins over hover: a selected row under the mouse keeps its highlight tint.
    if (selected) {
        painter->fillRect(rect, palette.color(QPalette::Highlight).lighter(170));
    } else if (option.state & QStyle::State_MouseOver) {
        painter->fillRect(rect, palette.color(QPalette::AlternateBase));
    }

    // In a row 64 high the avatar of 40 gets (64 - 40) / 2 = 12 above and below, equal to the left
    // padding.
    const QRect avatar(rect.left() + kConversationRowPadding,
                       rect.top() + (rect.height() - kAvatarSize) / 2, kAvatarSize, kAvatarSize);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette.color(QPalette::Highlight));
    painter->drawEllipse(avatar);
    QFont letterFont = option.font;
    letterFont.setBold(true);
    painter->setFont(letterFont);
    painter->setPen(palette.color(QPalette::HighlightedText));
    painter->drawText(avatar, Qt::AlignCenter,
                      index.data(ConversationRowsModel::AvatarLetterRole).toString());

    // Right limit of the free space; it moves left when a badge is drawn.
    int right = rect.right() - kConversationRowPadding;
    const int unread = index.data(ConversationRowsModel::UnreadRole).toInt();
    if (unread > 0) {
        const QString text = badgeText(unread);
        const QFontMetrics metrics(letterFont);
        const int height = metrics.height() + 4;
        // The width never falls below the height, so a single digit sits in a circle and longer
        // text such as "99+" widens it to a capsule.
        const int width = qMax(height, metrics.horizontalAdvance(text) + 10);
        // QRect::right() is left + width - 1, hence the + 1 that makes the badge end exactly at
        // `right`.
        const QRect badge(right - width + 1, rect.top() + (rect.height() - height) / 2, width,
                          height);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor::fromRgba(kConversationBadgeColor));
        painter->drawRoundedRect(badge, height / 2.0, height / 2.0);
        painter->setPen(Qt::white);
        painter->drawText(badge, Qt::AlignCenter, text);
        right = badge.left() - 8;
    }

    const int textLeft = avatar.right() + kConversationRowPadding;
    // A very narrow row would give a negative width; it is held at 0.
    const int textWidth = qMax(0, right - textLeft);
    QFont nameFont = option.font;
    nameFont.setBold(unread > 0);
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics previewMetrics(option.font);
    // Centres name, a gap of 2 and preview as one block: with both fonts 16 high in a 64 row, top
    // is (64 - 16 - 16 - 2) / 2 = 15 below the row's edge.
    const int top =
        rect.top() + (rect.height() - nameMetrics.height() - previewMetrics.height() - 2) / 2;
    painter->setFont(nameFont);
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(
        QRect(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
    painter->setFont(option.font);
    painter->setPen(palette.color(QPalette::PlaceholderText));
    // Collapses line breaks and runs of spaces, so a message of several lines fits the single
    // preview line.
    const QString preview = index.data(ConversationRowsModel::PreviewRole).toString().simplified();
    painter->drawText(
        QRect(textLeft, top + nameMetrics.height() + 2, textWidth, previewMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter,
        previewMetrics.elidedText(preview, Qt::ElideRight, textWidth));
    painter->restore();
}
