/*
 * Lets the user pick a future date and time on a card with a calendar, two wheels and AM/PM
 * buttons. The constructor splits the starting moment into visible month, date, 12-hour hour,
 * minute and half of the day, and each control then writes its own piece. Changes to month, date
 * or half go through refresh(), which redraws what depends on them. The Set button joins the
 * pieces again and checks them against the clock. Confirming and cancelling both end in close(),
 * whose route result show() turns into an optional.
 */
#include "common_widget/schedule/schedule_picker_dialog.h"

#include "common_widget/brand_accent.h"
#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/schedule/schedule_calendar_grid.h"
#include "common_widget/schedule/schedule_time_wheel.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/format/date_time_context.h"

#include <QCoroTask>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Names the weekday columns: a Sunday.
const QDate kWeekdayRefSunday(2024, 1, 7);
constexpr QRgb kScheduleErrorRed = 0xFFEF4444;
constexpr qreal kScheduleDialogRadius = 12;
constexpr int kScheduleCrossSize = 16;

// Both ends are included, so the index of a value is the value minus `first`. A 7 becomes "07".
QStringList paddedNumbers(int first, int last) {
    QStringList labels;
    for (int value = first; value <= last; ++value) {
        labels.append(QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')));
    }
    return labels;
}

// Uses the same clock and zone as the rest of the dialog, so the calendar's today agrees with the
// check in onSet().
QDate todayLocal() {
    return DateTimeContext::toLocal(DateTimeContext::now()).date();
}

// The icon is rendered for the parent's pixel ratio and in its text colour at the time of the
// call.
QPushButton* monthButton(const QString& icon, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setProperty("variant", QStringLiteral("text"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(32, 32);
    button->setIcon(QIcon(SvgPixmap::render(icon, QSize(18, 18), parent->devicePixelRatioF(),
                                            parent->palette().color(QPalette::Text))));
    button->setIconSize(QSize(18, 18));
    return button;
}

// The single arg() call fills every %1, so an inactive button gets the accent as both border and
// label colour.
QString meridiemStyle(bool active, const QColor& brand) {
    // The application's button padding would leave no room for the label.
    return active ? QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                   " border-radius: 6px; font-weight: 600; padding: 0px;"
                                   " font-size: 12px; }")
                        .arg(brand.name())
                  : QStringLiteral("QPushButton { background: transparent; border: 1px solid %1;"
                                   " border-radius: 6px; color: %1; padding: 0px;"
                                   " font-size: 12px; }")
                        .arg(brand.name());
}

} // namespace

// Without an initial time the picker starts at the next half hour. The state is filled in before
// the controls are built, because the wheels take their first positions from it.
SchedulePickerDialog::SchedulePickerDialog(std::optional<QDateTime> initialDateTime,
                                           QWidget* parent)
    : QWidget(parent) {
    const QDateTime start = DateTimeContext::toLocal(
        initialDateTime ? *initialDateTime : nearestNextHalfHour(DateTimeContext::now()));
    // The month on view is kept apart from the chosen date, so paging through months leaves the
    // choice alone.
    visibleMonth_ = QDate(start.date().year(), start.date().month(), 1);
    selectedDate_ = start.date();
    const auto [hour12, am] = to12Hour(start.time().hour());
    hour12_ = hour12;
    isAm_ = am;
    minute_ = start.time().minute();

    setMaximumWidth(kMaxWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(kRowGap);

    auto* header = new QHBoxLayout;
    title_ = new QLabel(this);
    applyTextStyle(title_, appTextTheme(title_).sheetTitle);
    header->addWidget(title_, 1);
    auto* crossIcon = new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"),
                                    kScheduleCrossSize, kScheduleCrossSize);
    crossIcon->setUseThemeColor(true);
    // An invalid QDateTime stands for "nothing chosen", both here and on the cancel button.
    cross_ = new CommonInkWell(
        crossIcon, [this] { close(QDateTime()); }, this);
    cross_->setBorderRadius(kScheduleCrossSize);
    cross_->setPadding(QMargins(4, 4, 4, 4));
    cross_->setCursor(Qt::PointingHandCursor);
    header->addWidget(cross_);
    layout->addLayout(header);

    auto* months = new QHBoxLayout;
    monthLabel_ = new QLabel(this);
    applyTextStyle(monthLabel_, appTextTheme(monthLabel_).subtitle);
    months->addWidget(monthLabel_, 1);
    previous_ = monthButton(QStringLiteral("assets/svgs/chevron_left_icon.svg"), this);
    next_ = monthButton(QStringLiteral("assets/svgs/chevron_right_icon.svg"), this);
    connect(previous_, &QPushButton::clicked, this,
            [this] { showMonth(visibleMonth_.addMonths(-1)); });
    connect(next_, &QPushButton::clicked, this, [this] { showMonth(visibleMonth_.addMonths(1)); });
    months->addWidget(previous_);
    months->addWidget(next_);
    layout->addLayout(months);

    auto* weekdayRow = new QHBoxLayout;
    // The same gap as in the grid, with equal stretch for each label, keeps the names above their
    // columns.
    weekdayRow->setSpacing(ScheduleCalendarGrid::kSpacing);
    const QLocale english(QLocale::English);
    // Counting from a Sunday gives the grid's column order, so 0 and 6 are the weekend.
    for (int day = 0; day < 7; ++day) {
        auto* label = new QLabel(
            english.toString(kWeekdayRefSunday.addDays(day), QStringLiteral("ddd")), this);
        label->setAlignment(Qt::AlignCenter);
        if (day == 0 || day == 6) {
            // A label has no opacity of its own, so an effect fades it; the label takes ownership
            // of the effect.
            auto* faded = new QGraphicsOpacityEffect(label);
            faded->setOpacity(kWeekendLabelOpacity);
            label->setGraphicsEffect(faded);
        }
        weekdayRow->addWidget(label, 1);
        weekdays_.append(label);
    }
    layout->addLayout(weekdayRow);

    calendar_ = new ScheduleCalendarGrid(this);
    connect(calendar_, &ScheduleCalendarGrid::dayTapped, this, &SchedulePickerDialog::selectDay);
    layout->addWidget(calendar_);

    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(8);
    hourWheel_ = new ScheduleTimeWheel(paddedNumbers(1, 12), this);
    minuteWheel_ = new ScheduleTimeWheel(paddedNumbers(0, 59), this);
    // Hours start at 1 and indices at 0, so hour 12 is index 11. The wheels are set before their
    // signals are connected, so this does not write back into the state.
    hourWheel_->setCurrentIndex(hour12_ - 1);
    minuteWheel_->setCurrentIndex(minute_);
    // Only recorded: the dialog is not redrawn for a wheel turn.
    connect(hourWheel_, &ScheduleTimeWheel::currentIndexChanged, this,
            [this](int index) { hour12_ = index + 1; });
    connect(minuteWheel_, &ScheduleTimeWheel::currentIndexChanged, this,
            [this](int index) { minute_ = index; });
    auto* colon = new QLabel(QStringLiteral(":"), this);
    QFont colonFont = colon->font();
    colonFont.setPixelSize(AppTextScale::scaled(28));
    colonFont.setWeight(QFont::DemiBold);
    colon->setFont(colonFont);
    timeRow->addWidget(hourWheel_, 1);
    timeRow->addWidget(colon);
    timeRow->addWidget(minuteWheel_, 1);
    auto* meridiem = new QVBoxLayout;
    meridiem->setSpacing(4);
    am_ = new QPushButton(this);
    pm_ = new QPushButton(this);
    for (QPushButton* button : {am_, pm_}) {
        button->setCursor(Qt::PointingHandCursor);
        // Two buttons and the gap of 4 between them fill the height of the time row.
        button->setFixedSize(52, (kTimeRowHeight - 4) / 2);
        meridiem->addWidget(button);
    }
    connect(am_, &QPushButton::clicked, this, [this] { setAm(true); });
    connect(pm_, &QPushButton::clicked, this, [this] { setAm(false); });
    timeRow->addLayout(meridiem);
    // A layout cannot be given a fixed height, so the row goes into a widget that can. setLayout()
    // also makes the wheels and buttons children of that box.
    auto* timeBox = new QWidget(this);
    timeBox->setFixedHeight(kTimeRowHeight);
    timeRow->setContentsMargins(0, 0, 0, 0);
    timeBox->setLayout(timeRow);
    layout->addWidget(timeBox);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    cancel_ = new CommonOutlinedButton(QString(), this);
    cancel_->setBorderColor(QColor::fromRgba(kScheduleErrorRed));
    cancel_->setButtonHeight(kActionHeight);
    cancel_->setOnPressed([this] { close(QDateTime()); });
    set_ = new CommonButton(QString(), this);
    set_->setButtonHeight(kActionHeight);
    set_->setOnPressed([this] { onSet(); });
    actions->addWidget(cancel_, 1);
    actions->addWidget(set_, 1);
    layout->addLayout(actions);

    // Both calls use nearly all the controls, so they come after the last one is built. Until here
    // the title and the buttons have no text.
    retranslate();
    refresh();
}

// Drops the seconds and moves on to the next half hour: 10:07 adds 23 minutes and gives 10:30. The
// result is always later than `now`, since 10:30 itself adds a full 30 and gives 11:00. Near
// midnight the date moves on too.
QDateTime SchedulePickerDialog::nearestNextHalfHour(const QDateTime& now) {
    const QDateTime local = DateTimeContext::toLocal(now);
    const QDateTime minute(local.date(), QTime(local.time().hour(), local.time().minute()),
                           local.timeZone());
    return minute.addSecs(60 * (30 - local.time().minute() % 30));
}

// Hour 0 becomes 12 AM, 12 becomes 12 PM and 15 becomes 3 PM.
std::pair<int, bool> SchedulePickerDialog::to12Hour(int hour24) {
    const int hour12 = hour24 % 12;
    return {hour12 == 0 ? 12 : hour12, hour24 < 12};
}

// The reverse of to12Hour(): the modulo turns 12 into 0, so 12 AM gives 0 and 12 PM gives 12.
int SchedulePickerDialog::to24Hour(int hour12, bool isAm) {
    return hour12 % 12 + (isAm ? 0 : 12);
}

// The zone is named explicitly, so the picked hour is read in the zone the dialog displays.
// Seconds are zero.
QDateTime SchedulePickerDialog::composeDateTime(QDate date, int hour12, int minute, bool isAm) {
    return QDateTime(date, QTime(to24Hour(hour12, isAm), minute), DateTimeContext::zone());
}

QDateTime SchedulePickerDialog::composedDateTime() const {
    return composeDateTime(selectedDate_, hour12_, minute_, isAm_);
}

// Completes when the route does. The result is empty when there is no navigator or the user
// cancels.
QCoro::Task<std::optional<QDateTime>>
SchedulePickerDialog::show(QWidget* context, std::optional<QDateTime> initialDateTime) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return std::nullopt;
    }
    auto* dialog = new SchedulePickerDialog(initialDateTime);
    auto* route = new DialogRoute(dialog, QStringLiteral("schedule_picker"));
    // A click beside the card must not throw away a half-made choice.
    route->setDismissible(false);
    navigator->push(route);
    auto pending = route->result();
    // Neither the dialog nor the route is used after this wait, as closing may have destroyed
    // them.
    const QVariant result = co_await pending;
    // A cancel arrives as an empty QVariant, which does not convert to a QDateTime.
    if (!result.canConvert<QDateTime>() || !result.toDateTime().isValid()) {
        co_return std::nullopt;
    }
    co_return result.toDateTime();
}

