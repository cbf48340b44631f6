/*
 * Lays out, paints and animates a scrolling list of tasks without a widget for each row.
 * TaskListRow turns a task into a Layout of boxes and prepared texts and paints from it; the
 * delegate caches those layouts, and the model tells it which rows changed. TaskListView joins
 * them with the state: setListState updates the model, forces the layout and then starts the leave
 * animation of rows on screen, which a shared ticker advances until they are removed. Model rows
 * and task indexes differ by one when a quick-create row is present.
 */
#include "features/task/presentation/widgets/task_list_row.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "features/request_ticket/presentation/widgets/board/ticket_chips.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "features/task/presentation/widgets/board/task_chip_look.h"
#include "features/task/presentation/widgets/task_description_text.h"
#include "features/task/presentation/widgets/task_detail_page_opener.h"
#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/format/util_date_time_parser.h"

#include <QAccessible>
#include <QEasingCurve>
#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTaskRowMetaIcon = 16;
constexpr int kTaskRowAvatar = 20;
constexpr int kTaskRowCompactAvatar = 23;
constexpr int kTaskRowTick = 20;
constexpr int kTaskRowCompactTick = 16;
constexpr int kTaskRowLeaveTickMs = 16;

// Blank text counts as missing, so a name made of spaces does not claim a place in the row.
bool taskRowHasText(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty();
}

// Up to two lines of `text` in `font` within `width`, the second cut with an ellipsis.
qreal layTitle(const QString& text, const QFont& font, qreal left, qreal y, qreal width,
               int lineHeight, PaintedTextLine (&lines)[2], QRectF (&boxes)[2]) {
    // A list not yet given its width lays rows out at none: no line to break there.
    if (text.isEmpty() || width < 1) {
        return y;
    }
    // QTextLayout is used just to find where the first line breaks. The rest of the text becomes
    // the second line and is elided as a whole.
    QTextLayout laid(text, font);
    laid.beginLayout();
    QTextLine first = laid.createLine();
    if (!first.isValid()) {
        laid.endLayout();
        return y;
    }
    first.setLineWidth(width);
    laid.endLayout();
    // At least one character goes on the first line, even when the width holds none. The text is
    // not empty here, so the range from 1 to its size is valid.
    const int cut = std::clamp(first.textLength(), 1, int(text.size()));
    lines[0] = PaintedTextLine(text.left(cut).trimmed(), font);
    boxes[0] = QRectF(left, y, width, lineHeight);
    y += lineHeight;
    if (cut < text.size()) {
        lines[1] = PaintedTextLine(
            QFontMetricsF(font).elidedText(text.mid(cut).trimmed(), Qt::ElideRight, width), font);
        boxes[1] = QRectF(left, y, width, lineHeight);
        y += lineHeight;
    }
    return y;
}

} // namespace

// ---- the row

TaskListRow::Style TaskListRow::styleFor(const AppThemeData& theme) {
    // The fonts are filled in by position, so their order must follow the order of the fields in
    // Style.
    return Style{painted_pill::chipFont(theme), AppTheme::font(theme, AppTextStyle{16, 600}),
                 AppTheme::font(theme, AppTextStyle{14, 600}),
                 AppTheme::font(theme, AppTextStyle{12, 400})};
}

bool TaskListRow::isDone(const Task& task) {
    return task.status == TaskStatus::completed || task.status == TaskStatus::verified;
}

// Position and department win over client and project: when either is set, the other pair is not
// looked at. Otherwise one item is returned, the client, else the project, else a dash, so the
// list is never empty.
QList<std::pair<QString, QString>> TaskListRow::metaItems(const Task& task) {
    QList<std::pair<QString, QString>> items;
    if (taskRowHasText(task.positionName) || taskRowHasText(task.departmentName)) {
        if (taskRowHasText(task.positionName)) {
            items.append(
                {QStringLiteral("assets/svgs/briefcase_person_icon.svg"), *task.positionName});
        }
        if (taskRowHasText(task.departmentName)) {
            items.append(
                {QStringLiteral("assets/svgs/nav/loft_building_icon.svg"), *task.departmentName});
        }
        return items;
    }
    QString other = QStringLiteral("—");
    if (taskRowHasText(task.clientName)) {
        other = *task.clientName;
    } else if (taskRowHasText(task.projectName)) {
        other = *task.projectName;
    }
    items.append({QStringLiteral("assets/svgs/briefcase_icon.svg"), other});
    return items;
}

