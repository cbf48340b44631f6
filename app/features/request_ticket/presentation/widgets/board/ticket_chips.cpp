/*
 * Works out the text, icon and colours of the ticket pills and adds a disc to the status one. The
 * look() methods only turn a status or ticket into a PaintedPillLook and draw nothing. A status
 * chip then goes through three functions that must agree on the disc's room: statusChipWidth()
 * reserves it, layStatusChip() keeps the text out of it and paintStatusChip() fills it.
 */
#include "features/request_ticket/presentation/widgets/board/ticket_chips.h"

#include "features/request_ticket/presentation/offered/request_ticket_colors.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"

#include <QPainter>

namespace {

constexpr QRgb kTicketNormalFill = 0xFFDEF5ED;
constexpr QRgb kTicketNormalInk = 0xFF10B981;
// Used both for the urgent priority and for a due date that has passed.
constexpr QRgb kTicketUrgentInk = 0xFFC60D0D;
constexpr QRgb kTicketOverdueFill = 0xFFFFE9E9;
constexpr int kStatusDotGap = 6;

} // namespace

PaintedPillLook RequestTicketStatusChip::look(WorkRequestBoardStatus status,
                                              const AppLocalizations& texts) {
    const WorkRequestLaneColors& colours = workRequestLaneColors(status);
    PaintedPillLook look;
    look.text = WorkRequestBoardStatusApi::localizedTitle(status, texts);
    look.background = QColor::fromRgba(colours.soft);
    look.border = Qt::transparent;
    look.ink = QColor::fromRgba(colours.strong);
    return look;
}

PaintedPillLook RequestTicketPriorityChip::look(const WorkRequest& ticket,
                                                const AppThemeData& theme,
                                                const AppLocalizations& texts) {
    const RequestTicketPriority choice = ticket.priorityChoice();
    PaintedPillLook look;
    look.text = RequestTicketPriorityChoiceApi::localizedTitle(choice, texts);
    // Each case sets only the fill and the ink. The outline is taken from the ink after the
    // switch, so the two match for every priority.
    switch (choice) {
    case RequestTicketPriority::normal:
        look.background = QColor::fromRgba(kTicketNormalFill);
        look.ink = QColor::fromRgba(kTicketNormalInk);
        break;
    case RequestTicketPriority::scheduled:
        look.background = theme.colors.infoBg;
        look.ink = theme.colors.infoText;
        break;
    case RequestTicketPriority::urgent:
        // Urgent has no fill, so whatever lies behind the chip shows through.
        look.background = Qt::transparent;
        look.ink = QColor::fromRgba(kTicketUrgentInk);
        break;
    }
    look.border = look.ink;
    return look;
}

PaintedPillLook TicketReferenceChip::look(const WorkRequest& ticket, const AppThemeData& theme) {
    PaintedPillLook look;
    look.icon = QStringLiteral("assets/svgs/ticket_icon.svg");
    look.text = ticket.trackingCode;
    look.background = theme.colors.brandTintBg;
    look.border = Qt::transparent;
    look.ink = theme.colors.brandText;
    return look;
}

PaintedPillLook TicketDuePill::look(const WorkRequest& ticket, const QDateTime& now,
                                    const AppThemeData& theme) {
    PaintedPillLook look;
    look.icon = QStringLiteral("assets/svgs/clock_outline.svg");
    look.text = ticket.formattedDueAt();
    look.border = Qt::transparent;
    // The caller passes the moment to compare with, so pills given the same `now` are judged
    // alike.
    if (ticket.isOverdueAt(now)) {
        look.background = QColor::fromRgba(kTicketOverdueFill);
        look.ink = QColor::fromRgba(kTicketUrgentInk);
    } else {
        look.background = theme.colors.brandTintBg;
        look.ink =
            theme.colorScheme.isDark() ? theme.colorScheme.onSurface : theme.colors.brandText;
    }
    return look;
}

// The disc and its gap add 6 + 6 = 12 to the plain pill's width; layStatusChip() takes the same 12
// off again.
qreal statusChipWidth(const PaintedPillLook& look, const QFont& font) {
    return painted_pill::naturalWidth(look, font) + RequestTicketStatusChip::kDot + kStatusDotGap;
}

painted_pill::LaidPill layStatusChip(const PaintedPillLook& look, const QRectF& box,
                                     const QFont& font) {
    // Laid as a pill without the disc's room, then moved right of the disc.
    const qreal disc = RequestTicketStatusChip::kDot + kStatusDotGap;
    // For a box from x = 100 to 180, the pill is laid out between 112 and 180.
    painted_pill::LaidPill pill = painted_pill::lay(look, box.adjusted(disc, 0, 0, 0), font);
    // The full box is put back because paintStatusChip() measures the disc from its left edge.
    pill.box = box;
    return pill;
}

void paintStatusChip(QPainter& painter, const painted_pill::LaidPill& pill) {
    painted_pill::paint(painter, pill);
    // Pen, brush and render hint are changed below; save and restore keep that from the caller's
    // later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pill.look.ink);
    const qreal dot = RequestTicketStatusChip::kDot;
    // Centred on the box's height: in a box from y = 0 to 22 the disc spans 8 to 14.
    painter.drawEllipse(QRectF(pill.box.left() + painted_pill::kPadding,
                               pill.box.center().y() - dot / 2, dot, dot));
    painter.restore();
}
