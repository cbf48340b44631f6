/*
 * Measures, lays out and paints a task card without a widget per card. heightFor() gives a card's
 * height from a title width measured beforehand, lay() works out each text and box for one width,
 * and paint() draws that layout at a given origin. heightFor() and lay() must add up the same rows
 * and gaps, or cards would not fit the space kept for them. Boxes are relative to the card's top
 * left corner. The rounded background comes from a cache shared by all cards.
 */
#include "features/task/presentation/widgets/board/task_board_card.h"

#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "utils/format/util_date_time_parser.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The gap is applied above and below the 1 px divider, so that band takes 21 px in both
// heightFor() and lay().
constexpr int kDividerGap = 10;
constexpr int kCreatedGap = 8;

// Shared by heightFor() and lay(), so the height counts the assignee row exactly when it is laid
// out.
bool showsAssignee(const Task& task, const TaskBoardCard::Options& options) {
    return options.withAssignee && task.hasAssigneeName();
}

// The title on at most two lines: the second one, when the title goes on, cut with an
// ellipsis.
void layTitle(const QString& title, const QFont& font, qreal width, PaintedTextLine lines[2],
              int& count) {
    count = 0;
    if (title.isEmpty() || width <= 0) {
        return;
    }
    const QFontMetricsF metrics(font);
    // A title that fits skips the text layout altogether.
    if (metrics.horizontalAdvance(title) <= width) {
        lines[0] = PaintedTextLine(title, font);
        count = 1;
        return;
    }
    QTextLayout layout(title, font);
    layout.beginLayout();
    // Only the first line is broken by QTextLayout, which finds where the words wrap; the rest is
    // handled as one string.
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    // At least one character goes on the first line, even when the width is too small for the
    // layout to place one.
    const int firstLength = std::max(1, first.textLength());
    lines[0] = PaintedTextLine(title.left(firstLength).trimmed(), font);
    // Trimming drops the space at the break. If nothing but spaces is left, the title stays at one
    // line.
    const QString rest = title.mid(firstLength).trimmed();
    count = 1;
    if (!rest.isEmpty()) {
        lines[1] = PaintedTextLine(metrics.elidedText(rest, Qt::ElideRight, width), font);
        count = 2;
    }
}

// The card's rounded surface with its hairline, drawn once per size and colours: a stroked
// anti-aliased outline costs more than the rest of the card, and a lane shows few sizes.
QPixmap cardFrame(const QSize& size, const QColor& surface, const QColor& hairline, qreal dpr) {
    static QHash<QString, QPixmap> frames;
    // The key holds everything that changes the pixels: size, both colours and the device pixel
    // ratio. A theme change therefore finds new entries instead of old colours.
    const QString key = QStringLiteral("%1x%2|%3|%4|%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(surface.rgba())
                            .arg(hairline.rgba())
                            .arg(dpr);
    auto found = frames.constFind(key);
    if (found != frames.constEnd()) {
        return found.value();
    }
    // Bounds the cache, since resizing the window produces a new size at many steps. The 65th
    // frame is still kept; the next new one empties the cache first.
    if (frames.size() > 64) {
        frames.clear();
    }
    // Allocated in device pixels: a 280 × 150 card at ratio 2 gets 560 × 300. With the ratio set
    // on the pixmap, the drawing below still uses logical sizes.
    QPixmap frame(size * dpr);
    frame.setDevicePixelRatio(dpr);
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF outer(0, 0, size.width(), size.height());
    // The hairline is a filled shape with the surface laid over it 1 px further in. The inner
    // radius is 1 less, so the ring keeps its width round the corners.
    painter.setBrush(hairline);
    painter.drawRoundedRect(outer, TaskBoardCard::kRadius, TaskBoardCard::kRadius);
    painter.setBrush(surface);
    painter.drawRoundedRect(outer.adjusted(1, 1, -1, -1), TaskBoardCard::kRadius - 1,
                            TaskBoardCard::kRadius - 1);
    // Painting ends before the pixmap is copied into the cache and returned.
    painter.end();
    frames.insert(key, frame);
    return frame;
}

} // namespace

TaskBoardCard::Style TaskBoardCard::styleFor(const AppThemeData& theme) {
    Style style;
    style.chip = task_chip_look::chipFont(theme);
    style.title = AppTheme::font(theme, AppTextStyle{14, 600});
    style.name = AppTheme::font(theme, AppTextStyle{12, 500});
    style.small = AppTheme::font(theme, AppTextStyle{12, 400});
    return style;
}

// heightFor() takes this number as an argument, so one measurement can be tested against any card
// width.
qreal TaskBoardCard::titleAdvance(const Task& task, const Style& style) {
    return QFontMetricsF(style.title).horizontalAdvance(task.title);
}