// Works from top to bottom with y as the running edge and all boxes relative to the row's own
// corner; paint moves the painter there. The result depends on the width, the compact flag, the
// theme, the language and the time passed in, so a cached layout must be dropped or checked when
// one of these matters.
std::shared_ptr<const TaskListRow::Layout>
TaskListRow::lay(const Task& task, int width, bool compact, bool withTick, bool showsAssignee,
                 const Style& style, const AppThemeData& theme, const AppLocalizations& texts,
                 const QDateTime& now, TaskDescriptionText* description) {
    auto layout = std::make_shared<Layout>();
    layout->width = width;
    layout->compact = compact;
    layout->withTick = withTick;
    const int tick = compact ? kTaskRowCompactTick : kTaskRowTick;
    const qreal gap = compact ? 8 : 12;
    qreal left = kPadding;
    if (withTick) {
        layout->tick = QRectF(left, kPadding, tick, tick);
        left += tick + gap;
    }
    // In the wide form the right edge leaves room for the chevron button and 12 pixels before it.
    // The compact form has no such button.
    const qreal right = width - kPadding - (compact ? 0 : kAffordance + 12);
    // A row narrower than its paddings would give a negative width; 0 keeps the later min and max
    // calls meaningful.
    const qreal inner = std::max<qreal>(0, right - left);
    qreal y = kPadding;

    y = layTitle(task.title, compact ? style.compactTitle : style.title, left, y, inner,
                 compact ? kCompactTitleLineHeight : kTitleLineHeight, layout->titleLines,
                 layout->titleBoxes);
    y += compact ? 4 : 10;

    // The chips, wrapping.
    const qreal chipGap = compact ? 6 : 8;
    QList<PaintedPillLook> looks{
        task_chip_look::reference(task, theme),
        task_chip_look::priority(task.priority, task.dueAt.has_value(), theme, texts)};
    if (task.dueAt) {
        looks.append(task_chip_look::schedule(task, now, theme));
    }
    // The status chip must stay the last one added: the loop below recognises it by its position.
    const bool status = !compact && task.boardStatus.has_value();
    if (status) {
        looks.append(RequestTicketStatusChip::look(*task.boardStatus, texts));
    }
    const qreal chip = painted_pill::kChipHeight;
    qreal x = left;
    for (int i = 0; i < looks.size(); ++i) {
        const bool isStatus = status && i == looks.size() - 1;
        const qreal natural = isStatus ? statusChipWidth(looks[i], style.chip)
                                       : painted_pill::naturalWidth(looks[i], style.chip);
        // A chip wider than the row is narrowed to it.
        const qreal w = std::min(inner, natural);
        // The test on x keeps the first chip of a line where it is, so no empty line appears
        // before a wide one. With left 12, right 112 and gap 8, a chip of 60 puts x at 80; the
        // next, 50 wide, would end at 130 and moves down to 12.
        if (x > left && x + w > right) {
            x = left;
            y += chip + chipGap;
        }
        const QRectF box(x, y, w, chip);
        layout->chips.append(isStatus ? layStatusChip(looks[i], box, style.chip)
                                      : painted_pill::lay(looks[i], box, style.chip));
        if (isStatus) {
            layout->statusChip = int(layout->chips.size()) - 1;
        }
        x += w + chipGap;
    }
    y += chip + (compact ? 8 : 10);

    // The meta line, wrapping; each item at most the row's width.
    const QString created = UtilDateTimeParser::formatDateWithAmPm(task.createdAt);
    const qreal lineHeight = compact ? kTaskRowCompactAvatar : kTaskRowAvatar;
    x = left;
    // Reserves w pixels on the meta line and returns their left edge. It moves x and, when
    // wrapping, y, so a caller must read y after this call.
    const auto place = [&](qreal w) {
        if (x > left && x + w > right) {
            x = left;
            y += lineHeight + 8;
        }
        const qreal at = x;
        x += w + 16;
        return at;
    };
    // Room covers the icon and the text together: of 100 pixels an icon with its gap takes 16 + 6,
    // and the text is fitted into the remaining 78. Text that does not fit at all leaves its line
    // null, which paint checks.
    const auto addItem = [&](const QString& icon, const QString& text, qreal at, qreal room) {
        Meta meta;
        meta.icon = icon;
        qreal textLeft = at;
        if (!icon.isEmpty()) {
            // Centres the icon on the line: 2 pixels from the top in a line of 20, 3.5 in a
            // compact line of 23.
            meta.iconBox = QRectF(at, y + (lineHeight - kTaskRowMetaIcon) / 2, kTaskRowMetaIcon,
                                  kTaskRowMetaIcon);
            textLeft += kTaskRowMetaIcon + 6;
        }
        const qreal textRoom = std::max<qreal>(0, at + room - textLeft);
        const QString shown = painted_pill::fitted(text, style.meta, textRoom);
        if (!shown.isEmpty()) {
            meta.text = painted_pill::line(shown, style.meta);
        }
        meta.textBox = QRectF(textLeft, y, textRoom + 1, lineHeight);
        layout->meta.append(meta);
    };
    const auto itemWidth = [&](const QString& icon, const QString& text) {
        // The text width is rounded up before it is capped, so that a fraction of a pixel does not
        // cause a cut.
        return std::min(inner, (icon.isEmpty() ? 0 : kTaskRowMetaIcon + 6) +
                                   std::ceil(painted_pill::advance(text, style.meta)));
    };
    const QString calendar = QStringLiteral("assets/svgs/calendar_date.svg");
    if (compact) {
        // The compact line holds the creator's avatar and the creation date, without a name or the
        // other items. It does not wrap; the date is shortened to what is left of the row.
        layout->avatar = QRectF(left, y, kTaskRowCompactAvatar, kTaskRowCompactAvatar);
        x = left + kTaskRowCompactAvatar + 14;
        addItem(calendar, created, x, std::min(right - x, itemWidth(calendar, created)));
    } else {
        // Avatar, gap and name are placed as one unit of 20 + 6 plus the name's width, so wrapping
        // cannot separate them.
        const qreal creator =
            std::min(inner, kTaskRowAvatar + 6 +
                                std::ceil(painted_pill::advance(task.creatorName, style.meta)));
        const qreal at = place(creator);
        layout->avatar = QRectF(at, y, kTaskRowAvatar, kTaskRowAvatar);
        addItem(QString(), task.creatorName, at + kTaskRowAvatar + 6, creator - kTaskRowAvatar - 6);
        for (const auto& [icon, text] : metaItems(task)) {
            const qreal w = itemWidth(icon, text);
            // The arguments are evaluated before addItem runs, so it sees the y that place may
            // have moved down.
            addItem(icon, text, place(w), w);
        }
        const qreal w = itemWidth(calendar, created);
        addItem(calendar, created, place(w), w);
    }
    y += lineHeight;

    if (showsAssignee && !task.assigneeName.isEmpty()) {
        y += 8;
        layout->hasAssignee = true;
        const QString caption = texts.todoTexts().task_board_assignee();
        const qreal captionWidth = std::ceil(painted_pill::advance(caption, style.meta));
        layout->assigneeCaptionBox = QRectF(left, y, captionWidth + 1, kTaskRowAvatar);
        layout->assigneeCaption = painted_pill::line(caption, style.meta);
        layout->assigneeAvatar = QRectF(left + captionWidth + 6, y, kTaskRowAvatar, kTaskRowAvatar);
        const qreal nameLeft = layout->assigneeAvatar.right() + 6;
        // The caption and the avatar keep their size; the name takes the rest of the line and may
        // be left out if nothing remains.
        const qreal room = std::max<qreal>(0, right - nameLeft);
        layout->assigneeNameBox = QRectF(nameLeft, y, room, kTaskRowAvatar);
        const QString name = painted_pill::fitted(task.assigneeName, style.meta, room);
        if (!name.isEmpty()) {
            layout->assigneeName = painted_pill::line(name, style.meta);
        }
        y += kTaskRowAvatar;
    }

    if (!compact && description && !task.description.trimmed().isEmpty() && inner >= 1) {
        y += 10;
        // The description widget is shared by the rows and serves here as a measuring tool. It
        // keeps the text of the last row measured, so paint has to set its own again.
        description->setText(task.description);
        const int height = description->heightForWidth(int(inner));
        layout->description = QRectF(left, y, inner, height);
        y += height;
    }

    layout->height = int(std::ceil(y)) + kPadding;
    if (!compact) {
        // Centred on the finished height, hence placed after everything that can make the row
        // taller.
        layout->affordance = QRectF(width - kPadding - kAffordance,
                                    (layout->height - kAffordance) / 2.0, kAffordance, kAffordance);
    }
    return layout;
}

