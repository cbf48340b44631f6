/*
 * Draws a row of joined segments that picks how a task list is viewed, and keeps the choice in the
 * scope's task state. A click asks the notifier to select the mode; the state change then comes
 * back through the listener, and showMode() marks the matching segment. Other code that changes
 * the mode therefore moves the highlight too. The switcher paints the box, dividing lines and
 * outline, and each segment paints its own tint, icon and label on top.
 */
#include "features/task/presentation/widgets/task_view_mode_switcher.h"

#include "common_widget/accessibility/keyboard_focus.h"
#include "common_widget/common_svg.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSegmentIcon = 18;
constexpr int kSegmentGap = 8;
constexpr int kSegmentPadH = 14;
constexpr int kSegmentHeight = 40;
constexpr qreal kBoxRadius = 8;

// Lists is the fallback, for its own value and for one outside the enum. iconPath() falls back the
// same way, so label and icon stay a pair.
QString segmentLabel(TaskViewMode mode, const AppLocalizations& texts) {
    switch (mode) {
    case TaskViewMode::column:
        return texts.todoTexts().task_view_column();
    case TaskViewMode::table:
        return texts.todoTexts().task_view_table();
    case TaskViewMode::lists:
        break;
    }
    return texts.todoTexts().task_view_lists();
}

} // namespace

TaskViewModeSegment::TaskViewModeSegment(TaskViewMode mode, QWidget* parent)
    : QAbstractButton(parent), mode_(mode) {
    keyboard_focus::track();
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Sets the text before the first layout, as sizeHint() measures it.
    retranslate();
}

QString TaskViewModeSegment::iconPath(TaskViewMode mode) {
    switch (mode) {
    case TaskViewMode::column:
        return QStringLiteral("assets/svgs/ticket_view_column.svg");
    case TaskViewMode::table:
        return QStringLiteral("assets/svgs/ticket_view_table.svg");
    case TaskViewMode::lists:
        break;
    }
    return QStringLiteral("assets/svgs/ticket_view_list.svg");
}

// Repaints when the state really changes, so showMode() can call it on every segment for each
// state update at little cost.
void TaskViewModeSegment::setSelected(bool selected) {
    if (selected != isChecked()) {
        setChecked(selected);
        updateGeometry();
        update();
    }
}

// Tells the segment which of its ends lie on the box's rounded ends. The flags affect the painted
// tint, not the size.
void TaskViewModeSegment::setEdges(bool first, bool last) {
    first_ = first;
    last_ = last;
    update();
}

// Icon and label share this colour, so both change together with the selection.
QColor TaskViewModeSegment::inkColor() const {
    const AppThemeData& theme = ThemeController::themeOf(this);
    return isChecked() ? theme.colors.brandText : theme.colorScheme.onSurfaceVariant();
}

QFont TaskViewModeSegment::labelFont() const {
    QFont shown = font();
    // The pixel size goes through the app's text scale, so sizeHint() has to measure with this
    // font and not with the widget's own.
    shown.setPixelSize(AppTextScale::scaled(14));
    shown.setWeight(isChecked() ? QFont::DemiBold : QFont::Normal);
    return shown;
}

QSize TaskViewModeSegment::sizeHint() const {
    // Measured semi-bold either way, so selecting a segment never moves its neighbours.
    QFont widest = labelFont();
    widest.setWeight(QFont::DemiBold);
    const int label = QFontMetrics(widest).horizontalAdvance(text());
    // Padding, icon, gap and label in a row, plus one spare pixel: a 50 px label gives 28 + 18 + 8
    // + 50 + 1 = 105. The height is 40 unless scaled text needs more; a 32 px line gives 44.
    return {kSegmentPadH * 2 + kSegmentIcon + kSegmentGap + label + 1,
            std::max(kSegmentHeight, QFontMetrics(widest).height() + 12)};
}

