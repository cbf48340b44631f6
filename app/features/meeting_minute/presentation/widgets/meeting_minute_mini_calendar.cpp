/*
 * Shows a month as a grid of day buttons that follows the calendar provider's state. Taps on the
 * arrows and days go to the provider's notifier, not to the grid; the new state comes back through
 * the listener into showMonth, which refills the same 42 cells. A cell fades its own fill and
 * reports arrow keys as a number of days, which moveFocus turns into a focus change, asking for
 * another month when the day is not in the shown rows. These steps share the stored month and row
 * count, so showMonth updates both before it reads the cells back.
 */
#include "features/meeting_minute/presentation/widgets/meeting_minute_mini_calendar.h"

#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_accessible.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/meeting_minute_texts.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_calendar_panel.h"
#include "framework/state/provider_container.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// Only its weekday matters: adding 0 to 6 days gives Monday to Sunday, and the "ddd" format prints
// nothing else of the date.
const QDate kMiniCalendarReferenceMonday(2024, 1, 1);

// The button is returned without a parent; adding it to a layout gives it one. The colour is read
// once from the theme of `context`, so the caller has to set it again when the theme changes.
InkIconButton* miniCalendarArrow(const QString& icon, QWidget* context) {
    auto* button = new InkIconButton(icon);
    button->setBoxSize(QSizeF(24, 24));
    button->setIconSize(16);
    button->setIconColor(appColors(context).brandText);
    return button;
}

} // namespace

// ---- DayCell ----

DayCell::DayCell(QWidget* parent)
    : QAbstractButton(parent), animation_(new QVariantAnimation(this)) {
    installMeetingMinuteTabsAccessible();
    setObjectName(QStringLiteral("meetingMinuteDayCell"));
    // Reachable by click but not by Tab, until setTabStop picks this cell as the one stop of the
    // grid.
    setFocusPolicy(Qt::ClickFocus);
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(32, 28);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    animation_->setDuration(200);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        fill_ = value.toReal();
        update();
    });
}

// Cells are reused for other dates, so this may be called again at any time, even in the middle of
// a fade. A call that changes nothing returns early only if the fill has already reached its
// target.
void DayCell::setDay(QDate date, Look look, bool animate) {
    const bool changed = date != date_ || look != look_;
    date_ = date;
    look_ = look;
    setText(QString::number(date.day()));
    const qreal target = look == Look::selected ? 1.0 : 0.0;
    if (!changed && fill_ == target) {
        return;
    }
    // A fade still running would go on writing fill_ after the new value is set. A new fade starts
    // from the current fill, so a cell deselected at 0.4 goes from 0.4 to 0 without a jump.
    animation_->stop();
    if (animate && isVisible() && fill_ != target) {
        animation_->setStartValue(fill_);
        animation_->setEndValue(target);
        animation_->start();
    } else {
        // Also taken when the fill is already right but the date or look is new, as the cell still
        // has to be repainted.
        fill_ = target;
        update();
    }
}

QColor DayCell::fillColor() const {
    QColor color = ThemeController::themeOf(this).colorScheme.primary;
    // Scales the theme colour's own alpha, so a colour that is already translucent keeps its
    // strength at full fill.
    color.setAlphaF(color.alphaF() * fill_);
    return color;
}

void DayCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QRect box(QPoint(0, 0), QSize(32, 28));
    // The layout may stretch the cell, but the painted box keeps its size and is centred: at a
    // width of 40 it starts at x = 4.
    const QRect cell = QRect(box).translated((width() - 32) / 2, (height() - 28) / 2);
    if (fill_ > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fillColor());
        painter.drawRoundedRect(cell, 6, 6);
    }
    // Weight and text colour follow the look and switch at once; only the fill behind them fades.
    const bool selected = look_ == Look::selected;
    painter.setFont(AppTheme::font(theme, AppTextStyle{13, selected ? 700 : 400, 1.0}));
    QColor text = theme.colorScheme.onSurface;
    if (selected) {
        text = theme.colorScheme.onPrimary;
    } else if (look_ == Look::outside) {
        text = theme.colorScheme.onSurfaceVariant();
        text.setAlphaF(0.6);
    }
    painter.setPen(text);
    painter.drawText(cell, Qt::AlignCenter, this->text());
    if (hasFocus()) {
        painter.setPen(QPen(theme.colorScheme.primary, 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide and centred on its path, so moving the path in by 1 keeps the whole
        // ring inside the box.
        painter.drawRoundedRect(QRectF(cell).adjusted(1, 1, -1, -1), 6, 6);
    }
}

// Arrows are taken here before QAbstractButton can use them for its own focus movement. Space
// falls through to the base class, which handles it as a button press.
void DayCell::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        emit moveRequested(-1);
        return;
    case Qt::Key_Right:
        emit moveRequested(1);
        return;
    case Qt::Key_Up:
        emit moveRequested(-7);
        return;
    case Qt::Key_Down:
        emit moveRequested(7);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Holding Enter picks the day once; the repeats are swallowed. Held arrow keys do repeat.
        if (!event->isAutoRepeat()) {
            click();
        }
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

void DayCell::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    update();
}