// Draws from the boxes in layout and measures nothing again. The task is still needed for its done
// state, the avatars and the description, so both arguments must belong to the same row.
void TaskListRow::paint(QPainter& painter, const QPointF& origin, const Task& task,
                        const Layout& layout, const AppThemeData& theme,
                        RequestTicketAvatarImages* images, TaskDescriptionText* description) {
    painter.save();
    painter.translate(origin);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool done = isDone(task);
    const QColor doneInk = QColor::fromRgba(kDoneInk);
    // The outline as a filled ring: filling is much cheaper than an anti-aliased stroke.
    const QRectF frame(0, 0, layout.width, layout.height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(done ? doneInk : theme.colors.brandTintBg);
    painter.drawRoundedRect(frame, kRadius, kRadius);
    // Covers all but the outer pixel of the first fill. The radius shrinks by the same pixel,
    // which keeps the ring even around the corners.
    painter.setBrush(theme.colorScheme.surface);
    painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);

    if (layout.withTick) {
        // Half of the 1.5 pen lies outside the path it follows, so the circle is drawn in by 0.75
        // to stay within its box.
        const QRectF ring = layout.tick.adjusted(0.75, 0.75, -0.75, -0.75);
        if (done) {
            painter.setPen(QPen(doneInk, 1.5));
            painter.setBrush(doneInk);
            painter.drawEllipse(ring);
            // The check mark takes 65 percent of the circle: 13 pixels in one of 20, 10.4 in the
            // compact 16.
            const qreal side = layout.tick.width() * 0.65;
            painted_pill::paintIcon(
                painter,
                QRectF(layout.tick.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                QStringLiteral("assets/svgs/markup_crop_confirm_icon.svg"), Qt::white);
        } else {
            painter.setPen(QPen(theme.colors.divider, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(ring);
        }
        painter.setPen(Qt::NoPen);
    }

    painter.setPen(theme.colorScheme.onSurface);
    for (int line = 0; line < 2; ++line) {
        if (!layout.titleLines[line].isNull()) {
            layout.titleLines[line].draw(painter, layout.titleBoxes[line]);
        }
    }
    for (int i = 0; i < layout.chips.size(); ++i) {
        if (i == layout.statusChip) {
            paintStatusChip(painter, layout.chips[i]);
        } else {
            painted_pill::paint(painter, layout.chips[i]);
        }
    }
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const auto picture = [&](const std::optional<QString>& profile, int size) {
        // Without an image source the avatar is painted with a null picture. That is the case for
        // the drag image, where the delegate passes no source.
        return images ? images->disc(profile, size, dpr) : QImage();
    };
    RequestTicketAvatar::paint(painter, layout.avatar, task.creatorName,
                               picture(task.creatorProfile, int(layout.avatar.width())),
                               std::nullopt, theme);
    const QColor muted = theme.colorScheme.onSurfaceVariant();
    for (const Meta& meta : layout.meta) {
        if (!meta.icon.isEmpty()) {
            painted_pill::paintIcon(painter, meta.iconBox, meta.icon, muted);
        }
        if (!meta.text.isNull()) {
            painter.setPen(muted);
            meta.text.draw(painter, meta.textBox);
        }
    }
    if (layout.hasAssignee) {
        painter.setPen(muted);
        layout.assigneeCaption.draw(painter, layout.assigneeCaptionBox);
        RequestTicketAvatar::paint(painter, layout.assigneeAvatar, task.assigneeName,
                                   picture(task.assigneeProfile, kTaskRowAvatar), std::nullopt,
                                   theme);
        if (!layout.assigneeName.isNull()) {
            painter.setPen(theme.colorScheme.onSurface);
            layout.assigneeName.draw(painter, layout.assigneeNameBox);
        }
    }
    if (!layout.description.isEmpty()) {
        if (layout.descriptionPicture.isNull() && description) {
            // Drawn once, at the first paint (never while the list lays its rows out), then
            // played back.
            description->setText(task.description);
            description->resize(layout.description.size().toSize());
            QPainter recorder(&layout.descriptionPicture);
            // With DrawChildren alone the widget's window background is left out, and the row's
            // own surface shows behind the text.
            description->render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
            // The recording must be finished before the picture can be played.
            recorder.end();
        }
        painter.drawPicture(layout.description.topLeft(), layout.descriptionPicture);
    }
    if (!layout.compact) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.colors.brandTintBg);
        painter.drawRoundedRect(layout.affordance, 6, 6);
        painted_pill::paintIcon(
            painter, QRectF(layout.affordance.center() - QPointF(10, 10), QSizeF(20, 20)),
            QStringLiteral("assets/svgs/chevron_right_icon.svg"),
            done ? doneInk : theme.colors.brandText);
    }
    painter.restore();
}

// ---- the leave

namespace task_row_leave {

// Stays 0 during the wait, then rises evenly to 1 over kRunMs. The three functions below derive
// their parts of the animation from this one number.
double progressAt(std::int64_t sinceStartMs) {
    return std::clamp(double(sinceStartMs - kWaitMs) / kRunMs, 0.0, 1.0);
}

// The slide is complete at 0.7 and starts slowly: at 0.35 the curve gets 0.5 and returns 0.125, an
// eighth of kSlideWidths. The result is in row widths, not pixels.
double slideAt(double progress) {
    static const QEasingCurve easeIn(QEasingCurve::InCubic);
    return kSlideWidths * easeIn.valueForProgress(std::min(1.0, progress / 0.7));
}

// Fades evenly over the same stretch as the slide: 0.5 at 0.35, and 0 from 0.7 on.
double opacityAt(double progress) {
    return 1.0 - std::min(1.0, progress / 0.7);
}

// The row keeps its full height until 0.6 and then closes: at 0.8 the curve gets 0.5 and returns
// 0.875, which leaves an eighth of the height. stepLeaves uses the same 0.6 to know when the list
// must be laid out again.
double heightFactorAt(double progress) {
    static const QEasingCurve easeOut(QEasingCurve::OutCubic);
    return 1.0 - easeOut.valueForProgress(std::clamp((progress - 0.6) / 0.4, 0.0, 1.0));
}

} // namespace task_row_leave

// ---- screen readers

namespace {

// One task row on screen, as a list item named by its title, pressed as a tap.
class TaskListRowAccessible final : public ActionablePaintedItemAccessible {
public:
    // The slot counts from the first visible card and is not a model row. After scrolling the same
    // object speaks for another task.
    TaskListRowAccessible(TaskListView* view, int slot)
        : ActionablePaintedItemAccessible(view), view_(view), slot_(slot) {}

    bool isValid() const override { return view_ && row() >= 0; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid() || kind != QAccessible::Name) {
            return {};
        }
        return view_->laneModel()->cardTitle(row());
    }
    QRect rect() const override {
        return isValid() ? onScreen(view_->cardRect(row()), view_->viewport()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.invisible = !view_ || !view_->isVisible() || hostHidden();
        state.focusable = true;
        return state;
    }

protected:
    void press() override { view_->openRow(row()); }

private:
    // With the first visible row at 4, slot 2 means row 6. A slot beyond the visible cards, or a
    // view that is gone, gives -1, and isValid turns false.
    int row() const {
        if (!view_) {
            return -1;
        }
        const auto [first, count] = view_->visibleCards();
        return slot_ < count ? first + slot_ : -1;
    }

    QPointer<TaskListView> view_;
    int slot_;
};

// The rows on screen; the quick-create row, a real widget, stands in its own first slot, so
// its hint and fields are reached as themselves.
class TaskListViewAccessible final : public PaintedItemsAccessible {
public:
    explicit TaskListViewAccessible(TaskListView* view)
        : PaintedItemsAccessible(view, QAccessible::List) {}

    TaskListView* view() const { return static_cast<TaskListView*>(widget()); }
    int childCount() const override { return view()->visibleCards().second; }
    // Slot 0 is answered by the quick-create widget's own interface while row 0 is the first
    // visible card; other slots get painted items.
    QAccessibleInterface* child(int index) const override {
        if (QAccessibleInterface* quick = quickAt(index)) {
            return quick;
        }
        return PaintedItemsAccessible::child(index);
    }
    // Has to agree with child: the quick-create widget is 0 while it is the first visible card and
    // -1 once it is scrolled away.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child && view()->quickCreateRow() && child->object() == view()->quickCreateRow()) {
            return quickAt(0) ? 0 : -1;
        }
        return PaintedItemsAccessible::indexOfChild(child);
    }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new TaskListRowAccessible(view(), slot);
    }

