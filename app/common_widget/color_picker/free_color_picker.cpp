/*
 * Keeps one colour as hue, saturation and value and mirrors it in an area, a slider and a
 * hexadecimal field. Moving the area or slider updates the stored parts, then rewrites the field
 * and emits the change; typing goes the other way and sets the two controls. Changes made in code
 * pass through the same display step but stay silent.
 */
#include "common_widget/color_picker/free_color_picker.h"

#include "common_widget/color_picker/hue_slider.h"
#include "common_widget/color_picker/saturation_value_area.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

FreeColorPicker::FreeColorPicker(const QColor& initial, QWidget* parent)
    : QWidget(parent), area_(new SaturationValueArea(this)), hue_(new HueSlider(this)),
      hex_(new QLineEdit(this)) {
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(area_);
    column->addWidget(hue_);
    // The pattern also accepts unfinished input, so `hexEdited` has to check the length itself.
    hex_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("#?[0-9A-Fa-f]{0,6}")), hex_));
    hex_->setMaxLength(7);
    column->addWidget(hex_);

    connect(area_, &SaturationValueArea::saturationValueChanged, this,
            [this](qreal saturation, qreal value) {
                saturation_ = saturation;
                value_ = value;
                report();
            });
    connect(hue_, &HueSlider::valueChanged, this, [this](int hue) {
        // `showHsv` moves the slider itself. Without this check `setColor` would emit
        // `colorChanged` and the field would be rewritten during typing.
        if (syncing_) {
            return;
        }
        hueValue_ = hue;
        area_->setHue(hue);
        report();
    });
    // `textEdited` fires for the user's typing only, so the `setText` calls in `report` and
    // `setColor` don't come back here.
    connect(hex_, &QLineEdit::textEdited, this, &FreeColorPicker::hexEdited);
    setColor(initial);
    retranslate();
}

void FreeColorPicker::setColor(const QColor& color) {
    const QColor hsv = color.toHsv();
    // A grey keeps the hue shown so far.
    const int hue = hsv.hsvHue() >= 0 ? hsv.hsvHue() : hueValue_;
    showHsv(hue, hsv.hsvSaturationF(), hsv.valueF());
    hex_->setText(color.name(QColor::HexRgb).toUpper());
}

QColor FreeColorPicker::color() const {
    // The hue is in degrees 0 to 359, so the fraction stays below 1: 180 gives 0.5.
    return QColor::fromHsvF(hueValue_ / 360.0, saturation_, value_);
}

void FreeColorPicker::showHsv(int hue, qreal saturation, qreal value) {
    hueValue_ = hue;
    saturation_ = saturation;
    value_ = value;
    syncing_ = true;
    hue_->setValue(hue);
    syncing_ = false;
    area_->setHue(hue);
    area_->setSaturationValue(saturation, value);
}

void FreeColorPicker::report() {
    const QColor chosen = color();
    hex_->setText(chosen.name(QColor::HexRgb).toUpper());
    emit colorChanged(chosen);
}

void FreeColorPicker::hexEdited(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    // Until six digits are there the last colour stands: "#12AB" changes nothing.
    if (digits.size() != 6) {
        return;
    }
    const QColor typed(QLatin1Char('#') + digits);
    if (!typed.isValid()) {
        return;
    }
    const QColor hsv = typed.toHsv();
    showHsv(hsv.hsvHue() >= 0 ? hsv.hsvHue() : hueValue_, hsv.hsvSaturationF(), hsv.valueF());
    // The typed colour exactly, not its round trip through the hue steps.
    emit colorChanged(typed);
}

void FreeColorPicker::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void FreeColorPicker::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    area_->setAccessibleName(texts.widgetTexts().saturation_and_brightness());
    hue_->setAccessibleName(texts.widgetTexts().hue());
    hex_->setAccessibleName(texts.widgetTexts().hex_color());
}