void DayCell::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

// ---- MeetingMinuteMiniCalendar ----

int MeetingMinuteMiniCalendar::weekRows(QDate month) {
    const QDate first(month.year(), month.month(), 1);
    const int weekday = first.dayOfWeek();
    const int days = first.daysInMonth();
    // The days before the 1st in its week count as filled cells, and adding 6 rounds the division
    // up. February 2021 starts on a Monday: (28 + 0 + 6) / 7 = 4 rows. December 2024 starts on a
    // Sunday: (31 + 6 + 6) / 7 = 6 rows.
    return (days + weekday - 1 + 6) / 7;
}

QStringList MeetingMinuteMiniCalendar::weekdayCaptions() {
    QStringList captions;
    const QLocale locale;
    for (int i = 0; i < 7; ++i) {
        captions << locale.toString(kMiniCalendarReferenceMonday.addDays(i), QStringLiteral("ddd"));
    }
    return captions;
}

MeetingMinuteMiniCalendar::MeetingMinuteMiniCalendar(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), panel_(new MeetingMinuteCalendarPanel(true, 12)),
      month_(new QLabel) {
    setObjectName(QStringLiteral("meetingMinuteMiniCalendar"));
    auto* outer = new QVBoxLayout(this);
    // Room for the panel's shadow.
    outer->setContentsMargins(4, 4, 4, 6);
    outer->addWidget(panel_);
    QVBoxLayout* column = panel_->contentLayout();
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    month_->setObjectName(QStringLiteral("meetingMinuteMiniCalendarMonth"));
    applyTextStyle(month_, appTextTheme(month_).subtitle);
    header->addWidget(month_, 1);
    auto* previous = miniCalendarArrow(QStringLiteral("assets/svgs/chevron_left_icon.svg"), this);
    previous->setObjectName(QStringLiteral("meetingMinuteMiniCalendarPrevious"));
    auto* next = miniCalendarArrow(QStringLiteral("assets/svgs/chevron_right_icon.svg"), this);
    next->setObjectName(QStringLiteral("meetingMinuteMiniCalendarNext"));
    // The container is kept by reference and pointer, not owned, so it must outlive this widget.
    ProviderContainer* held = &container_;
    previous->setOnTap([held] { held->read(meetingMinuteCalendarProvider).showPreviousMonth(); });
    next->setOnTap([held] { held->read(meetingMinuteCalendarProvider).showNextMonth(); });
    header->addWidget(previous);
    header->addWidget(next);
    previous_ = previous;
    next_ = next;
    column->addLayout(header);

    // Zero spacing and equal stretch, as in the day rows below, keep the captions above their
    // columns.
    auto* captionRow = new QHBoxLayout;
    captionRow->setSpacing(0);
    for (int i = 0; i < 7; ++i) {
        auto* caption = new QLabel;
        caption->setAlignment(Qt::AlignCenter);
        applyTextStyle(caption, appTextTheme(caption).labelMedium);
        applyTextColor(caption, AppTextColorRole::onSurfaceVariant);
        captionRow->addWidget(caption, 1);
        captions_.append(caption);
    }
    column->addLayout(captionRow);

    // Six rows are enough for any month (at most 6 leading days + 31 = 37 cells), so they are
    // built once. Each row has its own widget so that an unneeded week can be hidden and takes no
    // space.
    for (int row = 0; row < 6; ++row) {
        auto* rowWidget = new QWidget;
        auto* cells = new QHBoxLayout(rowWidget);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(0);
        for (int day = 0; day < 7; ++day) {
            auto* cell = new DayCell;
            connect(cell, &QAbstractButton::clicked, this, [held, cell] {
                // A neighbouring month's day also moves the grid to its month.
                held->read(meetingMinuteCalendarProvider).selectDay(cell->date());
            });
            connect(cell, &DayCell::moveRequested, this,
                    [this, cell](int days) { moveFocus(cell, days); });
            cells->addWidget(cell, 1);
            cells_.append(cell);
        }
        column->addWidget(rowWidget);
        rowWidgets_.append(rowWidget);
    }
    // No month is set yet, so this fills the captions and accessible names and leaves the month
    // text empty.
    retranslate();

    // Only the selected day and the shown month matter here; a change of view repaints nothing.
    container_.listen(
        meetingMinuteCalendarProvider, this,
        [this](const MeetingMinuteCalendarState& state) {
            showMonth(state.selectedDate, state.visibleMonth);
        },
        true);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        for (QWidget* arrow : {previous_, next_}) {
            // The arrows keep the colour they were given, while the cells look up the theme when
            // painting and need just a repaint. The cast holds because both pointers were set from
            // miniCalendarArrow.
            static_cast<InkIconButton*>(arrow)->setIconColor(appColors(this).brandText);
        }
        for (DayCell* cell : cells_) {
            cell->update();
        }
    });
}

