/*
 * Measures, lays out and paints a ticket card without creating widgets. heightFor() finds the
 * height from the title's advance without breaking any text, lay() works out the boxes and fitted
 * texts for one width, and paint() draws that result at an origin. heightFor() and lay() add up
 * the same rows and gaps separately, so a change to one needs the same change in the other, and
 * both need the same Style. paint() takes only the requester's name and profile from the ticket;
 * the other texts come from the layout, which has to be made anew when they change.
 */
#include "features/request_ticket/presentation/widgets/board/ticket_board_card.h"

#include "features/request_ticket/presentation/widgets/board/ticket_chips.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "utils/format/util_date_time_parser.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr int kTicketDividerGap = 10;
constexpr int kTicketCreatedGap = 8;

// The title in at most two lines, the second elided.
int layTicketTitle(const QString& title, const QFont& font, qreal width, PaintedTextLine* lines) {
    if (title.isEmpty()) {
        return 0;
    }
    // The text layout only finds where the first line breaks; the drawn lines are built separately
    // as PaintedTextLine objects.
    QTextLayout layout(title, font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    const int cut = first.textLength();
    // The whole title can fit here although its advance was over the width, since a trailing space
    // does not count against the line. One line is then filled, while lay() still reserves two.
    if (cut >= title.size()) {
        lines[0] = PaintedTextLine(title, font);
        return 1;
    }
    // Trimming drops the space at the break, so the second line starts flush left.
    lines[0] = PaintedTextLine(title.left(cut).trimmed(), font);
    lines[1] = PaintedTextLine(
        QFontMetricsF(font).elidedText(title.mid(cut).trimmed(), Qt::ElideRight, width), font);
    return 2;
}

} // namespace

TicketBoardCard::Style TicketBoardCard::styleFor(const AppThemeData& theme) {
    return Style{painted_pill::chipFont(theme), AppTheme::font(theme, AppTextStyle{14, 600}),
                 AppTheme::font(theme, AppTextStyle{13, 500}),
                 AppTheme::font(theme, AppTextStyle{12, 400})};
}

QString TicketBoardCard::metaText(const WorkRequest& ticket) {
    const QString client = ticket.clientName.value_or(QString()).trimmed();
    return client.isEmpty() ? ticket.templateName : client;
}

QString TicketBoardCard::metaIcon(const WorkRequest& ticket) {
    return ticket.clientName.value_or(QString()).trimmed().isEmpty()
               ? QStringLiteral("assets/svgs/ticket_icon.svg")
               : QStringLiteral("assets/svgs/briefcase_icon.svg");
}

// The advance depends on the title and the font but not on the card width, so one measurement
// serves heightFor() at any width.
qreal TicketBoardCard::titleAdvance(const WorkRequest& ticket, const Style& style) {
    return QFontMetricsF(style.title).horizontalAdvance(ticket.title);
}

// Follows the rows of lay() in order. A one-line title without a due date gives 12 + 8 + 8 + 20 +
// 41 + 12 = 101 plus two chip heights, where 41 is the divider with its gaps and the avatar row.
int TicketBoardCard::heightFor(const WorkRequest& ticket, qreal titleAdvance, int width) {
    const qreal inner = width - 2 * kPadding;
    int height = kPadding + painted_pill::kChipHeight + kRowGap + painted_pill::kChipHeight;
    // A width of 260 leaves 236 inside the padding: an advance of 236 counts one line, 237 counts
    // two, and 900 still two because the second line is elided.
    const int titleLines = ticket.title.isEmpty() ? 0 : (titleAdvance <= inner ? 1 : 2);
    // The gap counts even for an empty title, as lay() has already moved past it after row 2.
    height += kRowGap + titleLines * kTitleLineHeight;
    if (ticket.dueDate) {
        height += kRowGap + painted_pill::kChipHeight;
    }
    height += kTicketDividerGap + 1 + kTicketDividerGap + kAvatarSize;
    return height + kPadding;
}

