#pragma once

#include "common_widget/pickers/picker_field.h"
#include "common_widget/pickers/time_picker_entry_mode.h"

#include <QTime>

#include <functional>
#include <optional>

// A time-of-day field: shows the time on the 12-hour clock in the interface
// language (or the hint) and opens the time picker on a tap. Controlled, like
// CommonDatePicker. It fills the width it is given.
class CommonTimePicker : public PickerField {
    Q_OBJECT
public:
    explicit CommonTimePicker(const QString& hintText = QString(), QWidget* parent = nullptr);

    // 40 at desktop size, 50 otherwise.
    static int responsiveFieldHeight(const QWidget* context);

    void setValue(std::optional<QTime> value);
    std::optional<QTime> value() const { return value_; }
    void setOnChanged(std::function<void(QTime)> onChanged);
    // Without it the clear icon opens the dialog like the rest of the field.
    void setOnClear(std::function<void()> onClear);
    void setHelpText(std::optional<QString> helpText);
    void setEntryMode(TimePickerEntryMode mode);
    // Unset: the theme's outline colour.
    void setBorderColor(std::optional<QColor> color);

    void openPicker();

protected:
    bool hasValue() const override { return value_.has_value(); }
    QString valueText() const override;
    QString idleIconPath() const override;
    QColor idleIconColor() const override;
    QColor borderColor() const override;
    bool clearTapped() override;
    void fieldTapped() override { openPicker(); }

private:
    std::optional<QTime> value_;
    std::function<void(QTime)> onChanged_;
    std::function<void()> onClear_;
    std::optional<QString> helpText_;
    TimePickerEntryMode entryMode_ = TimePickerEntryMode::dial;
    std::optional<QColor> borderColor_;
    bool open_ = false;
};
