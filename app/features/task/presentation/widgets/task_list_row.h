#pragma once

#include "common_widget/board/painted_lane_cards.h"
#include "common_widget/board/painted_pill.h"
#include "common_widget/painted_text_line.h"
#include "features/task/domain/entities/task.h"
#include "features/task/presentation/providers/task_list_state.h"

#include <QHash>
#include <QList>
#include <QPicture>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class AppLocalizations;
class ProviderContainer;
class RequestTicketAvatarImages;
class TaskDescriptionText;
class TimeSource;
struct AppThemeData;

// One task of a task list, painted. Desktop: for the user's own tasks the round completion
// tick, then the title (two lines at most), a wrapping line of chips (reference, priority or
// "Schedule", the due pill when due, the lane), the meta line (creator, position and
// department, else client or project, else "—", the creation time), the assignee for a
// creator's list, the description (two lines at most) and at the right the open affordance.
// Compact (narrow windows): the tick, the title, the chips without the lane, the creator's
// disc and the creation time.
class TaskListRow {
public:
    static constexpr int kPadding = 16;
    static constexpr int kRadius = 8;
    static constexpr int kAffordance = 36;
    static constexpr int kTitleLineHeight = 22;
    static constexpr int kCompactTitleLineHeight = 20;
    // Below each card.
    static constexpr int kSpacing = 12;
    static constexpr QRgb kDoneInk = 0xFF2437E0;

    struct Meta {
        QString icon;
        QRectF iconBox;
        PaintedTextLine text;
        QRectF textBox;
    };
    struct Layout : PaintedCardLayout {
        bool compact = false;
        bool withTick = false;
        QRectF tick;
        PaintedTextLine titleLines[2];
        QRectF titleBoxes[2];
        QList<painted_pill::LaidPill> chips;
        int statusChip = -1;
        QRectF avatar;
        QList<Meta> meta;
        bool hasAssignee = false;
        PaintedTextLine assigneeCaption;
        QRectF assigneeCaptionBox;
        QRectF assigneeAvatar;
        PaintedTextLine assigneeName;
        QRectF assigneeNameBox;
        QRectF description;
        // The description as drawn at its first paint at this width, played back after.
        mutable QPicture descriptionPicture;
        QRectF affordance;
    };
    struct Style {
        QFont chip;
        QFont title;
        QFont compactTitle;
        QFont meta;
    };
    static Style styleFor(const AppThemeData& theme);

    // The meta items after the creator: position and department when the task has either,
    // else the client, else the project, else "—".
    static QList<std::pair<QString, QString>> metaItems(const Task& task);
    // Completed and verified tasks are drawn in the done colour.
    static bool isDone(const Task& task);

    // `description` measures the description (null: no description line) and draws it once.
    static std::shared_ptr<const Layout> lay(const Task& task, int width, bool compact,
                                             bool withTick, bool showsAssignee, const Style& style,
                                             const AppThemeData& theme,
                                             const AppLocalizations& texts, const QDateTime& now,
                                             TaskDescriptionText* description);
    static void paint(QPainter& painter, const QPointF& origin, const Task& task,
                      const Layout& layout, const AppThemeData& theme,
                      RequestTicketAvatarImages* images, TaskDescriptionText* description);
};

// The leave of one row: a 400-ms wait, then 450 ms of slide to 1.2 widths and fade (over
// the first 70 %) and collapse (over the last 40 %).
namespace task_row_leave {
inline constexpr int kWaitMs = 400;
inline constexpr int kRunMs = 450;
inline constexpr double kSlideWidths = 1.2;
// The run's progress 0…1 at `sinceStartMs` after the row was seen leaving.
double progressAt(std::int64_t sinceStartMs);
double slideAt(double progress);
double opacityAt(double progress);
double heightFactorAt(double progress);
} // namespace task_row_leave

// The rows of one scope's list, painted (no widget per row), the quick-create row as a real
// widget in the first place when given, and the spinner row while a page loads. A tap opens
// the task; a tap on the tick completes it (or opens it when it needs proof). Rows whose id
// the list marks as leaving play their leave while they are on screen, then are removed.
// Screen readers see the rows on screen as list items named by title.
class TaskListView : public PaintedLaneCards {
    Q_OBJECT
public:
    static constexpr int kLoadAheadPx = 320;

    TaskListView(ProviderContainer& container, TaskScope scope, QWidget* quickCreate,
                 QWidget* parent = nullptr);
    ~TaskListView() override;

    void setListState(const TaskListState& state);
    TaskScope scope() const { return scope_; }
    int taskCount() const;
    const Task& taskAt(int index) const;
    // The list row of a task index (after the quick-create row).
    int rowOfTask(int index) const;
    int rowOfId(const QString& id) const;
    QWidget* quickCreateRow() const { return quick_.data(); }
    void setCompact(bool compact);
    bool isCompact() const;
    // Free space kept under the last row (room for a floating button).
    void setBottomRoom(int room);
    const TaskListRow::Layout& layoutAt(int row) const;
    // The ids whose leave is running now.
    QList<QString> leavingShown() const;
    // Layouts made so far (bench and tests).
    int layoutsBuilt() const;

    // The tick's action on a task (as a tap on it does).
    void tick(int taskIndex);

protected:
    bool cardMovable(int) const override { return false; }
    void openCard(int row) override;
    void requestMore() override {}
    QColor laneWash() const override;
    QString loadingRowName() const override { return QStringLiteral("taskListLoadingRow"); }
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void placeQuickCreate();
    class Model;
    class Delegate;
    friend class Delegate;
    void onScrolled();
    void startShownLeaves();
    void stepLeaves();
    std::optional<double> leaveProgressOf(const QString& id) const;
    bool rowOnScreen(int row) const;

    ProviderContainer& container_;
    TaskScope scope_;
    QPointer<QWidget> quick_;
    Model* model_;
    Delegate* delegate_;
    RequestTicketAvatarImages* images_;
    TaskDescriptionText* description_;
    int bottomRoom_ = 0;
    int pressedTick_ = -1;
    QSet<QString> leavingIds_;
    // The leaves running now: id to the time the row was seen leaving.
    QHash<QString, std::int64_t> runs_;
    std::uint64_t ticker_ = 0;
};
