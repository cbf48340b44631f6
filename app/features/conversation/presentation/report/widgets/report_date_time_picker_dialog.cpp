/*
 * Shows a month calendar with a time field and returns the chosen moment to a waiting coroutine.
 * The picker's state lives in a notifier obtained from the provider container: buttons, menus and
 * calendar clicks call the notifier, and the dialog's listener answers a state change with
 * refresh(), which writes the state back into the widgets. The calendar grid keeps a copy of that
 * state and uses one layout for painting, hit testing and its height. close() removes the dialog's
 * route with a QVariant, which showReportDateTimePicker() turns into a cancelled, cleared or
 * confirmed result.
 */
#include "features/conversation/presentation/report/widgets/report_date_time_picker_dialog.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_svg.h"
#include "common_widget/pickers/calendar_util.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr qreal kReportPickerRadius = 8;
constexpr int kReportPickerMaxCell = 48;
constexpr int kReportPickerSideMargin = 12;

// The icon is rendered at the parent's device pixel ratio so that it stays sharp on scaled
// screens. The radius of 24 is half the fixed 48 pixel side, which makes the button's shape round.
QPushButton* reportPickerChevron(const QString& icon, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(48, 48);
    button->setIcon(QIcon(SvgPixmap::render(icon, QSize(24, 24), parent->devicePixelRatioF(),
                                            parent->palette().color(QPalette::Text))));
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(QStringLiteral("QPushButton { border-radius: 24px; }"));
    return button;
}

QPushButton* reportPickerAction(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedHeight(40);
    return button;
}

// HexArgb keeps the alpha of both colours, which the default name() would drop. The radius of 20
// is half the height of 40 set in reportPickerAction().
void styleReportPickerAction(QPushButton* button, const QColor& accent, const QColor& disabled) {
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border-radius: 20px; "
                                         "padding: 0 12px; } QPushButton:disabled { color: %2; }")
                              .arg(accent.name(QColor::HexArgb), disabled.name(QColor::HexArgb)));
}

