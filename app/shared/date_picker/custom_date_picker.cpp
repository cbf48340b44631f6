/*
 * Shows a calendar in a dialog route and turns the way it ends into a date or nothing.
 * showCustomDatePicker() works out the allowed range in local days, pushes the route and awaits
 * its result. The dialog knows nothing of the route: it emits chosen or cancelled, and the
 * handlers connected there remove the route, with the day as its result or with none.
 */
#include "shared/date_picker/custom_date_picker.h"

#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/date_time_context.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QDate kFirstDay(1920, 1, 1);
const QDate kLastDay(2101, 1, 1);

// 90 % of the window's height, at most 500.
int dialogHeight(const QWidget* context) {
    // Without a window the height is NaN and the maximum applies. A window 400 high gives 360,
    // while one of 800 would give 720 and is held at 500.
    const QWidget* window = context ? context->window() : nullptr;
    const double height = window ? window->height() * 0.9 : std::nan("");
    if (!std::isfinite(height)) {
        return CustomDatePickerDialog::kMaxHeight;
    }
    return std::min(CustomDatePickerDialog::kMaxHeight, static_cast<int>(height));
}

} // namespace

CustomDatePickerDialog::CustomDatePickerDialog(QDate initial, QDate first, QDate last, int height,
                                               QWidget* parent)
    : QWidget(parent), calendar_(new QCalendarWidget(this)),
      cancel_(new QPushButton(QStringLiteral("No proceed"), this)),
      confirm_(new QPushButton(QStringLiteral("Ok"), this)) {
    setObjectName(QStringLiteral("CustomDatePickerDialog"));
    setFixedSize(kWidth, height);
    // A frame without elevation of its own: the picker's surface is the card.
    setAttribute(Qt::WA_TranslucentBackground);

    AppThemeData theme = ThemeController::themeOf(parent);
    // The accent replaces the primary colour before the palette is built, so the calendar inherits
    // it from the dialog.
    theme.colorScheme.primary = theme.colors.accent;
    theme.colorScheme.onPrimary = Qt::white;
    setPalette(AppTheme::palette(theme));

    auto* surface = new QWidget(this);
    surface->setAutoFillBackground(true);
    surface->setBackgroundRole(QPalette::Base);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(surface);

    // The calendar and the buttons were created as children of the dialog and move onto the
    // surface, whose layout places them.
    calendar_->setParent(surface);
    calendar_->setMinimumDate(first);
    calendar_->setMaximumDate(last);
    calendar_->setSelectedDate(initial);
    calendar_->setGridVisible(false);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

    cancel_->setParent(surface);
    confirm_->setParent(surface);
    // Text buttons in the accent colour, as the rest of the dialog.
    QPalette buttonPalette = palette();
    buttonPalette.setColor(QPalette::ButtonText, theme.colors.accent);
    for (QPushButton* button : {cancel_, confirm_}) {
        button->setFlat(true);
        button->setPalette(buttonPalette);
        button->setCursor(Qt::PointingHandCursor);
    }
    confirm_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addWidget(confirm_);

    auto* layout = new QVBoxLayout(surface);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(calendar_, 1);
    layout->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &CustomDatePickerDialog::cancelled);
    connect(confirm_, &QPushButton::clicked, this,
            [this] { emit chosen(calendar_->selectedDate()); });
    // Activating a day, by double click or Enter, chooses it without the confirm button.
    connect(calendar_, &QCalendarWidget::activated, this, [this](QDate day) { emit chosen(day); });
}

QCoro::Task<std::optional<QDate>> showCustomDatePicker(QWidget* context,
                                                       std::optional<QDateTime> date,
                                                       std::optional<QDateTime> minDate,
                                                       bool allowBackDate, bool allowFrontDate) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return std::nullopt;
    }
    const QDate today = DateTimeContext::toLocal(DateTimeContext::now()).date();
    // A given minDate wins over allowBackDate, even when it lies before today.
    const QDate first =
        minDate ? DateTimeContext::toLocal(*minDate).date() : (allowBackDate ? kFirstDay : today);
    // A range that would be empty keeps at least its first day.
    const QDate last = std::max(first, allowFrontDate ? kLastDay : today);
    const QDate wanted = date ? DateTimeContext::toLocal(*date).date() : today;
    // A date outside the range opens on the nearest allowed day instead of being refused.
    const QDate initial = std::clamp(wanted, first, last);

    auto* dialog = new CustomDatePickerDialog(initial, first, last, dialogHeight(context), context);
    auto* route = new DialogRoute(dialog, QStringLiteral("custom_date_picker"));
    QPointer<DialogRoute> guard(route);
    // The route is the context object, so the connection ends with it; the navigator is tested
    // because a route that has already left it has nothing to be removed from.
    QObject::connect(dialog, &CustomDatePickerDialog::chosen, route, [guard](QDate day) {
        if (guard && guard->navigator()) {
            guard->navigator()->removeRoute(guard, QVariant::fromValue(day));
        }
    });
    QObject::connect(dialog, &CustomDatePickerDialog::cancelled, route, [guard] {
        if (guard && guard->navigator()) {
            // Removal without a value leaves the awaited result without a date, which the check
            // after the await turns into nothing.
            guard->navigator()->removeRoute(guard);
        }
    });
    navigator->push(route);
    auto pending = route->result();
    const QVariant result = co_await pending;
    // The validity test is needed as well: a variant can be convertible to QDate by type and still
    // yield no real date.
    if (!result.canConvert<QDate>() || !result.toDate().isValid()) {
        co_return std::nullopt;
    }
    co_return result.toDate();
}
