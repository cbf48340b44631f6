/*
 * Turns a board lane into the colours and the label that tickets and their status history are
 * drawn with. The rules sit in the overloads that take an AppThemeData; the widget overloads only
 * look up the theme, and the texts where needed, and forward to them. One side of a status change
 * reuses the ink rule and adds a label. Nothing is cached, so colours have to be asked for again
 * after a theme switch.
 */
#include "features/request_ticket/presentation/offered/request_ticket_colors.h"

#include "features/request_ticket/domain/entities/record_history.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

namespace {

// `top` at `opacity` laid over an opaque `bottom`, channel by channel as the toolkit's alpha
// blend does it (the alpha rounded to a byte, each channel truncated).
QColor laneColorOver(QRgb top, double opacity, const QColor& bottom) {
    // 0.12 gives 30.6, rounded to 31.
    const int alpha = qRound(opacity * 255);
    const auto mix = [alpha](int over, int under) {
        // The two weights add up to 255, so a channel stays in 0 to 255 while the opacity is
        // within 0 to 1. With alpha 31, 29 over 40 gives 9859 / 255, cut to 38.
        return (over * alpha + under * (255 - alpha)) / 255;
    };
    return QColor(mix(qRed(top), bottom.red()), mix(qGreen(top), bottom.green()),
                  mix(qBlue(top), bottom.blue()));
}

} // namespace

QColor ticketColumnInk(const AppThemeData& theme, std::optional<WorkRequestBoardStatus> lane) {
    if (!lane) {
        return theme.colorScheme.onSurface;
    }
    switch (*lane) {
    case WorkRequestBoardStatus::todo:
        return theme.colors.brandText;
    case WorkRequestBoardStatus::ongoing:
        return theme.colors.warning;
    case WorkRequestBoardStatus::completed:
        return theme.colors.success;
    case WorkRequestBoardStatus::rejected:
        return theme.colorScheme.error;
    case WorkRequestBoardStatus::pending:
        break;
    }
    return theme.colorScheme.onSurface;
}

QColor ticketColumnInk(const QWidget* context, std::optional<WorkRequestBoardStatus> lane) {
    return ticketColumnInk(ThemeController::themeOf(context), lane);
}

QColor ticketColumnWash(WorkRequestBoardStatus lane, const AppThemeData& theme) {
    // The row is picked by the enum's integer value, so the table must keep the enum's order.
    const WorkRequestLaneColors& colors = workRequestLaneColors(lane);
    if (!theme.colorScheme.isDark()) {
        return QColor::fromRgba(colors.wash);
    }
    return laneColorOver(colors.strong, 0.12, theme.colorScheme.surfaceContainerHigh());
}

QColor ticketColumnWash(WorkRequestBoardStatus lane, const QWidget* context) {
    return ticketColumnWash(lane, ThemeController::themeOf(context));
}

TicketStatusSide ticketStatusSide(const AppThemeData& theme, const AppLocalizations& texts,
                                  const RecordStatusChange& change, bool isFrom) {
    const std::optional<QString>& status = isFrom ? change.from : change.to;
    const std::optional<WorkRequestBoardStatus> lane =
        isFrom ? change.fromBoardStatus : change.toBoardStatus;
    TicketStatusSide side;
    // Ink looks at the lane alone: a side with a status but no lane gets the on-surface colour.
    side.ink = ticketColumnInk(theme, lane);
    if (status) {
        side.label =
            WorkRequestStatusApi::localizedTitle(WorkRequestStatusApi::fromApiValue(status), texts);
    } else if (lane) {
        side.label = WorkRequestBoardStatusApi::localizedTitle(*lane, texts);
    } else {
        side.label = QStringLiteral("—");
    }
    return side;
}

TicketStatusSide ticketStatusSide(const QWidget* context, const RecordStatusChange& change,
                                  bool isFrom) {
    return ticketStatusSide(ThemeController::themeOf(context), AppLocalizations::orEnglish(context),
                            change, isFrom);
}
