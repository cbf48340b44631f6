/*
 * Dresses a CommonTextField as a phone input: a prefix row with the dial code, a flag as suffix
 * icon, and formatters that limit what can be typed. The number lives in the inner field alone;
 * text() reads it there and the field's signals are passed straight on, without the dial code. A
 * theme change refreshes the dial code label, while the rule and the flag are plain painted
 * widgets.
 */
#include "common_widget/fields/common_phone_field.h"

#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_input_formatter.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QRgb kLightRule = 0xFFE0E0E0;

// The 1 × 20 rule between the dial code and the number.
class PrefixRule : public QWidget {
public:
    PrefixRule() { setFixedSize(1, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        // The theme is looked up on each paint, so a repaint is enough to show a new one.
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter(this).fillRect(rect(), theme.isDark() ? theme.colorScheme.surfaceContainerHighest()
                                                       : QColor::fromRgba(kLightRule));
    }
};

// The flag drawn into a circle.
class RoundFlag : public QWidget {
public:
    RoundFlag() { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(rect()));
        // The picture is laid out over the whole square; the clip keeps its corners from being
        // painted.
        p.setClipPath(circle);
        CommonSvg::paint(p, QRectF(rect()), QStringLiteral("assets/svgs/flag_myanmar_circle.svg"),
                         QColor(), CommonSvgFit::cover);
    }
};

// A spacer of its own width, since the gaps of the row differ and its layout spacing is 0. It is 1
// px high so that it never sets the row's height, and it gets its parent when added to the layout.
QWidget* gap(int width) {
    auto* w = new QWidget;
    w->setFixedSize(width, 1);
    return w;
}

} // namespace

CommonPhoneField::CommonPhoneField(QWidget* parent)
    : QWidget(parent), field_(new CommonTextField(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field_);
    // The inner field passes focus on to its editor, so focusing this widget puts the caret in the
    // number.
    setFocusProxy(field_);

    auto* prefix = new QWidget;
    auto* row = new QHBoxLayout(prefix);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(gap(12));
    row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/phone_icon.svg"), 20, 20));
    row->addWidget(gap(6));
    dialCode_ = new QLabel(QStringLiteral("+95"));
    row->addWidget(dialCode_);
    row->addWidget(gap(2));
    row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/chevron_down_icon.svg"), 16, 16));
    row->addWidget(gap(8));
    row->addWidget(new PrefixRule, 0, Qt::AlignVCenter);
    row->addWidget(gap(8));
    // The inner field takes over the prefix and would delete it if another were set. dialCode_ is
    // a child of it, and refreshColors() writes to that label, so this prefix has to stay in place
    // for the life of the widget.
    field_->setPrefixIcon(prefix);
    field_->setSuffixIcon(new RoundFlag);
    field_->setHintText(QStringLiteral("9123456789"));
    // Digits are filtered ahead of the limit, so a pasted "912 345 6789" can keep all ten digits
    // although it has twelve characters.
    field_->setInputFormatters({TextInputFilter::shared(FilteringTextInputFormatter::digitsOnly()),
                                std::make_shared<LengthLimitingTextInputFormatter>(kMaxDigits)});
    field_->setKeyboardType(KeyboardType::phone);
    // With done, Enter submits and the focus stays; the action next would also move it to the
    // following widget.
    field_->setTextInputAction(TextInputAction::done);
    connect(field_, &CommonTextField::changed, this, &CommonPhoneField::changed);
    connect(field_, &CommonTextField::submitted, this, &CommonPhoneField::submitted);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { refreshColors(); });
    // Needs dialCode_, so it comes after the prefix is built.
    refreshColors();
}

QLineEdit* CommonPhoneField::lineEdit() const {
    return field_->lineEdit();
}

QString CommonPhoneField::text() const {
    return field_->text();
}

void CommonPhoneField::setHintText(const QString& hint) {
    // An empty hint brings the sample number back instead of leaving the field without one.
    field_->setHintText(hint.isEmpty() ? QStringLiteral("9123456789") : hint);
}

void CommonPhoneField::refreshColors() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    dialCode_->setFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.0}));
    applyTextColor(dialCode_, AppTextColorRole::onSurface);
    update();
}