// The due pill is laid out against `now` and the colours and texts of the moment, so a kept layout
// goes on showing them until the card is laid out again.
std::shared_ptr<const TicketBoardCard::Layout> TicketBoardCard::lay(const WorkRequest& ticket,
                                                                    int width, const Style& style,
                                                                    const AppThemeData& theme,
                                                                    const AppLocalizations& texts,
                                                                    const QDateTime& now) {
    auto layout = std::make_shared<Layout>();
    layout->width = width;
    const qreal left = kPadding;
    // Below a width of 24 the padding alone is wider than the card; the clamp keeps later widths
    // from going negative.
    const qreal inner = std::max(0, width - 2 * kPadding);
    const qreal chip = painted_pill::kChipHeight;
    qreal y = kPadding;

    // Row 1: the reference chip shrinks to leave the priority chip its width.
    const PaintedPillLook priority = RequestTicketPriorityChip::look(ticket, theme, texts);
    // Measured first because the priority chip has first claim on the row. With 236 inside and a
    // priority chip of 70, the reference chip gets at most 236 - 70 - 8 = 158.
    const qreal priorityWidth = std::min(inner, painted_pill::naturalWidth(priority, style.chip));
    const PaintedPillLook reference = TicketReferenceChip::look(ticket, theme);
    const qreal referenceWidth = std::min(std::max<qreal>(0, inner - priorityWidth - kRowGap),
                                          painted_pill::naturalWidth(reference, style.chip));
    layout->reference =
        painted_pill::lay(reference, QRectF(left, y, referenceWidth, chip), style.chip);
    // Placed right after the reference chip, not at the card's right edge, so a short reference
    // pulls it to the left.
    layout->priority = painted_pill::lay(
        priority, QRectF(left + referenceWidth + kRowGap, y, priorityWidth, chip), style.chip);
    y += chip + kRowGap;

    // Row 2: the client or template, then the status chip at the end.
    const PaintedPillLook status = RequestTicketStatusChip::look(ticket.boardStatus, texts);
    const qreal statusWidth = std::min(inner, statusChipWidth(status, style.chip));
    layout->status =
        layStatusChip(status, QRectF(left + inner - statusWidth, y, statusWidth, chip), style.chip);
    layout->metaIconPath = metaIcon(ticket);
    layout->metaIcon = QRectF(left, y + (chip - kMetaIcon) / 2, kMetaIcon, kMetaIcon);
    const qreal metaLeft = left + kMetaIcon + 4;
    // What the status chip, the gap, the icon and its 4 of spacing leave over: with 236 inside and
    // a status chip of 80 that is 236 - 80 - 8 - 16 - 4 = 128.
    const qreal metaRoom = std::max<qreal>(0, inner - statusWidth - kRowGap - kMetaIcon - 4);
    layout->metaBox = QRectF(metaLeft, y, metaRoom, chip);
    const QString meta = painted_pill::fitted(metaText(ticket), style.small, metaRoom);
    // An empty text leaves the line null, which paint() tests before drawing.
    if (!meta.isEmpty()) {
        layout->meta = painted_pill::line(meta, style.small);
    }
    y += chip + kRowGap;

    // Row 3: the title; a long one counts two lines, as the list placed it.
    int lines = 0;
    if (!ticket.title.isEmpty()) {
        // Must stay the same test as in heightFor(), or the card's laid-out height would differ
        // from the one measured for it.
        if (titleAdvance(ticket, style) <= inner) {
            layout->titleLines[0] = PaintedTextLine(ticket.title, style.title);
            lines = 1;
        } else {
            layTicketTitle(ticket.title, style.title, inner, layout->titleLines);
            lines = 2;
        }
    }
    for (int line = 0; line < lines; ++line) {
        layout->titleBoxes[line] =
            QRectF(left, y + line * kTitleLineHeight, inner, kTitleLineHeight);
    }
    y += lines * kTitleLineHeight;

    // Row 4: the due pill.
    if (ticket.dueDate) {
        // The gap belongs to the pill: a card without a due date is shorter by both the gap and a
        // chip height.
        y += kRowGap;
        const PaintedPillLook due = TicketDuePill::look(ticket, now, theme);
        const qreal dueWidth = std::min(inner, painted_pill::naturalWidth(due, style.chip));
        layout->due = painted_pill::lay(due, QRectF(left, y, dueWidth, chip), style.chip);
        y += chip;
    }

    // Row 5: the divider; row 6: the requester and when the ticket was raised.
    y += kTicketDividerGap;
    // The middle of the line, which is 1 high; paint() takes the 0.5 off again to get its top
    // edge.
    layout->dividerY = y + 0.5;
    y += 1 + kTicketDividerGap;
    layout->requesterAvatar = QRectF(left, y, kAvatarSize, kAvatarSize);
    const QString createdAt = UtilDateTimeParser::formatDateWithAmPm(ticket.createdAt);
    // The date may take its full width as long as 24 stays for the name. With 236 inside the cap
    // is 236 - 20 - 6 - 8 - 24 = 178.
    const qreal createdWidth =
        std::min<qreal>(std::max<qreal>(0, inner - kAvatarSize - 6 - kTicketCreatedGap - 24),
                        std::ceil(painted_pill::advance(createdAt, style.small)));
    // One wider than the measured text, as slack for rounding when the text is fitted and drawn.
    layout->createdAtBox = QRectF(left + inner - createdWidth, y, createdWidth + 1, kAvatarSize);
    layout->createdAt = painted_pill::line(
        painted_pill::fitted(createdAt, style.small, createdWidth + 1), style.small);
    const qreal nameLeft = left + kAvatarSize + 6;
    // At the cap of 178 the date box starts at 12 + 236 - 178 = 70, which leaves the name 70 - 8 -
    // 38 = 24.
    const qreal nameRoom =
        std::max<qreal>(0, layout->createdAtBox.left() - kTicketCreatedGap - nameLeft);
    layout->requesterNameBox = QRectF(nameLeft, y, nameRoom, kAvatarSize);
    const QString name = painted_pill::fitted(ticket.requesterName, style.name, nameRoom);
    if (!name.isEmpty()) {
        layout->requesterName = painted_pill::line(name, style.name);
    }
    y += kAvatarSize;
    layout->height = int(std::ceil(y)) + kPadding;
    return layout;
}