private:
    QAccessibleInterface* quickAt(int index) const {
        QWidget* quick = view()->quickCreateRow();
        if (!quick || index != 0 || view()->visibleCards().first != 0) {
            return nullptr;
        }
        return QAccessible::queryAccessibleInterface(quick);
    }
};

// Declared ahead because the installer below takes its address.
QAccessibleInterface* taskListViewFactory(const QString& className, QObject* object);

// The factory is asked for each class up the chain, this class before the lanes' base.
bool installTaskListAccessible() {
    // A static local runs its initialiser once, so further lists do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(taskListViewFactory);
        return true;
    }();
    return installed;
}

QAccessibleInterface* taskListViewFactory(const QString& className, QObject* object) {
    // The cast below relies on this name, as the factory is offered objects of other classes too.
    if (className == QLatin1String("TaskListView") && object && object->isWidgetType()) {
        return new TaskListViewAccessible(static_cast<TaskListView*>(object));
    }
    return nullptr;
}

} // namespace

// ---- the list

class TaskListView::Model : public PaintedLaneModel {
public:
    // With a quick-create row, model row 0 belongs to it and the first task is row 1. offset holds
    // that difference, and the methods taking a row go through it or through isQuickRow.
    Model(bool withQuick, QObject* parent) : PaintedLaneModel(parent), withQuick_(withQuick) {}