// A label above an outlined box with one line of text and an icon at the right.
QWidget* reportPickerField(QLabel*& label, QLabel*& value, const QString& icon, QWidget* parent) {
    // Both labels go back through the reference parameters so that the dialog can fill in their
    // texts later; the field still owns them as their ancestor.
    auto* field = new QWidget(parent);
    auto* column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    label = new QLabel(field);
    applyTextStyle(label, appTextTheme(label).bodySmall);
    column->addWidget(label);
    auto* box = new QWidget(field);
    // The object name limits the border rule to this box. A rule without a selector would also
    // apply to the value label and the icon inside it.
    box->setObjectName(QStringLiteral("ReportPickerFieldBox"));
    box->setFixedHeight(46);
    box->setAttribute(Qt::WA_StyledBackground);
    const AppThemeData& theme = ThemeController::themeOf(parent);
    box->setStyleSheet(QStringLiteral("#ReportPickerFieldBox { border: 1px solid %1; "
                                      "border-radius: 6px; }")
                           .arg(theme.colorScheme.outline().name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    value = new QLabel(box);
    applyTextStyle(value, appTextTheme(value).bodyMedium);
    row->addWidget(value, 1);
    row->addWidget(new CommonSvg(icon, 20, 20, QColor(), box));
    column->addWidget(box);
    return field;
}

} // namespace

// Works out how many cells precede the 1st and how many full weeks cover the month. September 2024
// starts on a Sunday; with weeks starting on Monday the offset is (0 - 1 + 7) % 7 = 6, the rows
// are (6 + 30 + 6) / 7 = 6, and the first cell is 26 August.
ReportCalendarLayout ReportCalendarLayout::of(const QDate& visibleMonth,
                                              Qt::DayOfWeek firstWeekday) {
    ReportCalendarLayout out;
    const QDate first(visibleMonth.year(), visibleMonth.month(), 1);
    // Sunday counts as 0 on both sides.
    const int firstDay = first.dayOfWeek() % 7;
    const int weekStart = int(firstWeekday) % 7;
    // Adding 7 keeps the left side of the remainder from going negative when the month starts
    // earlier in the week than the week start.
    out.offset = (firstDay - weekStart + 7) % 7;
    out.days = first.daysInMonth();
    // Adding 6 before the integer division rounds up to whole weeks. The result runs from 4 rows,
    // for 28 days with no offset, to 6.
    out.rows = (out.offset + out.days + 6) / 7;
    out.firstCell = first.addDays(-out.offset);
    return out;
}

ReportCalendarGrid::ReportCalendarGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReportCalendarGrid"));
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Without this flag the parent layout would not ask heightForWidth(), and the grid's height
    // would not follow its width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The layout is computed before updateGeometry() because the number of rows decides the height
// that the parent layout asks for next. The grid changes its state nowhere else, so a click shows
// up only once the dialog passes the new state back in.
void ReportCalendarGrid::setState(const ReportDateTimePickerState& state,
                                  Qt::DayOfWeek firstWeekday) {
    state_ = state;
    firstWeekday_ = firstWeekday;
    layout_ = ReportCalendarLayout::of(state.visibleMonth, firstWeekday);
    updateGeometry();
    update();
}

// Seven cells share the width until they reach the 48 pixel cap: a width of 280 gives 40, and a
// width of 400 gives 48 instead of about 57.
qreal ReportCalendarGrid::cellSizeFor(int width) const {
    return std::min<qreal>(width / 7.0, kReportPickerMaxCell);
}

qreal ReportCalendarGrid::cellSize() const {
    return cellSizeFor(width());
}

// Uses the width passed in, not the current one, because a layout asks about widths the grid does
// not have yet. Rounding up keeps the last row whole: 300 wide with 5 rows is 214.3, so 215.
int ReportCalendarGrid::heightForWidth(int width) const {
    return int(std::ceil(cellSizeFor(width) * layout_.rows));
}

QSize ReportCalendarGrid::sizeHint() const {
    return QSize(7 * kReportPickerMaxCell, layout_.rows * kReportPickerMaxCell);
}

// Days of the neighbouring months have a centre too, as long as their cell is in the grid; other
// days give a null point, (0, 0). With 40 pixel cells, index 9 is column 2 of row 1, so the centre
// is (100, 60).
QPoint ReportCalendarGrid::cellCentre(const QDate& day) const {
    const qint64 index = layout_.firstCell.daysTo(day);
    if (index < 0 || index >= layout_.rows * 7) {
        return {};
    }
    const qreal s = cellSize();
    return QPoint(int((index % 7 + 0.5) * s), int((index / 7 + 0.5) * s));
}

// Painting and clicking both rely on this test, so a day drawn as muted is also one that cannot be
// picked.
bool ReportCalendarGrid::isCellEnabled(const QDate& day) const {
    return day.year() == state_.visibleMonth.year() && day.month() == state_.visibleMonth.month() &&
           state_.isDayEnabled(day);
}

// The inverse of the cell positions used in paintEvent(). Negative coordinates are rejected first,
// since the conversion to int rounds towards zero and would place a point just outside the edge in
// column or row 0.
std::optional<QDate> ReportCalendarGrid::dayAt(const QPoint& point) const {
    const qreal s = cellSize();
    if (s <= 0 || point.x() < 0 || point.y() < 0) {
        return std::nullopt;
    }
    const int column = int(point.x() / s);
    const int row = int(point.y() / s);
    // Capped cells can leave room to the right of the seventh column. At a width of 400 a click at
    // x = 340 gives column 7, which without this check would count as the first day of the next
    // row.
    if (column >= 7 || row >= layout_.rows) {
        return std::nullopt;
    }
    return layout_.firstCell.addDays(row * 7 + column);
}

void ReportCalendarGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor accent = brandAccent(this);
    const qreal s = cellSize();
    QFont font = AppTheme::font(theme, theme.textTheme.bodyMedium);
    painter.setFont(font);
    for (int i = 0; i < layout_.rows * 7; ++i) {
        const QDate day = layout_.firstCell.addDays(i);
        const QRectF cell((i % 7) * s, (i / 7) * s, s, s);
        // The whole date is compared, so a picked day is also marked when it appears among the
        // leading or trailing days of a neighbouring month.
        const bool selected = state_.date && *state_.date == day;
        const QRectF circle = cell.adjusted(4, 4, -4, -4);
        QColor text =
            isCellEnabled(day) ? theme.colorScheme.onSurface : theme.colorScheme.outlineVariant();
        if (selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent);
            painter.drawEllipse(circle);
            text = Qt::white;
        }
        // The pen is set again for each cell because drawing the accent circle switches it off.
        painter.setPen(text);
        painter.drawText(circle, Qt::AlignCenter, QString::number(day.day()));
    }
}

