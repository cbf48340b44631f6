#pragma once

#include "common_widget/pickers/picker_field.h"

#include <QDate>

#include <functional>
#include <optional>

// A date field: shows the date as "dd-MM-yyyy" (or the hint) and opens the
// application's date picker on a tap; the red icon clears it. Controlled: the
// caller stores what onChanged / onClear report and sets the value back.
class CommonDatePicker : public PickerField {
    Q_OBJECT
public:
    explicit CommonDatePicker(const QString& hintText = QString(), QWidget* parent = nullptr);

    void setValue(std::optional<QDate> value);
    std::optional<QDate> value() const { return value_; }
    void setOnChanged(std::function<void(QDate)> onChanged);
    void setOnClear(std::function<void()> onClear);
    // Unset: the theme's text colour.
    void setIconColor(std::optional<QColor> color);
    // Whether days before today can be picked (later days always can).
    void setAllowBackDate(bool allow);
    bool allowBackDate() const { return allowBackDate_; }

    // Opens the dialog as a tap on the field does.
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
    std::optional<QDate> value_;
    std::function<void(QDate)> onChanged_;
    std::function<void()> onClear_;
    std::optional<QColor> iconColor_;
    bool allowBackDate_ = true;
    bool open_ = false;
};