    // Same ids in the same order: only the changed rows are told; else the whole list.
    void setState(const TaskListState& state) {
        // A change of the loading flag counts as a new list, even when the ids are equal.
        const bool loadingChanged = state.isLoadingMore != loading_;
        bool sameIds = !loadingChanged && state.tasks.size() == tasks_.size();
        for (qsizetype i = 0; sameIds && i < tasks_.size(); ++i) {
            sameIds = tasks_.at(i).id == state.tasks.at(i).id;
        }
        if (!sameIds) {
            beginResetModel();
            tasks_ = state.tasks;
            loading_ = state.isLoadingMore;
            endResetModel();
            return;
        }
        QList<int> changed;
        for (qsizetype i = 0; i < tasks_.size(); ++i) {
            // Rows are compared by the address of their task, not by its contents. The comparison
            // has to come before tasks_ is replaced, because it needs the old and the new list
            // side by side.
            if (&tasks_.at(i) != &state.tasks.at(i)) {
                changed.append(int(i));
            }
        }
        tasks_ = state.tasks;
        // Told after the new tasks are in place, so whoever reacts to dataChanged reads the new
        // ones.
        for (int i : changed) {
            const QModelIndex at = index(i + offset());
            emit dataChanged(at, at);
        }
    }
    int offset() const { return withQuick_ ? 1 : 0; }
    // Null for the quick-create row and for rows out of range. The delegate and the view use this
    // to tell real tasks from the rest.
    const Task* taskAtRow(int row) const {
        const int i = row - offset();
        return i >= 0 && i < tasks_.size() ? &tasks_.at(i) : nullptr;
    }
    const TaskRows& tasks() const { return tasks_; }
    bool isQuickRow(int row) const { return withQuick_ && row == 0; }
    int cardCount() const override { return int(tasks_.size()) + offset(); }
    bool isLoadingMore() const override { return loading_; }
    bool hasNextPage() const override { return false; }
    // The delegate's layout cache uses this pointer as its key. A task held at a new address
    // therefore gets a new layout, and the quick-create row, which has no task, lends the address
    // of a member.
    const void* cardKey(int row) const override {
        return isQuickRow(row) ? static_cast<const void*>(&quickKey_) : taskAtRow(row);
    }
    QString cardId(int row) const override {
        return taskAtRow(row) ? taskAtRow(row)->id : QString();
    }
    QString cardTitle(int row) const override {
        if (isQuickRow(row)) {
            return AppLocalizations::orEnglish(nullptr).todoTexts().task_quick_create_new_task();
        }
        return taskAtRow(row) ? taskAtRow(row)->title : QString();
    }

private:
    bool withQuick_;
    TaskRows tasks_;
    bool loading_ = false;
    char quickKey_ = 0;
};

// Connects the lane's painting with TaskListRow. Layouts are built in layCard and reused; the
// leave animation changes just the slot's height and the way the row is drawn, never the cached
// layout.
class TaskListView::Delegate : public PaintedLaneDelegate {
public:
    Delegate(Model* model, TaskListView* view)
        : PaintedLaneDelegate(model, TaskListRow::kSpacing, TaskListRow::kRadius, view),
          model_(model), view_(view), style_(TaskListRow::styleFor(AppTheme::lightTheme())) {}

    // Part of the cache check in layCard, so layouts made for the other form are not used after a
    // switch.
    bool compact = false;