void TicketBoardCard::paint(QPainter& painter, const QPointF& origin, const WorkRequest& ticket,
                            const Layout& layout, const AppThemeData& theme,
                            RequestTicketAvatarImages* images) {
    // Paired with restore() at the end: the translation, pen, brush and render hint would
    // otherwise carry over to whatever is painted next.
    painter.save();
    painter.translate(origin);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor hairline = theme.colors.divider;
    // The outline as a filled ring: filling is much cheaper than an anti-aliased stroke.
    const QRectF frame(0, 0, layout.width, layout.height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colors.divider);
    painter.drawRoundedRect(frame, kRadius, kRadius);
    painter.setBrush(theme.colorScheme.surface);
    // Inset by 1 on each side with the radius down from 8 to 7, so the divider colour stays
    // visible as an even ring around the corners too.
    painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);

    painted_pill::paint(painter, layout.reference);
    painted_pill::paint(painter, layout.priority);
    const QColor muted = theme.colorScheme.onSurfaceVariant();
    painted_pill::paintIcon(painter, layout.metaIcon, layout.metaIconPath, muted);
    if (!layout.meta.isNull()) {
        painter.setPen(muted);
        layout.meta.draw(painter, layout.metaBox);
    }
    paintStatusChip(painter, layout.status);
    painter.setPen(theme.colorScheme.onSurface);
    // Unused title lines are null, so empty and one-line titles need no line count in the layout.
    for (int line = 0; line < 2; ++line) {
        if (!layout.titleLines[line].isNull()) {
            layout.titleLines[line].draw(painter, layout.titleBoxes[line]);
        }
    }
    if (layout.due) {
        painted_pill::paint(painter, *layout.due);
    }
    painter.fillRect(QRectF(kPadding, layout.dividerY - 0.5, layout.width - 2 * kPadding, 1),
                     hairline);
    // The picture is asked for at the device's pixel ratio, to suit high-density screens; a
    // painter without a device counts as 1.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Without an image source the avatar gets a null picture along with the requester's name.
    const QImage picture =
        images ? images->disc(ticket.requesterProfile, kAvatarSize, dpr) : QImage();
    RequestTicketAvatar::paint(painter, layout.requesterAvatar, ticket.requesterName, picture,
                               std::nullopt, theme);
    if (!layout.requesterName.isNull()) {
        // Set again so that the name does not depend on the pen the avatar painting left behind.
        painter.setPen(theme.colorScheme.onSurface);
        layout.requesterName.draw(painter, layout.requesterNameBox);
    }
    painter.setPen(muted);
    layout.createdAt.draw(painter, layout.createdAtBox);
    painter.restore();
}