// The height follows from the width through the calendar, so a month with six weeks asks for a
// taller card than one with five.
QSize SchedulePickerDialog::sizeHint() const {
    const int width = kMaxWidth;
    return QSize(width, layout()->heightForWidth(width));
}

// Staying on the first of the month keeps paging exact: addMonths() from a 31st would be cut to
// the end of a shorter month.
void SchedulePickerDialog::showMonth(QDate month) {
    visibleMonth_ = QDate(month.year(), month.month(), 1);
    refresh();
}

// The grid filters past days by the date it was last given. This check reads the date afresh,
// which matters when the dialog stays open over midnight.
void SchedulePickerDialog::selectDay(QDate day) {
    if (day < todayLocal()) {
        return;
    }
    selectedDate_ = day;
    refresh();
}

void SchedulePickerDialog::setAm(bool am) {
    // Pressing the half that is already active changes nothing, so the restyling is skipped.
    if (am == isAm_) {
        return;
    }
    isAm_ = am;
    refresh();
}

void SchedulePickerDialog::onSet() {
    const QDateTime chosen = composedDateTime();
    // The chosen time has no seconds, so the current minute counts as past: at 10:30:20 a choice
    // of 10:30 is refused. The dialog then stays open, with the choice kept, and a toast gives the
    // reason.
    if (chosen > DateTimeContext::now()) {
        close(chosen);
        return;
    }
    AppToast::Options options;
    options.isError = true;
    AppToast::show(
        AppLocalizations::orEnglish(this).widgetTexts().scheduled_time_must_be_in_future(),
        options);
}

