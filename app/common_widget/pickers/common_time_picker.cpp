/*
 * Formats a time of day for the field and runs the picker dialog in a coroutine started by
 * openPicker(). The result comes back through a callback that frees the field for another opening
 * and passes a picked time to onChanged_. The shown value changes only through setValue().
 */
#include "common_widget/pickers/common_time_picker.h"

#include "common_widget/pickers/calendar_util.h"
#include "l10n/app_localizations.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QApplication>
#include <QCoroTask>
#include <QLocale>
#include <QPointer>

namespace {

constexpr auto kClockIcon = "assets/svgs/clock_outline.svg";

// The parameters are taken by value so that they live in the coroutine's frame; references to the
// caller's temporaries would dangle once it suspends.
QCoro::Task<void> pickTime(QPointer<CommonTimePicker> field, std::optional<QTime> initial,
                           TimePickerEntryMode mode, std::optional<QString> helpText,
                           std::function<void(std::optional<QTime>)> done) {
    // The final false selects the 12-hour clock, in line with what valueText() shows.
    auto pending = CalendarUtil::showCustomTimePicker(field, initial, mode, helpText, false);
    const std::optional<QTime> picked = co_await pending;
    // The field may have been destroyed while the dialog was open, and the callback uses it
    // unchecked.
    if (field) {
        done(picked);
    }
}

} // namespace

CommonTimePicker::CommonTimePicker(const QString& hintText, QWidget* parent) : PickerField(parent) {
    setObjectName(QStringLiteral("CommonTimePicker"));
    setHintText(hintText);
    setFieldHeight(std::nullopt);
}

int CommonTimePicker::responsiveFieldHeight(const QWidget* context) {
    // Only computes a height. The constructor leaves the field height unset, so this takes effect
    // only where a caller applies it.
    return ScreenSizeUtil::isDesktopSize(context) ? kDesktopHeight : kMobileHeight;
}

void CommonTimePicker::setValue(std::optional<QTime> value) {
    // An invalid time is stored as none, but 00:00 is valid and remains a value.
    value_ = value && value->isValid() ? value : std::nullopt;
    update();
}

void CommonTimePicker::setOnChanged(std::function<void(QTime)> onChanged) {
    onChanged_ = std::move(onChanged);
}

void CommonTimePicker::setOnClear(std::function<void()> onClear) {
    onClear_ = std::move(onClear);
}

void CommonTimePicker::setHelpText(std::optional<QString> helpText) {
    helpText_ = std::move(helpText);
}

void CommonTimePicker::setEntryMode(TimePickerEntryMode mode) {
    entryMode_ = mode;
}

void CommonTimePicker::setBorderColor(std::optional<QColor> color) {
    borderColor_ = std::move(color);
    update();
}

QString CommonTimePicker::valueText() const {
    if (!value_) {
        return {};
    }
    const AppLocalizations* texts = AppLocalizations::of(this);
    // Without localizations, or in a language other than "my", the English format is used.
    const bool myanmar = texts && texts->localeName() == QLatin1String("my");
    const QLocale locale = myanmar ? QLocale(QLocale::Burmese, QLocale::Myanmar)
                                   : QLocale(QLocale::English, QLocale::UnitedStates);
    // The 12-hour clock in the interface language ("9:05 AM" in English).
    return locale.toString(*value_, QStringLiteral("h:mm AP"));
}

QString CommonTimePicker::idleIconPath() const {
    return QString::fromLatin1(kClockIcon);
}

QColor CommonTimePicker::idleIconColor() const {
    return ThemeController::themeOf(this).colorScheme.onSurface;
}

QColor CommonTimePicker::borderColor() const {
    return borderColor_.value_or(ThemeController::themeOf(this).colorScheme.outline());
}

bool CommonTimePicker::clearTapped() {
    if (!onClear_) {
        return false;
    }
    // The copy keeps the function alive if the handler replaces onClear_ or deletes the field.
    const auto onClear = onClear_;
    onClear();
    return true;
}

void CommonTimePicker::openPicker() {
    if (open_) {
        return;
    }
    // Close any open text input first.
    if (QWidget* focused = QApplication::focusWidget()) {
        // This reaches whichever widget of the application has the focus, not just one inside this
        // field.
        focused->clearFocus();
    }
    open_ = true;
    QPointer<CommonTimePicker> self(this);
    // The settings are copied at this moment, so a setter called while the dialog is open affects
    // the next opening only. With no value the dialog starts at 00:00.
    pickTime(self, value_, entryMode_, helpText_, [self](std::optional<QTime> picked) {
        // Comes before the handler and also runs when nothing was picked; otherwise the field
        // could not be opened again.
        self->open_ = false;
        if (picked && self->onChanged_) {
            const auto onChanged = self->onChanged_;
            onChanged(*picked);
        }
    });
}