int TaskBoardCard::heightFor(const Task& task, const Options& options, qreal titleAdvance,
                             int width) {
    const qreal inner = width - 2 * kPadding;
    int height = kPadding + task_chip_look::kChipHeight;
    if (task.dueAt) {
        height += kRowGap + task_chip_look::kPillHeight;
    }
    // Must choose as lay() does: a title exactly as wide as the inner width takes one line,
    // anything wider counts as two. For an inner width of 250, an advance of 250 gives one line
    // and 251 gives two.
    const int titleLines = task.title.isEmpty() ? 0 : (titleAdvance <= inner ? 1 : 2);
    // The gap is added even for an empty title, and lay() does the same.
    height += kRowGap + titleLines * kTitleLineHeight;
    height += kDividerGap + 1 + kDividerGap + kAvatarSize;
    if (showsAssignee(task, options)) {
        height += kRowGap + kAvatarSize;
    }
    return height + kPadding;
}

std::shared_ptr<const TaskBoardCard::Layout>
TaskBoardCard::lay(const Task& task, const Options& options, int width, const Style& style,
                   const AppThemeData& theme, const AppLocalizations& texts, const QDateTime& now) {
    auto layout = std::make_shared<Layout>();
    layout->width = width;
    const qreal left = kPadding;
    const qreal inner = std::max(0, width - 2 * kPadding);
    qreal y = kPadding;

    // Row 1: the reference chip takes what the priority chip leaves.
    const TaskPillLook priority =
        task_chip_look::priority(task.priority, task.dueAt.has_value(), theme, texts);
    // The priority chip is measured first and set against the right edge. With an inner width of
    // 240 and a chip of 60 it starts 180 px from the left padding, and the reference chip gets 180
    // less the row gap.
    const qreal priorityWidth = std::min(inner, task_chip_look::naturalWidth(priority, style.chip));
    layout->priority = task_chip_look::lay(
        priority, QRectF(left + inner - priorityWidth, y, priorityWidth, style.chipHeight),
        style.chip);
    const TaskPillLook reference = task_chip_look::reference(task, theme);
    const qreal referenceRoom = std::max<qreal>(0, inner - priorityWidth - kRowGap);
    const qreal referenceWidth =
        std::min(referenceRoom, task_chip_look::naturalWidth(reference, style.chip));
    layout->reference = task_chip_look::lay(
        reference, QRectF(left, y, referenceWidth, style.chipHeight), style.chip);
    y += style.chipHeight;

    // Row 2: the schedule pill across the card.
    if (task.dueAt) {
        y += kRowGap;
        // The look depends on now, so a layout that is kept shows the schedule as it stood when it
        // was laid out.
        layout->schedule =
            task_chip_look::lay(task_chip_look::schedule(task, now, theme),
                                QRectF(left, y, inner, task_chip_look::kPillHeight), style.chip);
        y += task_chip_look::kPillHeight;
    }

    // Row 3: the title.
    y += kRowGap;
    int titleLines = 0;
    if (titleAdvance(task, style) <= inner) {
        if (!task.title.isEmpty()) {
            layout->titleLines[0] = PaintedTextLine(task.title, style.title);
            titleLines = 1;
        }
    } else {
        layTitle(task.title, style.title, inner, layout->titleLines, titleLines);
        // The height the list placed the card at counts two lines for a long title.
        titleLines = 2;
    }
    // The second box is set even if layTitle() filled only one line; paint() skips a line that is
    // null.
    for (int line = 0; line < titleLines; ++line) {
        layout->titleBoxes[line] =
            QRectF(left, y + line * kTitleLineHeight, inner, kTitleLineHeight);
    }
    y += titleLines * kTitleLineHeight;

    // Row 4: the divider.
    y += kDividerGap;
    // The middle of the 1 px line; paint() takes the half off again to get the top of the
    // rectangle it fills.
    layout->dividerY = y + 0.5;
    y += 1 + kDividerGap;

    // Row 5: the creator and when the task was made; the time keeps its whole width, the name
    // takes what is left.
    layout->creatorAvatar = QRectF(left, y, kAvatarSize, kAvatarSize);
    const QString createdAt = UtilDateTimeParser::formatDateWithAmPm(task.createdAt);
    // The time gives way only when the card is very narrow: 6 px after the avatar, the 8 px gap
    // and 24 px for the name are set aside first. Its limit is the inner width less the avatar and
    // 38 px.
    const qreal createdWidth =
        std::min<qreal>(std::max<qreal>(0, inner - kAvatarSize - 6 - kCreatedGap - 24),
                        std::ceil(task_chip_look::advance(createdAt, style.small)));
    // The extra pixel gives the text a little more room than its rounded-up width; the next
    // statement fits the text to the same figure.
    layout->createdAtBox = QRectF(left + inner - createdWidth, y, createdWidth + 1, kAvatarSize);
    layout->createdAt = task_chip_look::line(
        task_chip_look::fitted(createdAt, style.small, createdWidth + 1), style.small);
    const qreal nameLeft = left + kAvatarSize + 6;
    // Measured from the time's left edge, so the name and the time cannot overlap; on a card too
    // narrow for both, the room is 0.
    const qreal nameRoom = std::max<qreal>(0, layout->createdAtBox.left() - kCreatedGap - nameLeft);
    layout->creatorNameBox = QRectF(nameLeft, y, nameRoom, kAvatarSize);
    const QString creator = task_chip_look::fitted(task.creatorName, style.name, nameRoom);
    // With no text to show, the line stays null, which paint() tests for.
    if (!creator.isEmpty()) {
        layout->creatorName = task_chip_look::line(creator, style.name);
    }
    y += kAvatarSize;

    // Row 6: the assignee on a creator's board.
    if (showsAssignee(task, options)) {
        y += kRowGap;
        layout->hasAssignee = true;
        const QString caption = texts.todoTexts().task_board_assignee();
        const qreal captionWidth = std::ceil(task_chip_look::advance(caption, style.small));
        layout->assigneeCaptionBox = QRectF(left, y, captionWidth + 1, kAvatarSize);
        layout->assigneeCaption = task_chip_look::line(caption, style.small);
        layout->assigneeAvatar = QRectF(left + captionWidth + 6, y, kAvatarSize, kAvatarSize);
        const qreal assigneeLeft = layout->assigneeAvatar.right() + 6;
        // A long translated caption can use up the row, in which case the name's room is held at
        // 0.
        const qreal room = std::max<qreal>(0, left + inner - assigneeLeft);
        layout->assigneeNameBox = QRectF(assigneeLeft, y, room, kAvatarSize);
        const QString name = task_chip_look::fitted(task.assigneeName, style.small, room);
        if (!name.isEmpty()) {
            layout->assigneeName = task_chip_look::line(name, style.small);
        }
        y += kAvatarSize;
    }
    // y is fractional, so it is rounded up to keep the last row inside the card.
    layout->height = int(std::ceil(y)) + kPadding;
    return layout;
}