void TaskViewModeSegment::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    if (isChecked()) {
        const QRectF area(rect());
        QPainterPath tint;
        // The rounded shape and the rectangles below overlap. With the default odd-even rule the
        // overlap would be left as a hole; the winding rule fills it.
        tint.setFillRule(Qt::WindingFill);
        // The radius is one less than the box's, because the segments sit one pixel inside it.
        tint.addRoundedRect(area, kBoxRadius - 1, kBoxRadius - 1);
        // A rectangle over the left half squares the left corners unless this is the first
        // segment, and the next one does the same on the right. A middle segment thus becomes a
        // plain rectangle.
        if (!first_) {
            tint.addRect(area.adjusted(0, 0, -area.width() / 2, 0));
        }
        if (!last_) {
            tint.addRect(area.adjusted(area.width() / 2, 0, 0, 0));
        }
        p.fillPath(tint, theme.colors.brandTintBg);
    }
    const QColor ink = inkColor();
    const QRectF icon(kSegmentPadH, (height() - kSegmentIcon) / 2.0, kSegmentIcon, kSegmentIcon);
    CommonSvg::paint(p, icon, iconPath(mode_), ink);
    p.setFont(labelFont());
    p.setPen(ink);
    // The label starts at 14 + 18 + 8 = 40. For the 105 px segment its width is 105 − 32 − 8 − 14
    // + 1 = 52, enough for the 50 px it was measured at.
    const QRect label(int(icon.right()) + kSegmentGap, 0,
                      width() - int(icon.right()) - kSegmentGap - kSegmentPadH + 1, height());
    p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    // The focus ring comes last, so neither tint nor label covers it.
    keyboard_focus::paintRing(p, this, QRectF(rect()), 4);
}

void TaskViewModeSegment::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// The new text changes the size hint, so the layout has to be told; the accessible name is copied
// from the text just set.
void TaskViewModeSegment::retranslate() {
    setText(segmentLabel(mode_, AppLocalizations::orEnglish(this)));
    setAccessibleName(text());
    updateGeometry();
}

TaskViewModeSwitcher::TaskViewModeSwitcher(ProviderContainer& container, TaskScope scope,
                                           QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope) {
    setObjectName(QStringLiteral("taskViewModeSwitcher"));
    auto* row = new QHBoxLayout(this);
    // The outline sits inside the box; the segments stop a pixel short of it and keep a
    // pixel between them for the dividing line.
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(1);
    // This list sets the order on screen. The enum value appears only in the object names, so
    // reordering here leaves those names as they are.
    for (const TaskViewMode mode :
         {TaskViewMode::lists, TaskViewMode::column, TaskViewMode::table}) {
        auto* segment = new TaskViewModeSegment(mode, this);
        segment->setObjectName(QStringLiteral("taskViewModeSegment%1").arg(int(mode)));
        // The handler only reports the choice to the notifier. The other segments are cleared by
        // showMode() when the new state arrives.
        connect(segment, &QAbstractButton::clicked, this, [this, mode] {
            container_.read(myTasksNotifierProvider(scope_)).selectViewMode(mode);
        });
        row->addWidget(segment);
        segments_.append(segment);
    }
    // The segments were appended in display order, so the ends of the list are the ends of the
    // box. Middle segments keep their default edges.
    segments_.first()->setEdges(true, false);
    segments_.last()->setEdges(false, true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    retranslate();
    container_.listen(
        myTasksNotifierProvider(scope_), this,
        [this](const MyTasksState& state) { showMode(state.viewMode); }, true);
}

// Searches by mode and not by position, so it does not depend on the display order; a mode without
// a segment gives null.
TaskViewModeSegment* TaskViewModeSwitcher::segment(TaskViewMode mode) const {
    for (TaskViewModeSegment* segment : segments_) {
        if (segment->mode() == mode) {
            return segment;
        }
    }
    return nullptr;
}

// Goes through all segments, since the previous one must lose its mark as the new one gains it.
void TaskViewModeSwitcher::showMode(TaskViewMode mode) {
    for (TaskViewModeSegment* segment : segments_) {
        segment->setSelected(segment->mode() == mode);
    }
}

void TaskViewModeSwitcher::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    // The half-pixel inset puts the one-pixel outline on pixel centres, so it stays crisp and is
    // not cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(box, kBoxRadius, kBoxRadius);
    p.fillPath(outline, theme.colorScheme.surface);
    // The selected segment's tint stays inside the rounded corners.
    p.setClipPath(outline);
    for (int i = 1; i < segments_.size(); ++i) {
        // The centre of the one-pixel gap before the segment: with its left edge at 101, the gap
        // is pixel 100 and the line runs at 100.5. Changing the row spacing would need a new
        // offset.
        const qreal x = segments_.at(i)->geometry().left() - 0.5;
        p.setPen(QPen(theme.colors.subtleBorder, 1));
        p.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
    // The clip runs along the middle of the outline, so leaving it on would cut away the outer
    // half of the stroke.
    p.setClipping(false);
    p.setPen(QPen(theme.colors.subtleBorder, 1));
    p.setBrush(Qt::NoBrush);
    // Drawn after the dividing lines, so it covers their ends.
    p.drawPath(outline);
}

void TaskViewModeSwitcher::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Names the group as a whole; each segment translates its own label in its own change event.
void TaskViewModeSwitcher::retranslate() {
    setAccessibleName(AppLocalizations::orEnglish(this).todoTexts().task_view_mode());
}
