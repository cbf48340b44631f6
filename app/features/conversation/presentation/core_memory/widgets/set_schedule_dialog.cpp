/*
 * Lets the user choose a day and a time and returns them as one local moment. A pick is stored as
 * a draft in a provider; the subscription to that provider calls refresh(), which fills the
 * calendar, the boxes and AM/PM from the effective values. Those values come from the draft, else
 * from the initial value, else from the clock, so an untouched dialog already has a moment to
 * give. show() pushes the dialog as a route and waits for its result, which is a moment only after
 * the set button.
 */
#include "features/conversation/presentation/core_memory/widgets/set_schedule_dialog.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dialogs/dialog_close_cross.h"
#include "common_widget/pickers/calendar_util.h"
#include "framework/async/time_source.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"
#include "framework/state/value_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Lives while an open dialog watches it, so each opening starts from none.
const NotifierProvider<ValueNotifier<ScheduleDraft>> scheduleDraftProvider({.name = "scheduleDraft",
                                                                            .autoDispose = true});

const QColor kScheduleCancelRed(0xEF, 0x44, 0x44);

// A plain label has no click signal, so the box becomes tappable only through the event filter
// that the constructor installs.
QLabel* timeBox(QWidget* parent) {
    auto* box = new QLabel(parent);
    box->setFixedSize(84, 64);
    box->setAlignment(Qt::AlignCenter);
    QFont font = box->font();
    font.setPixelSize(AppTextScale::scaled(40));
    box->setFont(font);
    box->setCursor(Qt::PointingHandCursor);
    box->setAttribute(Qt::WA_Hover);
    return box;
}

QLabel* periodSegment(const QString& text, QWidget* parent) {
    auto* segment = new QLabel(text, parent);
    segment->setFixedSize(46, 32);
    segment->setAlignment(Qt::AlignCenter);
    segment->setCursor(Qt::PointingHandCursor);
    return segment;
}

// Pads with a zero to two places: 7 gives "07", while 12 stays "12".
QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