// The grid just announces the day and leaves its own state alone. Other buttons and disabled cells
// fall through to the base class, which ignores the event so that it can reach the parent.
void ReportCalendarGrid::mouseReleaseEvent(QMouseEvent* event) {
    const std::optional<QDate> day = dayAt(event->pos());
    if (event->button() == Qt::LeftButton && day && isCellEnabled(*day)) {
        emit dayPicked(*day);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

ReportDateTimePickerDialog::ReportDateTimePickerDialog(ProviderContainer& container,
                                                       ReportDateTimePickerArgs args,
                                                       QWidget* parent)
    : QWidget(parent), container_(container), args_(std::move(args)) {
    setObjectName(QStringLiteral("ReportDateTimePickerDialog"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The viewport and the content stay unfilled so that the rounded surface painted by the dialog
    // itself shows through.
    scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 12);
    column->setSpacing(0);

    auto* fields = new QHBoxLayout();
    fields->setSpacing(8);
    fields->addWidget(reportPickerField(dateLabel_, dateValue_,
                                        QStringLiteral("assets/svgs/calendar_date.svg"), content),
                      1);
    timeField_ = reportPickerField(timeLabel_, timeValue_,
                                   QStringLiteral("assets/svgs/clock_outline.svg"), content);
    timeField_->setCursor(Qt::PointingHandCursor);
    // The field is a plain widget without a clicked signal, so eventFilter() turns a mouse release
    // on it into pickTime(). The date field gets no filter, as its day comes from the calendar
    // below.
    timeField_->installEventFilter(this);
    fields->addWidget(timeField_, 1);
    column->addLayout(fields);

    auto* selection = new QHBoxLayout();
    selection->setContentsMargins(0, 8, 0, 8);
    previousMonth_ =
        reportPickerChevron(QStringLiteral("assets/svgs/chevron_left_icon.svg"), content);
    monthMenu_ = new QPushButton(content);
    nextMonth_ = reportPickerChevron(QStringLiteral("assets/svgs/chevron_right_icon.svg"), content);
    previousYear_ =
        reportPickerChevron(QStringLiteral("assets/svgs/chevron_left_icon.svg"), content);
    yearMenu_ = new QPushButton(content);
    nextYear_ = reportPickerChevron(QStringLiteral("assets/svgs/chevron_right_icon.svg"), content);
    for (QPushButton* menu : {monthMenu_, yearMenu_}) {
        menu->setProperty("variant", QStringLiteral("text"));
        menu->setCursor(Qt::PointingHandCursor);
        // The menus start empty; refresh() fills them.
        menu->setMenu(new QMenu(menu));
    }
    selection->addWidget(previousMonth_);
    selection->addWidget(monthMenu_);
    selection->addWidget(nextMonth_);
    selection->addStretch(1);
    selection->addWidget(previousYear_);
    selection->addWidget(yearMenu_);
    selection->addWidget(nextYear_);
    column->addLayout(selection);

    auto* calendarBox = new QVBoxLayout();
    calendarBox->setContentsMargins(kReportPickerSideMargin, 0, kReportPickerSideMargin, 0);
    auto* header = new QHBoxLayout();
    header->setSpacing(0);
    // The weekday labels are created blank, because their names and order depend on the locale's
    // first weekday, which refresh() looks up.
    for (int i = 0; i < 7; ++i) {
        auto* weekday = new QLabel(content);
        weekday->setAlignment(Qt::AlignCenter);
        weekday->setFixedHeight(kReportPickerMaxCell);
        header->addWidget(weekday, 1);
        weekdays_.append(weekday);
    }
    calendarBox->addLayout(header);
    calendar_ = new ReportCalendarGrid(content);
    calendarBox->addWidget(calendar_);
    column->addLayout(calendarBox);

    auto* actions = new QHBoxLayout();
    actions->setContentsMargins(0, 8, 0, 0);
    actions->setSpacing(8);
    clear_ = reportPickerAction(content);
    cancel_ = reportPickerAction(content);
    ok_ = reportPickerAction(content);
    actions->addWidget(clear_);
    actions->addStretch(1);
    actions->addWidget(cancel_);
    actions->addWidget(ok_);
    column->addLayout(actions);

    // The navigation handlers touch no widget. They change the notifier's state, and the listener
    // registered below brings the new state to the screen.
    connect(previousMonth_, &QPushButton::clicked, this, [this] { notifier().previousMonth(); });
    connect(nextMonth_, &QPushButton::clicked, this, [this] { notifier().nextMonth(); });
    connect(previousYear_, &QPushButton::clicked, this, [this] { notifier().previousYear(); });
    connect(nextYear_, &QPushButton::clicked, this, [this] { notifier().nextYear(); });
    connect(calendar_, &ReportCalendarGrid::dayPicked, this,
            [this](const QDate& day) { notifier().pickDate(day); });
    // Clear closes with a valid result that holds no moment, while Cancel closes with an invalid
    // QVariant. showReportDateTimePicker() tells the two apart by that difference.
    connect(clear_, &QPushButton::clicked, this,
            [this] { close(QVariant::fromValue(ReportDateTimePickerResult{std::nullopt})); });
    connect(cancel_, &QPushButton::clicked, this, [this] { close(QVariant()); });
    connect(ok_, &QPushButton::clicked, this, [this] {
        const ReportDateTimePickerState& state = notifier().state();
        // The state is checked again here, so that confirming does not depend on the button's
        // enabled flag alone.
        if (state.canConfirm()) {
            close(QVariant::fromValue(ReportDateTimePickerResult{state.moment()}));
        }
    });

    container_.listen(reportDateTimePickerProvider(args_), this,
                      [this](const ReportDateTimePickerState& state) { refresh(state); });
    // The widgets have no texts or values until these two calls, so both come after everything
    // they write to has been created.
    retranslate();
    refresh(notifier().state());
}

ReportDateTimePickerDialog::~ReportDateTimePickerDialog() = default;

// The notifier is read from the container on each use with the same arguments that the listener
// was registered with, so both refer to the same provider.
ReportDateTimePickerNotifier& ReportDateTimePickerDialog::notifier() const {
    return container_.read(reportDateTimePickerProvider(args_));
}

// Brings every state-dependent widget in line with the given state. It can run any number of
// times, and it needs all child widgets to exist.
void ReportDateTimePickerDialog::refresh(const ReportDateTimePickerState& state) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // A missing value shows the hint text in the hint colour, so it cannot be mistaken for a
    // chosen one.
    const auto showValue = [&](QLabel* value, const std::optional<QString>& text,
                               const QString& hint) {
        value->setText(text.value_or(hint));
        applyTextColor(value, text ? AppTextColorRole::onSurface : AppTextColorRole::hint);
    };
    showValue(dateValue_,
              state.date ? std::optional(UtilDateTimeParser::formatDateShort(
                               QDateTime(*state.date, QTime(0, 0))))
                         : std::nullopt,
              texts.report_picker_select_date());
    // The date only completes the QDateTime that the formatter takes; the time alone is shown.
    showValue(timeValue_,
              state.time ? std::optional(UtilDateTimeParser::formatClockTime24(
                               QDateTime(QDate(2000, 1, 1), *state.time)))
                         : std::nullopt,
              texts.conversationTexts().report_picker_add_time());

    const QDate month = state.visibleMonth;
    monthMenu_->setText(UtilDateTimeParser::formatMonthShort(QDateTime(month, QTime(0, 0))) +
                        QStringLiteral(" \u25BE"));
    yearMenu_->setText(QString::number(month.year()) + QStringLiteral(" \u25BE"));
    QMenu* months = monthMenu_->menu();
    months->clear();
    for (int m = 1; m <= 12; ++m) {
        // Day 1 exists in every month, so the date used for the name is valid whichever month and
        // year are shown. The number m is captured by value, because the action fires long after
        // the loop has ended.
        QAction* item = months->addAction(
            UtilDateTimeParser::formatMonthShort(QDateTime(QDate(month.year(), m, 1), QTime(0, 0))),
            this, [this, m] { notifier().showMonth(m); });
        item->setCheckable(true);
        item->setChecked(m == month.month());
        if (m == month.month()) {
            months->setActiveAction(item);
        }
    }
    QMenu* years = yearMenu_->menu();
    // The years are the same for every state and language, so they are added once, and later
    // refreshes just move the check mark. The number stored with setData() is what the loop below
    // compares.
    if (years->isEmpty()) {
        for (int y = ReportDateTimePickerState::kFirstYear;
             y <= ReportDateTimePickerState::kLastYear; ++y) {
            QAction* item =
                years->addAction(QString::number(y), this, [this, y] { notifier().showYear(y); });
            item->setCheckable(true);
            item->setData(y);
        }
    }
    for (QAction* item : years->actions()) {
        item->setChecked(item->data().toInt() == month.year());
        if (item->isChecked()) {
            years->setActiveAction(item);
        }
    }

    const Qt::DayOfWeek firstWeekday = locale().firstDayOfWeek();
    for (int i = 0; i < 7; ++i) {
        // Qt numbers the days from Monday = 1 to Sunday = 7, and the sum wraps within that range.
        // With Sunday first, i = 0 gives (7 - 1 + 0) % 7 + 1 = 7 and i = 1 gives 1, Monday.
        const int day = (int(firstWeekday) - 1 + i) % 7 + 1;
        weekdays_[i]->setText(locale().dayName(day, QLocale::NarrowFormat));
    }
    // The grid gets the same first weekday as the header, which keeps the day names above the
    // right columns.
    calendar_->setState(state, firstWeekday);

    ok_->setEnabled(state.canConfirm());
    const QColor accent = brandAccent(this);
    for (QPushButton* action : {clear_, cancel_, ok_}) {
        styleReportPickerAction(action, accent, theme.disabledColor);
    }
}

// Sets the fixed captions and tooltips. Texts that depend on the state, such as hints, month names
// and weekday names, are written by refresh().
void ReportDateTimePickerDialog::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    dateLabel_->setText(texts.report_picker_date());
    timeLabel_->setText(texts.conversationTexts().report_picker_time());
    previousMonth_->setToolTip(texts.conversationTexts().report_picker_previous_month());
    nextMonth_->setToolTip(texts.conversationTexts().report_picker_next_month());
    previousYear_->setToolTip(texts.conversationTexts().report_picker_previous_year());
    nextYear_->setToolTip(texts.conversationTexts().report_picker_next_year());
    clear_->setText(texts.clear_field());
    cancel_->setText(texts.cancel());
    ok_->setText(texts.ok_confirm());
}

QCoro::Task<void> ReportDateTimePickerDialog::pickTime() {
    // The dialog can be destroyed while the time picker is open. The guarded pointer lives in the
    // coroutine frame and is checked after the wait, before any member is used.
    const QPointer<ReportDateTimePickerDialog> self(this);
    const std::optional<QTime> current = notifier().state().time;
    auto shown = CalendarUtil::showCustomTimePicker(
        this, current, TimePickerEntryMode::dial,
        AppLocalizations::orEnglish(this).conversationTexts().report_picker_select_time(), true);
    const std::optional<QTime> picked = co_await shown;
    // An empty result means that no time was chosen, and the time set earlier stays.
    if (picked && self) {
        notifier().pickTime(*picked);
    }
}

// Removing the route hands the result to whoever awaits it. Outside a route or navigator the call
// does nothing. The name hides QWidget::close() inside this class, so a call here needs a result.
void ReportDateTimePickerDialog::close(const QVariant& result) {
    if (Route* route = Route::of(this)) {
        if (Navigator* navigator = route->navigator()) {
            navigator->removeRoute(route, result);
        }
    }
}

bool ReportDateTimePickerDialog::eventFilter(QObject* watched, QEvent* event) {
    // Releases that the field's child widgets ignore travel up to the field and arrive here as
    // well. The button is not looked at, so any mouse button opens the time picker.
    if (watched == timeField_ && event->type() == QEvent::MouseButtonRelease) {
        // The returned task can be dropped: a QCoro coroutine starts at once and runs to its end
        // without being awaited.
        pickTime();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The height is taken from the content's layout, so the hint covers the full content instead of
// the scroll area's smaller default. It relies on the calendar having a height for width, since a
// box layout without such an item returns -1 here. The hint changes with the number of weeks
// shown.
QSize ReportDateTimePickerDialog::sizeHint() const {
    const int width = kMaxWidth;
    const QWidget* content = findChild<QScrollArea*>()->widget();
    return QSize(width, content->layout()->heightForWidth(width) + 2);
}

void ReportDateTimePickerDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kReportPickerRadius, kReportPickerRadius);
    // The mask cuts child widgets off at the rounded corners too, which painting a rounded
    // background alone would not do. It depends on the size and is therefore rebuilt on each
    // resize.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

// This is the dialog's visible background, as the scroll area's viewport and content are left
// unfilled.
void ReportDateTimePickerDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    painter.drawRoundedRect(QRectF(rect()), kReportPickerRadius, kReportPickerRadius);
}

void ReportDateTimePickerDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

// Suspends until the route is removed. Neither the context nor the dialog is used after the wait,
// so both may be gone by then.
QCoro::Task<std::optional<ReportDateTimePickerResult>>
showReportDateTimePicker(QWidget* context, ProviderContainer& container,
                         std::optional<ReportMoment> initial, std::optional<ReportMoment> min) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        // Without a navigator nothing is opened, and the caller sees the same answer as for a
        // cancelled picker.
        co_return std::nullopt;
    }
    auto* dialog = new ReportDateTimePickerDialog(container, {initial, min});
    auto* route = new DialogRoute(dialog, QStringLiteral("report_date_time_picker"));
    navigator->push(route);
    auto pending = route->result();
    const QVariant result = co_await pending;
    // The invalid QVariant from Cancel cannot be converted and becomes an empty outer optional. A
    // cleared picker does convert and returns a filled outer optional whose value is unset, so
    // callers have to check both levels.
    if (!result.canConvert<ReportDateTimePickerResult>()) {
        co_return std::nullopt;
    }
    co_return result.value<ReportDateTimePickerResult>();
}
