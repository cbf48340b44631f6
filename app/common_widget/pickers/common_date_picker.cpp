/*
 * A tap leads to openPicker(), which starts a coroutine that waits for the dialog and then reports
 * through a callback. Neither a pick nor a clear touches value_, so the field keeps showing the
 * old date until setValue() is called.
 */
#include "common_widget/pickers/common_date_picker.h"

#include "shared/date_picker/custom_date_picker.h"
#include "shared/theme/theme_controller.h"

#include <QCoroTask>
#include <QPointer>

namespace {

constexpr auto kCalendarIcon = "assets/icons/lucide/calendar.svg";

// Free of the field: the field may be gone when the dialog closes.
QCoro::Task<void> pickDate(QPointer<CommonDatePicker> field, std::optional<QDateTime> initial,
                           bool allowBackDate, std::function<void(std::optional<QDate>)> done) {
    auto pending = showCustomDatePicker(field, initial, std::nullopt, allowBackDate, true);
    const std::optional<QDate> picked = co_await pending;
    // The callback dereferences the field without a check of its own, so it may run only while the
    // field exists.
    if (field) {
        done(picked);
    }
}

} // namespace

CommonDatePicker::CommonDatePicker(const QString& hintText, QWidget* parent) : PickerField(parent) {
    setObjectName(QStringLiteral("CommonDatePicker"));
    setHintText(hintText);
    setFieldHeight(std::nullopt);
}

void CommonDatePicker::setValue(std::optional<QDate> value) {
    // An invalid date is stored as none, so a value that is present can be formatted.
    value_ = value && value->isValid() ? value : std::nullopt;
    update();
}

void CommonDatePicker::setOnChanged(std::function<void(QDate)> onChanged) {
    onChanged_ = std::move(onChanged);
}

void CommonDatePicker::setOnClear(std::function<void()> onClear) {
    onClear_ = std::move(onClear);
}

void CommonDatePicker::setIconColor(std::optional<QColor> color) {
    iconColor_ = std::move(color);
    update();
}

void CommonDatePicker::setAllowBackDate(bool allow) {
    allowBackDate_ = allow;
}

QString CommonDatePicker::valueText() const {
    // Fixed pattern with ASCII digits in every interface language.
    return value_ ? value_->toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

QString CommonDatePicker::idleIconPath() const {
    return QString::fromLatin1(kCalendarIcon);
}

QColor CommonDatePicker::idleIconColor() const {
    return iconColor_.value_or(ThemeController::themeOf(this).colorScheme.onSurface);
}

QColor CommonDatePicker::borderColor() const {
    return ThemeController::themeOf(this).colors.fieldBorder;
}

bool CommonDatePicker::clearTapped() {
    if (onClear_) {
        // Runs a copy, since the handler may replace onClear_ or delete the field while it is
        // running.
        const auto onClear = onClear_;
        onClear();
    }
    // The tap counts as handled even without a handler, unlike in CommonTimePicker.
    return true;
}

void CommonDatePicker::openPicker() {
    // One dialog at a time: further taps are ignored until the callback resets the flag.
    if (open_) {
        return;
    }
    open_ = true;
    std::optional<QDateTime> initial;
    if (value_) {
        // Some time zones skip midnight on the day their clocks change; noon avoids that gap.
        initial = QDateTime(*value_, QTime(12, 0));
    }
    QPointer<CommonDatePicker> self(this);
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    pickDate(self, initial, allowBackDate_, [self](std::optional<QDate> picked) {
        // Reset on a dismissal too, and before the handler, which may therefore open the picker
        // again.
        self->open_ = false;
        if (picked && self->onChanged_) {
            const auto onChanged = self->onChanged_;
            onChanged(*picked);
        }
    });
}