SetScheduleDialog::SetScheduleDialog(ProviderContainer& container,
                                     std::optional<QDateTime> initialDateTime, QWidget* parent)
    : DialogFrame(kWidth, parent), container_(container), initial_(std::move(initialDateTime)) {
    setObjectName(QStringLiteral("setScheduleDialog"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const AppThemeData& theme = ThemeController::themeOf(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->addStretch();
    CommonInkWell* cross = makeDialogCloseCross(this);
    cross->setOnTap([this] { closeWith(); });
    header->addWidget(cross);
    column->addLayout(header);
    auto* title = new QLabel(texts.widgetTexts().set_schedule(), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(AppTextScale::scaled(16));
    title->setFont(bold);
    column->addWidget(title);

    calendar_ = new QCalendarWidget(this);
    calendar_->setFixedHeight(kCalendarHeight);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setGridVisible(false);
    calendar_->setStyleSheet(
        QStringLiteral("QCalendarWidget QAbstractItemView { selection-background-color: %1; }")
            .arg(theme.colorScheme.primary.name()));
    connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate day) { pickDay(day); });
    column->addWidget(calendar_);

    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(8);
    timeRow->addStretch();
    hour_ = timeBox(this);
    hour_->setObjectName(QStringLiteral("scheduleHourBox"));
    minute_ = timeBox(this);
    minute_->setObjectName(QStringLiteral("scheduleMinuteBox"));
    auto* colon = new QLabel(QStringLiteral(":"), this);
    colon->setFont(hour_->font());
    timeRow->addWidget(hour_);
    timeRow->addWidget(colon);
    timeRow->addWidget(minute_);
    // The AM and PM words follow the language of the app's texts, which may differ from the
    // system's.
    const QLocale locale(texts.localeName());
    auto* periods = new QVBoxLayout;
    periods->setSpacing(0);
    am_ = periodSegment(locale.amText(), this);
    pm_ = periodSegment(locale.pmText(), this);
    periods->addWidget(am_);
    periods->addWidget(pm_);
    timeRow->addLayout(periods);
    timeRow->addStretch();
    column->addLayout(timeRow);
    // The dialog filters the events of these four labels itself; eventFilter() tells them apart by
    // pointer.
    for (QLabel* tappable : {hour_, minute_, am_, pm_}) {
        tappable->installEventFilter(this);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    cancel_ = new CommonOutlinedButton(texts.cancel(), this);
    cancel_->setBorderColor(kScheduleCancelRed);
    cancel_->setButtonWidth(141);
    cancel_->setButtonHeight(37);
    // Closing without a value makes show() return none, as its result is then no QDateTime.
    cancel_->setOnPressed([this] { closeWith(); });
    set_ = new CommonButton(texts.widgetTexts().set(), this);
    set_->setButtonWidth(141);
    set_->setButtonHeight(37);
    set_->setBgColor(theme.colorScheme.primary);
    // The moment is worked out at the press, not when the dialog opens, so the move from a past
    // day to today uses the clock of that instant.
    set_->setOnPressed([this] { closeWith(chosenMoment()); });
    buttons->addWidget(cancel_);
    buttons->addWidget(set_);
    column->addLayout(buttons);

    // The subscription comes before the first refresh(), because it keeps the auto-disposed draft
    // alive. The direct call below fills the widgets without waiting for a change.
    watching_ = std::make_unique<ProviderSubscription>(
        container_.listen(scheduleDraftProvider, [this] { refresh(); }));
    refresh();
}

// Defined here because the header only declares ProviderSubscription, and unique_ptr needs the
// full type to delete it.
SetScheduleDialog::~SetScheduleDialog() = default;

ScheduleDraft SetScheduleDialog::draft() const {
    return container_.read(scheduleDraftProvider).state();
}

// The step to today comes last, so it applies to the draft and the initial value alike. With today
// 10 May, an initial 3 May gives 10 May, while a draft of 12 May stays.
QDate SetScheduleDialog::effectiveDate() const {
    const QDateTime now = container_.timeSource().now().toLocalTime();
    const QDateTime base = initial_ ? initial_->toLocalTime() : now;
    const QDate date = draft().date.value_or(base.date());
    return date < now.date() ? now.date() : date;
}

// The fallback keeps only hour and minute: a clock at 14:37:52 gives 14:37. A stored draft time is
// returned as it is.
QTime SetScheduleDialog::effectiveTime() const {
    const QDateTime base =
        initial_ ? initial_->toLocalTime() : container_.timeSource().now().toLocalTime();
    return draft().time.value_or(QTime(base.time().hour(), base.time().minute()));
}

QDateTime SetScheduleDialog::chosenMoment() const {
    const QTime time = effectiveTime();
    return QDateTime(effectiveDate(), QTime(time.hour(), time.minute(), 0));
}

// 86,400 seconds are one day, so on 10 May at 09:00 this gives 9 May. That day can be clicked, but
// effectiveDate() turns it into today.
QDate SetScheduleDialog::firstDay() const {
    return container_.timeSource().now().toLocalTime().addSecs(-86400).date();
}

// The limit is 1 January two years ahead: any day of 2025 gives 1 January 2027.
QDate SetScheduleDialog::lastDay() const {
    const QDate last(container_.timeSource().now().toLocalTime().date().year() + 2, 1, 1);
    // An initial value past the last day still opens on its own day.
    const QDate initial = initial_ ? initial_->toLocalTime().date() : QDate();
    return initial.isValid() && initial > last ? initial : last;
}

// Both halves are stored together, so the first pick of one also fixes the other. Choosing a day
// at 14:37 with no initial value keeps 14:37, even if the dialog stays open until 14:40.
void SetScheduleDialog::storeDraft(const QDate& date, const QTime& time) {
    container_.read(scheduleDraftProvider).set(ScheduleDraft{date, time});
}

void SetScheduleDialog::pickDay(const QDate& day) {
    storeDraft(day, effectiveTime());
}

// Rebuilds the time from hour and minute, so seconds in the argument never reach the draft.
void SetScheduleDialog::pickTime(const QTime& time) {
    storeDraft(effectiveDate(), QTime(time.hour(), time.minute()));
}

void SetScheduleDialog::setPeriod(bool pm) {
    const QTime time = effectiveTime();
    if ((time.hour() >= 12) == pm) {
        return;
    }
    // The early return leaves hours 0 to 11 for adding and 12 to 23 for subtracting, so the result
    // stays a valid hour. 09:30 becomes 21:30, and 12:15 becomes 00:15.
    storeDraft(effectiveDate(), QTime(pm ? time.hour() + 12 : time.hour() - 12, time.minute()));
}

void SetScheduleDialog::refresh() {
    const QDate date = effectiveDate();
    const QTime time = effectiveTime();
    // Signals are blocked because these changes come from the code: listeners to the calendar must
    // not take them for a choice by the user.
    calendar_->blockSignals(true);
    // The range goes first, since QCalendarWidget keeps its selected day within the range in force
    // at that time.
    calendar_->setDateRange(firstDay(), lastDay());
    calendar_->setSelectedDate(date);
    calendar_->blockSignals(false);
    // Turns the 24-hour value into a clock face: 13 gives 1, while 0 and 12 both give remainder 0
    // and show as 12.
    const int twelve = time.hour() % 12;
    hour_->setText(twoDigits(twelve == 0 ? 12 : twelve));
    minute_->setText(twoDigits(time.minute()));
    const AppThemeData& theme = ThemeController::themeOf(this);
    const auto paintSegment = [&](QLabel* segment, bool active) {
        segment->setStyleSheet(
            QStringLiteral("QLabel { background: %1; color: %2; border: 1px solid %3; }")
                .arg(active ? theme.colorScheme.primary.name() : QStringLiteral("transparent"),
                     active ? theme.colorScheme.onPrimary.name()
                            : theme.colorScheme.onSurface.name(),
                     theme.dividerColor.name()));
    };
    // The two conditions exclude each other, so exactly one half is drawn as active.
    paintSegment(am_, time.hour() < 12);
    paintSegment(pm_, time.hour() >= 12);
    const QString boxLook = QStringLiteral("QLabel { background: %1; border-radius: 8px; }")
                                .arg(theme.colorScheme.surfaceContainerHigh().name());
    hour_->setStyleSheet(boxLook);
    minute_->setStyleSheet(boxLook);
}

bool SetScheduleDialog::eventFilter(QObject* watched, QEvent* event) {
    // The type is tested before the cast, as only a mouse event may be read as QMouseEvent.
    // Returning true ends the handling of a tap here; other events go on to the base class.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == hour_ || watched == minute_) {
            // The task is not awaited: a QCoro task starts at once and runs on after its handle is
            // dropped.
            QCoro::Task<void> picking = openTimePicker();
            Q_UNUSED(picking);
            return true;
        }
        if (watched == am_ || watched == pm_) {
            setPeriod(watched == pm_);
            return true;
        }
    }
    return DialogFrame::eventFilter(watched, event);
}

QCoro::Task<void> SetScheduleDialog::openTimePicker() {
    // The pointer turns null when the dialog is destroyed, so after the wait it is asked before
    // any member is used. A picker closed without a time stores nothing.
    const QPointer<SetScheduleDialog> self(this);
    QCoro::Task<std::optional<QTime>> picking = CalendarUtil::showCustomTimePicker(
        this, effectiveTime(), TimePickerEntryMode::dial, std::nullopt, false);
    const std::optional<QTime> picked = co_await std::move(picking);
    if (self && picked) {
        self->pickTime(*picked);
    }
}

QCoro::Task<std::optional<QDateTime>> SetScheduleDialog::show(QWidget* context,
                                                              ProviderContainer& container,
                                                              std::optional<QDateTime> initial) {
    // Without a navigator the call ends before a dialog is created, so nothing is left to free.
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return std::nullopt;
    }
    auto* dialog = new SetScheduleDialog(container, std::move(initial), context);
    auto* route = new DialogRoute(dialog, QStringLiteral("set_schedule_dialog"));
    route->setDismissible(true);
    navigator->push(route);
    auto pending = route->result();
    // After this wait only the returned variant is used, since the dialog and its route may be
    // gone.
    const QVariant result = co_await pending;
    // The type tells a chosen moment from other ways of closing, such as the cross or the cancel
    // button, which give no QDateTime.
    if (result.typeId() != QMetaType::QDateTime) {
        co_return std::nullopt;
    }
    co_return result.toDateTime();
}
