/*
 * Shows the time picker as a dialog route and suspends until that route delivers its result, which
 * becomes the optional time returned.
 */
#include "common_widget/pickers/calendar_util.h"

#include "common_widget/pickers/time_picker_dialog.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"

#include <QCoroTask>
#include <QPointer>

QCoro::Task<std::optional<QTime>>
CalendarUtil::showCustomTimePicker(QWidget* context, std::optional<QTime> initial,
                                   TimePickerEntryMode entryMode, std::optional<QString> helpText,
                                   bool use24HourFormat) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return std::nullopt;
    }
    auto* dialog = new TimePickerDialog(initial.value_or(QTime(0, 0)), entryMode,
                                        helpText.value_or(QString()), use24HourFormat, context);
    auto* route = new DialogRoute(dialog, QStringLiteral("custom_time_picker"));
    route->setDismissible(true);
    // The handlers go through this pointer because the route may be gone, or off its navigator,
    // when a signal arrives; they then do nothing.
    QPointer<DialogRoute> guard(route);
    QObject::connect(dialog, &TimePickerDialog::chosen, route, [guard](QTime time) {
        if (guard && guard->navigator()) {
            // The time travels as the route's result and is what the co_await below receives.
            guard->navigator()->removeRoute(guard, QVariant::fromValue(time));
        }
    });
    QObject::connect(dialog, &TimePickerDialog::cancelled, route, [guard] {
        if (guard && guard->navigator()) {
            guard->navigator()->removeRoute(guard);
        }
    });
    navigator->push(route);
    auto pending = route->result();
    const QVariant result = co_await pending;
    // Cancelling passes no time along, so whatever is not a valid QTime counts as no choice.
    // Midnight is valid and is returned as a pick.
    if (result.typeId() != QMetaType::QTime || !result.toTime().isValid()) {
        co_return std::nullopt;
    }
    co_return result.toTime();
}
