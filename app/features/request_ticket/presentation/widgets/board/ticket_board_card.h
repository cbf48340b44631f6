#pragma once

#include "common_widget/board/painted_lane_cards.h"
#include "common_widget/board/painted_pill.h"
#include "common_widget/painted_text_line.h"
#include "features/request_ticket/domain/entities/work_request.h"

#include <QDateTime>
#include <QFont>
#include <QRectF>

#include <memory>
#include <optional>

class AppLocalizations;
class QPainter;
class RequestTicketAvatarImages;
struct AppThemeData;

// One card of a ticket lane, painted: the reference and priority chips; the client (or the
// template) beside the status chip; the title (two lines at most); the due pill when the
// ticket has a due date; a divider; the requester with the creation time. Laid out once per
// width; the lane keeps the layouts.
class TicketBoardCard {
public:
    static constexpr int kPadding = 12;
    static constexpr int kRowGap = 8;
    static constexpr int kRadius = 8;
    static constexpr int kAvatarSize = 20;
    static constexpr int kTitleLineHeight = 20;
    static constexpr int kMetaIcon = 16;
    // Between two cards of a lane.
    static constexpr int kSpacing = 12;

    struct Layout : PaintedCardLayout {
        painted_pill::LaidPill reference;
        painted_pill::LaidPill priority;
        QRectF metaIcon;
        QString metaIconPath;
        PaintedTextLine meta;
        QRectF metaBox;
        painted_pill::LaidPill status;
        PaintedTextLine titleLines[2];
        QRectF titleBoxes[2];
        std::optional<painted_pill::LaidPill> due;
        qreal dividerY = 0;
        QRectF requesterAvatar;
        PaintedTextLine requesterName;
        QRectF requesterNameBox;
        PaintedTextLine createdAt;
        QRectF createdAtBox;
    };

    struct Style {
        QFont chip;
        QFont title;
        QFont name;
        QFont small;
    };
    static Style styleFor(const AppThemeData& theme);

    // The client name when it is not blank (trimmed), else the template name.
    static QString metaText(const WorkRequest& ticket);
    static QString metaIcon(const WorkRequest& ticket);

    static qreal titleAdvance(const WorkRequest& ticket, const Style& style);
    static int heightFor(const WorkRequest& ticket, qreal titleAdvance, int width);
    static std::shared_ptr<const Layout> lay(const WorkRequest& ticket, int width,
                                             const Style& style, const AppThemeData& theme,
                                             const AppLocalizations& texts, const QDateTime& now);
    static void paint(QPainter& painter, const QPointF& origin, const WorkRequest& ticket,
                      const Layout& layout, const AppThemeData& theme,
                      RequestTicketAvatarImages* images);
};
