#pragma once

#include "shared/theme/app_theme.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// An on/off switch in the brand accent, optionally with a label right after
// it. Without `onChanged` the switch is disabled. The caller owns the value:
// a tap reports the opposite value and the caller sets it.
class CommonSwitch : public QWidget {
    Q_OBJECT
public:
    CommonSwitch(bool value, std::function<void(bool)> onChanged, QWidget* parent = nullptr);

    bool value() const { return value_; }
    void setValue(bool value);
    void setOnChanged(std::function<void(bool)> onChanged);
    bool isInteractive() const { return static_cast<bool>(onChanged_); }
    // Drawn scaled; the layout size stays that of the unscaled switch.
    void setScale(qreal scale);
    qreal scale() const { return scale_; }
    // True: the switch takes only its track; false: a padded tap target.
    void setShrinkWrap(bool shrinkWrap);
    void setOnLabel(const QString& label);
    void setOffLabel(const QString& label);
    // Unset: 14, weight 500, 0xFF757575.
    void setLabelStyle(const AppTextStyle& style, const QColor& color);

    // The label shown for the current value (empty: the bare switch).
    QString shownLabel() const;
    // The switch part (for hit tests and pictures).
    QWidget* track() const { return track_; }
    QLabel* labelWidget() const { return label_; }

private:
    friend class CommonSwitchTrack;
    void toggle();
    void refresh();

    bool value_;
    std::function<void(bool)> onChanged_;
    qreal scale_ = 1;
    bool shrinkWrap_ = true;
    QString onLabel_;
    QString offLabel_;
    std::optional<AppTextStyle> labelStyle_;
    QColor labelColor_;
    QWidget* track_;
    QLabel* label_;
};