    void paintCard(QPainter& painter, const QPointF& origin, int row,
                   const PaintedCardLayout& layout, const QWidget* view,
                   bool forDrag) const override {
        const Task* task = model_->taskAtRow(row);
        if (!task) {
            return;
        }
        TaskListRow::paint(painter, origin, *task, static_cast<const TaskListRow::Layout&>(layout),
                           ThemeController::themeOf(view), forDrag ? nullptr : view_->images_,
                           view_->description_);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The leave factor is applied before the bottom room is added, so the free space under the
        // last row does not shrink with it. A slot of 120 pixels at progress 0.8 comes out as 15.
        QSize size = PaintedLaneDelegate::sizeHint(option, index);
        if (const Task* task = model_->taskAtRow(index.row())) {
            if (const std::optional<double> progress = view_->leaveProgressOf(task->id)) {
                size.setHeight(
                    int(std::round(size.height() * task_row_leave::heightFactorAt(*progress))));
            }
        }
        if (index.row() + 1 == model_->rowCount()) {
            size.rheight() += view_->bottomRoom_;
        }
        return size;
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (model_->isQuickRow(index.row())) {
            // The quick-create widget lies over its slot.
            return;
        }
        const Task* task = model_->taskAtRow(index.row());
        const std::optional<double> progress =
            task ? view_->leaveProgressOf(task->id) : std::nullopt;
        // A leaving row still in its wait has progress 0 and takes the ordinary path, like a row
        // that is not leaving.
        if (!progress || *progress <= 0) {
            PaintedLaneDelegate::paint(painter, option, index);
            return;
        }
        // Sliding out: drawn afresh, clipped to the collapsing slot.
        const PaintedCardLayout& layout = cardLayoutAt(index.row(), option.widget);
        painter->save();
        // The slot may already be lower than the row; the clip keeps the row from painting over
        // its neighbour.
        painter->setClipRect(option.rect);
        painter->setOpacity(task_row_leave::opacityAt(*progress));
        // slideAt gives a share of the row's width, which is turned into pixels here.
        const QPointF origin =
            option.rect.topLeft() + QPointF(task_row_leave::slideAt(*progress) * layout.width, 0);
        paintCard(*painter, origin, index.row(), layout, option.widget, false);
        painter->restore();
    }

    void forget() { laid_.clear(); }

protected:
    // The measured value is not used: heightFor ignores that argument and takes the height from
    // the layout.
    qreal measureCard(int) const override { return 0; }
    // The quick-create row asks its widget, since its height changes as it opens and closes. Task
    // rows get theirs from layCard, which also fills the cache for painting.
    int heightFor(int row, qreal, int width) const override {
        if (model_->isQuickRow(row)) {
            QWidget* quick = view_->quick_;
            if (!quick) {
                return 0;
            }
            const int h = quick->hasHeightForWidth() ? quick->heightForWidth(width)
                                                     : quick->sizeHint().height();
            return std::max(0, h);
        }
        return layCard(row, width, view_)->height;
    }
    std::shared_ptr<const PaintedCardLayout> layCard(int row, int width,
                                                     const QWidget* view) const override {
        // The quick-create row gets a bare layout of the right size, made anew at each call. It
        // must not reach the code below, which dereferences the task.
        if (model_->isQuickRow(row)) {
            auto empty = std::make_shared<TaskListRow::Layout>();
            empty->width = width;
            empty->height = heightFor(row, 0, width);
            return empty;
        }
        const void* key = model_->cardKey(row);
        // A hit also needs the same width and form; otherwise the row is laid out again and the
        // new layout replaces the old one under the same key.
        auto found = laid_.constFind(key);
        if (found != laid_.constEnd() && found.value()->width == width &&
            found.value()->compact == compact) {
            return found.value();
        }
        const bool mine = view_->scope_ == TaskScope::mine;
        auto layout =
            TaskListRow::lay(*model_->taskAtRow(row), width, compact, mine,
                             TaskScopeViews::showsAssignee(view_->scope_), style_,
                             ThemeController::themeOf(view), AppLocalizations::orEnglish(view),
                             view_->container_.timeSource().now(), view_->description_);
        laid_.insert(key, layout);
        // Counts real builds and not cache hits; layoutsBuilt reports it.
        ++built;
        return layout;
    }
    void restyleCards(const QWidget* view) override {
        style_ = TaskListRow::styleFor(ThemeController::themeOf(view));
        // Old layouts hold lines and chips prepared with the former fonts and colours, so none may
        // survive a restyle.
        laid_.clear();
    }

public:
    mutable int built = 0;

private:
    Model* model_;
    TaskListView* view_;
    TaskListRow::Style style_;
    mutable QHash<const void*, std::shared_ptr<const TaskListRow::Layout>> laid_;
};

