#pragma once

#include "common_widget/board/painted_pill.h"
#include "features/request_ticket/domain/entities/work_request.h"

#include <QDateTime>

class AppLocalizations;
struct AppThemeData;

// The chips the ticket card, the list row and the detail pages share, as painted pills.

// A board status: its soft colour behind a disc and the title in its strong colour.
struct RequestTicketStatusChip {
    static PaintedPillLook look(WorkRequestBoardStatus status, const AppLocalizations& texts);
    // The disc before the title.
    static constexpr int kDot = 6;
};

// "Normal", "Scheduled" (any ticket with a due date) or "Urgent", outlined.
struct RequestTicketPriorityChip {
    static PaintedPillLook look(const WorkRequest& ticket, const AppThemeData& theme,
                                const AppLocalizations& texts);
};

// The tracking code behind the ticket icon, on the brand tint.
struct TicketReferenceChip {
    static PaintedPillLook look(const WorkRequest& ticket, const AppThemeData& theme);
};

// The due date (or "—"), red once it has passed at `now`.
struct TicketDuePill {
    static PaintedPillLook look(const WorkRequest& ticket, const QDateTime& now,
                                const AppThemeData& theme);
};

// A status chip laid out in `box`: the pill with room for its disc, which `paintStatus` draws.
painted_pill::LaidPill layStatusChip(const PaintedPillLook& look, const QRectF& box,
                                     const QFont& font);
void paintStatusChip(QPainter& painter, const painted_pill::LaidPill& pill);
qreal statusChipWidth(const PaintedPillLook& look, const QFont& font);