// The signal goes out first, while the dialog is surely still there; closing the route may destroy
// it. An invalid result is passed on as an empty QVariant, which show() reads as a cancel.
void SchedulePickerDialog::close(const QDateTime& result) {
    emit finished(result);
    Route::closeRouteOf(this, result.isValid() ? QVariant(result) : QVariant());
}

// Redraws what depends on the month, the date and the half of the day. The wheels are left out
// because they show their own position. Today is read again each time, so the fading of past days
// stays current.
void SchedulePickerDialog::refresh() {
    monthLabel_->setText(
        QLocale(QLocale::English).toString(visibleMonth_, QStringLiteral("MMMM yyyy")));
    calendar_->setMonth(visibleMonth_, todayLocal(), selectedDate_);
    const QColor accent = brandAccent(this);
    am_->setStyleSheet(meridiemStyle(isAm_, accent));
    pm_->setStyleSheet(meridiemStyle(!isAm_, accent));
}

// The month and weekday names are missing here because they are English in every language. The
// arrows, wheels and cross show no text, so they get only an accessible name.
void SchedulePickerDialog::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.widgetTexts().set_schedule());
    cross_->setAccessibleName(texts.close());
    previous_->setAccessibleName(texts.widgetTexts().previous_month());
    next_->setAccessibleName(texts.widgetTexts().next_month());
    hourWheel_->setAccessibleName(texts.widgetTexts().hour());
    minuteWheel_->setAccessibleName(texts.widgetTexts().minute());
    am_->setText(texts.widgetTexts().time_am());
    pm_->setText(texts.widgetTexts().time_pm());
    cancel_->setText(texts.cancel());
    set_->setText(texts.widgetTexts().set());
}

void SchedulePickerDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void SchedulePickerDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The route fills the card's rectangle; the mask rounds its corners.
    QPainterPath path;
    // The mask is in widget coordinates and has to be rebuilt for each new size.
    path.addRoundedRect(QRectF(rect()), kScheduleDialogRadius, kScheduleDialogRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void SchedulePickerDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Read from the theme at each paint, so a repaint is enough to pick up a new surface colour.
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    painter.drawRoundedRect(QRectF(rect()), kScheduleDialogRadius, kScheduleDialogRadius);
}