TaskListView::TaskListView(ProviderContainer& container, TaskScope scope, QWidget* quickCreate,
                           QWidget* parent)
    : PaintedLaneCards(QByteArray("application/x-velmora-task-row"), parent), container_(container),
      scope_(scope), quick_(quickCreate), model_(new Model(quickCreate != nullptr, this)),
      images_(new RequestTicketAvatarImages(container, this)),
      description_(new TaskDescriptionText(QString())) {
    setObjectName(QStringLiteral("taskListView"));
    installTaskListAccessible();
    // Never shown: it lays out and draws the rows' descriptions.
    description_->setParent(this);
    description_->hide();
    delegate_ = new Delegate(model_, this);
    setUp(model_, delegate_);
    if (quick_) {
        // A child of the viewport placed over row 0 by hand: index widgets go with a reset.
        quick_->setParent(viewport());
        quick_->installEventFilter(this);
        quick_->show();
    }
    // A picture that arrives after the rows were painted needs a repaint, not a new layout: the
    // avatar boxes have a fixed size.
    connect(images_, &RequestTicketAvatarImages::imageReady, this, [this] {
        delegate_->dropImages();
        viewport()->update();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScrolled(); });
}

TaskListView::~TaskListView() = default;

// The order matters: runs that no longer apply are dropped, the model takes the new tasks, the
// layout is brought up to date, and then leaves may start, because those depend on where the rows
// are now.
void TaskListView::setListState(const TaskListState& state) {
    leavingIds_ = state.leavingIds;
    for (auto it = runs_.begin(); it != runs_.end();) {
        // A run goes on while its task is both still marked as leaving and still in the list. An
        // undone completion therefore brings the row back at full height.
        it = leavingIds_.contains(it.key()) && state.tasks.containsId(it.key()) ? std::next(it)
                                                                                : runs_.erase(it);
    }
    const bool wasLoading = model_->isLoadingMore();
    model_->setState(state);
    laneChanged();
    if (wasLoading != state.isLoadingMore) {
        scheduleDelayedItemsLayout();
    }
    // Done now and not on the next turn of the loop, so that visualRect below sees the new
    // positions.
    executeDelayedItemsLayout();
    startShownLeaves();
}

int TaskListView::taskCount() const {
    return int(model_->tasks().size());
}

const Task& TaskListView::taskAt(int index) const {
    return model_->tasks().at(index);
}

int TaskListView::rowOfTask(int index) const {
    return index + model_->offset();
}

// Returns a model row, offset included, or -1 for an unknown id, which rowOnScreen then rejects.
int TaskListView::rowOfId(const QString& id) const {
    const TaskRows& tasks = model_->tasks();
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (tasks.at(i).id == id) {
            return int(i) + model_->offset();
        }
    }
    return -1;
}

void TaskListView::setCompact(bool compact) {
    if (compact == delegate_->compact) {
        return;
    }
    delegate_->compact = compact;
    delegate_->restyle(this, laneWash());
    scheduleDelayedItemsLayout();
    viewport()->update();
}

bool TaskListView::isCompact() const {
    return delegate_->compact;
}

void TaskListView::setBottomRoom(int room) {
    if (room != bottomRoom_) {
        bottomRoom_ = room;
        scheduleDelayedItemsLayout();
    }
}

const TaskListRow::Layout& TaskListView::layoutAt(int row) const {
    return static_cast<const TaskListRow::Layout&>(delegate_->cardLayoutAt(row, this));
}

QList<QString> TaskListView::leavingShown() const {
    return runs_.keys();
}

int TaskListView::layoutsBuilt() const {
    return delegate_->built;
}

// Nothing opens for the quick-create row, as it has no task.
void TaskListView::openCard(int row) {
    if (const Task* task = model_->taskAtRow(row)) {
        openTaskDetailPage(this, container_, task->id);
    }
}

QColor TaskListView::laneWash() const {
    return ThemeController::themeOf(this).colorScheme.surface;
}

// Takes a task index, not a model row. Only tasks of the mine scope can be ticked, and a finished
// one is left as it is.
void TaskListView::tick(int taskIndex) {
    if (taskIndex < 0 || taskIndex >= taskCount() || scope_ != TaskScope::mine) {
        return;
    }
    // A copy, because opening a page or completing the task may replace the list behind the
    // reference.
    const Task task = taskAt(taskIndex);
    if (TaskListRow::isDone(task)) {
        return;
    }
    if (task.requiresProof) {
        // The proof is given on the detail page.
        openTaskDetailPage(this, container_, task.id);
        return;
    }
    QPointer<TaskListView> self(this);
    // The lambda captures nothing and gets its values as parameters, which live in the coroutine.
    // Captures would be gone with the temporary lambda at the first wait. The container is held by
    // reference and must outlive the request.
    [](QPointer<TaskListView> view, ProviderContainer& container, TaskScope scope,
       QString id) -> QCoro::Task<void> {
        QCoro::Task<std::optional<QString>> running =
            container.read(taskListNotifierProvider(scope)).complete(id);
        const std::optional<QString> failure = co_await std::move(running);
        // The list may have been destroyed during the wait; the QPointer is then null, and the
        // toast is still shown.
        const AppLocalizations& texts = AppLocalizations::orEnglish(view.data());
        // An empty result means success; a value holds the error to translate.
        if (!failure) {
            AppToast::Options options;
            options.isSuccess = true;
            AppToast::show(texts.todoTexts().task_success(), options);
        } else {
            AppToast::Options options;
            options.isError = true;
            AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *failure), options);
        }
    }(self, container_, scope_, task.id);
}