// Draws what lay() worked out without measuring text again. Names and profiles for the avatars
// still come from the task, so it has to be the task the layout was made for.
void TaskBoardCard::paint(QPainter& painter, const QPointF& origin, const Task& task,
                          const Layout& layout, const AppThemeData& theme,
                          RequestTicketAvatarImages* images, qreal opacity) {
    painter.save();
    painter.translate(origin);
    if (opacity < 1.0) {
        // Multiplied with the painter's own opacity: 0.5 on a painter already at 0.5 draws at
        // 0.25.
        painter.setOpacity(painter.opacity() * opacity);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor hairline = theme.colors.divider;
    painter.drawPixmap(QPointF(0, 0),
                       cardFrame(QSize(layout.width, layout.height), theme.colorScheme.surface,
                                 hairline, painter.device()->devicePixelRatioF()));

    task_chip_look::paint(painter, layout.reference);
    task_chip_look::paint(painter, layout.priority);
    // Present only when the task had a due time as it was laid out.
    if (layout.schedule) {
        task_chip_look::paint(painter, *layout.schedule);
    }
    painter.setPen(theme.colorScheme.onSurface);
    for (int line = 0; line < 2; ++line) {
        if (!layout.titleLines[line].isNull()) {
            layout.titleLines[line].draw(painter, layout.titleBoxes[line]);
        }
    }
    painter.fillRect(QRectF(kPadding, layout.dividerY - 0.5, layout.width - 2 * kPadding, 1),
                     hairline);

    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const auto picture = [&](const std::optional<QString>& profile) {
        // The picture is asked for at the target's pixel ratio; without an image store the avatar
        // is given an empty image.
        return images ? images->disc(profile, kAvatarSize, dpr) : QImage();
    };
    RequestTicketAvatar::paint(painter, layout.creatorAvatar, task.creatorName,
                               picture(task.creatorProfile), std::nullopt, theme);
    if (!layout.creatorName.isNull()) {
        painter.setPen(theme.colorScheme.onSurface);
        layout.creatorName.draw(painter, layout.creatorNameBox);
    }
    painter.setPen(theme.colorScheme.onSurfaceVariant());
    layout.createdAt.draw(painter, layout.createdAtBox);
    // Follows the layout rather than the options, which paint() does not receive, so the row is
    // drawn only where lay() made room for it.
    if (layout.hasAssignee) {
        painter.setPen(theme.colorScheme.onSurfaceVariant());
        layout.assigneeCaption.draw(painter, layout.assigneeCaptionBox);
        RequestTicketAvatar::paint(painter, layout.assigneeAvatar, task.assigneeName,
                                   picture(task.assigneeProfile), std::nullopt, theme);
        if (!layout.assigneeName.isNull()) {
            painter.setPen(theme.colorScheme.onSurface);
            layout.assigneeName.draw(painter, layout.assigneeNameBox);
        }
    }
    // Undoes the translation, opacity, pen and render hint, so the next card starts from the
    // caller's painter state.
    painter.restore();
}
