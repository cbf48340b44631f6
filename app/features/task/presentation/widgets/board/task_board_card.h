#pragma once

#include "common_widget/board/painted_lane_cards.h"
#include "common_widget/painted_text_line.h"
#include "features/task/domain/entities/task.h"
#include "features/task/presentation/widgets/board/task_chip_look.h"

#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class AppLocalizations;
class QPainter;
class RequestTicketAvatarImages;
struct AppThemeData;

// One card of a board lane, painted rather than built from widgets: the reference and
// priority chips, the schedule pill when the task is due, the title (two lines at most),
// a divider, the creator with the creation time and, for a creator's board, the assignee.
// A card is laid out once per width; the lane keeps the layouts of the cards it showed.
class TaskBoardCard {
public:
    static constexpr int kPadding = 12;
    static constexpr int kRowGap = 8;
    static constexpr int kRadius = 8;
    static constexpr int kAvatarSize = 22;
    static constexpr int kTitleLineHeight = 20;
    // Between two cards of a lane.
    static constexpr int kSpacing = 12;

    // What the card shows besides the task, and how.
    struct Options {
        // The scope is `mine`: the card may be dragged.
        bool draggable = false;
        // A creator's board: the assignee row, when the task names one.
        bool withAssignee = false;
    };

    // The laid-out card.
    struct Layout : PaintedCardLayout {
        task_chip_look::LaidPill reference;
        task_chip_look::LaidPill priority;
        std::optional<task_chip_look::LaidPill> schedule;
        PaintedTextLine titleLines[2];
        QRectF titleBoxes[2];
        qreal dividerY = 0;
        QRectF creatorAvatar;
        PaintedTextLine creatorName;
        QRectF creatorNameBox;
        PaintedTextLine createdAt;
        QRectF createdAtBox;
        bool hasAssignee = false;
        PaintedTextLine assigneeCaption;
        QRectF assigneeCaptionBox;
        QRectF assigneeAvatar;
        PaintedTextLine assigneeName;
        QRectF assigneeNameBox;
    };

    // The fonts and measures a lane shares between its cards (one per theme and language).
    struct Style {
        QFont chip;
        QFont title;
        QFont name;
        QFont small;
        qreal chipHeight = task_chip_look::kChipHeight;
    };
    static Style styleFor(const AppThemeData& theme);

    // The card's height at `width` without laying it out: what a list needs to place it.
    // `titleAdvance` is the title's one-line width in the title font (measured once per task).
    static int heightFor(const Task& task, const Options& options, qreal titleAdvance, int width);
    static qreal titleAdvance(const Task& task, const Style& style);

    static std::shared_ptr<const Layout> lay(const Task& task, const Options& options, int width,
                                             const Style& style, const AppThemeData& theme,
                                             const AppLocalizations& texts, const QDateTime& now);

    // Paints `layout` of `task` with its top-left at `origin`; `opacity` below 1 for a card
    // that is being dragged out of its lane.
    static void paint(QPainter& painter, const QPointF& origin, const Task& task,
                      const Layout& layout, const AppThemeData& theme,
                      RequestTicketAvatarImages* images, qreal opacity = 1.0);
};