void TaskListView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && scope_ == TaskScope::mine && index.isValid() &&
        model_->taskAtRow(index.row())) {
        const TaskListRow::Layout& layout = layoutAt(index.row());
        // The hit area reaches 6 pixels beyond the circle on each side, so 20 becomes 32 and the
        // compact 16 becomes 28. The box is relative to the row and has to be moved to its place
        // in the viewport.
        const QRectF tickArea =
            layout.tick.adjusted(-6, -6, 6, 6).translated(visualRect(index).topLeft());
        if (layout.withTick && tickArea.contains(event->position())) {
            // Calls QListView directly and passes over the lane's own handler, so one release does
            // not count both as a tick and as a tap on the card. The view itself still learns that
            // the button is up.
            QListView::mouseReleaseEvent(event);
            tick(index.row() - model_->offset());
            return;
        }
    }
    PaintedLaneCards::mouseReleaseEvent(event);
}

void TaskListView::updateGeometries() {
    PaintedLaneCards::updateGeometries();
    // Follows the base call, since the slot's position is known only after the view has updated.
    placeQuickCreate();
}

void TaskListView::scrollContentsBy(int dx, int dy) {
    PaintedLaneCards::scrollContentsBy(dx, dy);
    placeQuickCreate();
}

// The widget is not managed by the view, so it must be moved whenever row 0 may have moved. Its
// height comes from the card and not from the slot, which also holds the bottom room when row 0 is
// the last row.
void TaskListView::placeQuickCreate() {
    if (!quick_ || model_->rowCount() == 0) {
        return;
    }
    const QRect slot = visualRect(model_->index(0));
    const int height = delegate_->cardHeight(0);
    quick_->setGeometry(slot.x(), slot.y(), viewport()->width(), height);
}

bool TaskListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == quick_ && event->type() == QEvent::LayoutRequest) {
        // The quick-create row opened or closed: its slot follows.
        scheduleDelayedItemsLayout();
    }
    // The event is passed on, so the quick-create row still handles its own layout request.
    return PaintedLaneCards::eventFilter(watched, event);
}

void TaskListView::onScrolled() {
    const QScrollBar* bar = verticalScrollBar();
    // Asks for the next tasks before the end is reached, once no more than kLoadAheadPx are left
    // to scroll.
    if (bar->maximum() - bar->value() <= kLoadAheadPx) {
        QCoro::Task<void> more = container_.read(taskListNotifierProvider(scope_)).loadMore();
        Q_UNUSED(more);
    }
    // Scrolling may have brought a leaving row into view, whose animation has been held back until
    // now.
    startShownLeaves();
}

bool TaskListView::rowOnScreen(int row) const {
    // Also false while the list itself is hidden, so no animation is played where nobody sees it.
    return isVisible() && row >= 0 && visualRect(model_->index(row)).intersects(viewport()->rect());
}

// Empty for a row without a run, including one that is to leave but has not been seen yet. Such a
// row is painted and sized as usual.
std::optional<double> TaskListView::leaveProgressOf(const QString& id) const {
    const auto found = runs_.constFind(id);
    if (found == runs_.constEnd()) {
        return std::nullopt;
    }
    return task_row_leave::progressAt(container_.timeSource().elapsedMs() - found.value());
}

// A run begins when its row is first on screen, and the stored time is its start. Rows that
// already have a run keep theirs, so repeated calls do not restart them.
void TaskListView::startShownLeaves() {
    bool started = false;
    for (const QString& id : std::as_const(leavingIds_)) {
        if (runs_.contains(id)) {
            continue;
        }
        if (rowOnScreen(rowOfId(id))) {
            runs_.insert(id, container_.timeSource().elapsedMs());
            started = true;
        }
    }
    // One ticker serves all runs, and a zero ticker_ means none is running. stepLeaves cancels it
    // when the last run ends.
    if (started && !ticker_) {
        QPointer<TaskListView> self(this);
        ticker_ = container_.timeSource().periodic(kTaskRowLeaveTickMs, this, [self] {
            if (self) {
                self->stepLeaves();
            }
        });
    }
}

// Sorts the runs into stopped, finished and still going, then repaints. The list is laid out again
// only while a row is closing, since sliding and fading leave the heights alone.
void TaskListView::stepLeaves() {
    QList<QString> finished;
    bool collapsing = false;
    for (auto it = runs_.begin(); it != runs_.end();) {
        const int row = rowOfId(it.key());
        if (!rowOnScreen(row)) {
            // Stopped; shown again, it plays from the start as a new row would.
            it = runs_.erase(it);
            continue;
        }
        const std::int64_t since = container_.timeSource().elapsedMs() - it.value();
        if (since >= task_row_leave::kWaitMs + task_row_leave::kRunMs) {
            finished.append(it.key());
            it = runs_.erase(it);
            continue;
        }
        // Up to 0.6 heightFactorAt returns 1, so the layout need not be done again before that.
        collapsing = collapsing || task_row_leave::progressAt(since) > 0.6;
        ++it;
    }
    if (runs_.isEmpty() && ticker_) {
        container_.timeSource().cancel(ticker_);
        ticker_ = 0;
    }
    if (collapsing) {
        scheduleDelayedItemsLayout();
    }
    viewport()->update();
    // Removal waits until the loop is over, because it changes the state, and a new state reaching
    // setListState edits runs_ as well.
    for (const QString& id : finished) {
        container_.read(taskListNotifierProvider(scope_)).removeRow(id);
    }
}
