#pragma once

#include "features/request_ticket/domain/entities/request_ticket_enums.h"

#include <QColor>
#include <QString>
#include <QtGui/qrgb.h>

#include <optional>

class QWidget;
struct AppThemeData;
struct RecordStatusChange;

// The fixed colours of one board lane, shared by the ticket and the task boards: `strong`
// marks the lane (header dot, hover border, an empty lane's dashes and text), `soft` is the
// background of status pills, `wash` the lane's background in the light theme.
struct WorkRequestLaneColors {
    WorkRequestBoardStatus lane;
    QRgb soft;
    QRgb strong;
    QRgb wash;
};

inline constexpr WorkRequestLaneColors kWorkRequestLaneColors[] = {
    {WorkRequestBoardStatus::pending, 0xFFF0F0F2, 0xFF8A8A8A, 0xFFF4F4F6},
    {WorkRequestBoardStatus::todo, 0xFFEBEDFF, 0xFF1D2AA6, 0xFFFAFAFF},
    {WorkRequestBoardStatus::ongoing, 0xFFFEF1DD, 0xFFD97706, 0xFFFFFCF3},
    {WorkRequestBoardStatus::completed, 0xFFDEF5ED, 0xFF10B981, 0xFFF3FBF6},
    {WorkRequestBoardStatus::rejected, 0xFFFFE9E9, 0xFFC60D0D, 0xFFFDF3F3},
};

// The row of a lane.
constexpr const WorkRequestLaneColors& workRequestLaneColors(WorkRequestBoardStatus lane) {
    return kWorkRequestLaneColors[static_cast<int>(lane)];
}

// A lane's text and accent colour: todo the brand colour, ongoing the warning colour,
// completed the success colour, rejected the scheme's error colour; pending and no lane the
// on-surface colour.
QColor ticketColumnInk(const QWidget* context, std::optional<WorkRequestBoardStatus> lane);
QColor ticketColumnInk(const AppThemeData& theme, std::optional<WorkRequestBoardStatus> lane);

// A lane's background: the light wash, or in the dark theme the strong colour at 12 % over
// the scheme's high surface container.
QColor ticketColumnWash(WorkRequestBoardStatus lane, const QWidget* context);
QColor ticketColumnWash(WorkRequestBoardStatus lane, const AppThemeData& theme);

// One side of a status change as the ticket's status history shows it.
struct TicketStatusSide {
    QColor ink;
    QString label;

    bool operator==(const TicketStatusSide&) const = default;
};

// The from side when `isFrom`, else the to side: labelled by the ticket status when the side
// carries one, else by the lane, else "—"; coloured by the lane's ink either way.
TicketStatusSide ticketStatusSide(const QWidget* context, const RecordStatusChange& change,
                                  bool isFrom);
TicketStatusSide ticketStatusSide(const AppThemeData& theme, const AppLocalizations& texts,
                                  const RecordStatusChange& change, bool isFrom);