void MeetingMinuteMiniCalendar::showMonth(QDate selected, QDate month) {
    if (selected == selected_ && month == visibleMonth_) {
        return;
    }
    // Compared as whole dates, so two different days of one month would count as a change of
    // month.
    const bool sameMonth = month == visibleMonth_;
    selected_ = selected;
    visibleMonth_ = month;
    if (!sameMonth) {
        ++gridBuilds_;
        // Must come before the calls to cells() below, which cut the list by rows_; retranslate
        // likewise needs the new visibleMonth_.
        rows_ = weekRows(month);
        retranslate();
    }
    const QDate first(month.year(), month.month(), 1);
    const int weekday = first.dayOfWeek();
    for (int row = 0; row < 6; ++row) {
        rowWidgets_[row]->setVisible(row < rows_);
        for (int column = 0; column < 7; ++column) {
            // Steps back from the 1st to the Monday of its week. March 2024 starts on a Friday
            // (5), so cell 0 is 1 - 5 = -4 days away, 26 February, and column 4 is 1 March.
            const QDate date = first.addDays(7 * row + column - weekday + 1);
            // Selection wins over the month, so a selected day of a neighbouring month is still
            // shown as selected. Comparing month numbers is enough, since 42 days cannot reach the
            // same month of another year.
            const DayCell::Look look = date == selected                ? DayCell::Look::selected
                                       : date.month() == month.month() ? DayCell::Look::inMonth
                                                                       : DayCell::Look::outside;
            // Only a change of selection within the same month animates.
            cells_[row * 7 + column]->setDay(date, look, sameMonth);
        }
    }
    DayCell* focused = nullptr;
    DayCell* picked = nullptr;
    DayCell* firstOfMonth = nullptr;
    for (DayCell* cell : cells()) {
        if (cell->hasFocus()) {
            focused = cell;
        }
        if (cell->look() == DayCell::Look::selected) {
            picked = cell;
        }
        if (!firstOfMonth && cell->date() == first) {
            firstOfMonth = cell;
        }
    }
    // The 1st is in the first row, which is shown for every month, so Tab has a stop even when the
    // selected day is not in the grid.
    setTabStop(focused ? focused : picked ? picked : firstOfMonth);
}

void MeetingMinuteMiniCalendar::setTabStop(DayCell* stop) {
    // Goes through all 42 cells, hidden ones included, so that no earlier stop stays behind.
    for (DayCell* cell : std::as_const(cells_)) {
        cell->setFocusPolicy(cell == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// A neighbouring month's day that is already in the shown rows gets the focus without paging. From
// 31 March 2024, the last cell of its grid, Right targets 1 April, which is not there, so the next
// month is requested.
void MeetingMinuteMiniCalendar::moveFocus(DayCell* from, int days) {
    const QDate target = from->date().addDays(days);
    const auto cellOf = [this](QDate date) -> DayCell* {
        for (DayCell* cell : cells()) {
            if (cell->date() == date) {
                return cell;
            }
        }
        return nullptr;
    };
    DayCell* cell = cellOf(target);
    if (!cell) {
        MeetingMinuteCalendarNotifier& calendar = container_.read(meetingMinuteCalendarProvider);
        if (target > from->date()) {
            calendar.showNextMonth();
        } else {
            calendar.showPreviousMonth();
        }
        // The second search succeeds only if the notifier's change has already come back through
        // showMonth; otherwise the focus stays where it is.
        cell = cellOf(target);
    }
    if (cell) {
        // Needed after paging too, because showMonth keeps the stop on the focused cell, which by
        // then stands for another date.
        setTabStop(cell);
        cell->setFocus(Qt::TabFocusReason);
    }
}

QString MeetingMinuteMiniCalendar::monthText() const {
    return month_->text();
}

QList<DayCell*> MeetingMinuteMiniCalendar::cells() const {
    // Empty until the first showMonth, as rows_ starts at 0. Cells of hidden rows also hold dates
    // but are left out, so searches cannot land on them.
    return cells_.mid(0, rows_ * 7);
}

// Rebuilds every text that depends on the language or locale; showMonth also calls it for the new
// month's title.
void MeetingMinuteMiniCalendar::retranslate() {
    month_->setText(visibleMonth_.isValid()
                        ? UtilDateTimeParser::formatMonthYear(visibleMonth_.startOfDay())
                        : QString());
    const QStringList captions = weekdayCaptions();
    for (int i = 0; i < captions_.size(); ++i) {
        captions_[i]->setText(captions[i]);
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    previous_->setAccessibleName(texts.meetingMinuteTexts().mmc_previous_month());
    next_->setAccessibleName(texts.meetingMinuteTexts().mmc_next_month());
}

void MeetingMinuteMiniCalendar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LocaleChange) {
        retranslate();
    }
}
