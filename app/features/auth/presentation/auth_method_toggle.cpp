/*
 * Draws a bordered row with the current sign-in method (icon and caption) on the left and a tap
 * area with the other method's icon on the right. A tap only reports the other method through the
 * callback; the row itself changes when setMethod() is called, which swaps both icons and
 * refreshes the texts. The layout leaves a one-pixel gap that paintEvent() fills with the divider,
 * so the widths used in both places have to agree.
 */
#include "features/auth/presentation/auth_method_toggle.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/auth_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kAuthMethodToggleHeight = 44;
constexpr int kSwitchWidth = 48;
} // namespace

AuthMethodToggle::AuthMethodToggle(AuthIdentifierMethod method,
                                   std::function<void(AuthIdentifierMethod)> onChanged,
                                   QWidget* parent)
    : QWidget(parent), method_(method), onChanged_(std::move(onChanged)),
      icon_(new CommonSvg(iconOf(method), 20, 20)), label_(new QLabel),
      otherIcon_(new CommonSvg(iconOf(other(method)), 20, 20)),
      switch_(new CommonInkWell(otherIcon_)) {
    setObjectName(QStringLiteral("authMethodToggle"));
    setFixedHeight(kAuthMethodToggleHeight);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(icon_);
    layout->addSpacing(8);
    applyTextStyle(label_, appTextTheme(label_).labelLarge);
    label_->setTextFormat(Qt::PlainText);
    label_->setMinimumWidth(0);
    // Ignored keeps the caption's own width out of the layout, so a long translation can't widen
    // the row; the stretch of 1 then gives the label what the icons leave over.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(label_, 1);
    layout->addSpacing(1); // the divider is painted here
    // Two pixels less than the row, for the 1 px margins above and below: 44 - 2 = 42.
    switch_->setFixedSize(kSwitchWidth, kAuthMethodToggleHeight - 2);
    switch_->setCursor(Qt::PointingHandCursor);
    switch_->setOnTap([this] {
        if (onChanged_) {
            // method_ is read at tap time, so the target stays right after later setMethod()
            // calls.
            onChanged_(other(method_));
        }
    });
    layout->addWidget(switch_);
    retranslate();
}

// Doesn't call onChanged_, so the callback may call this without starting a loop.
void AuthMethodToggle::setMethod(AuthIdentifierMethod method) {
    if (method == method_) {
        return;
    }
    method_ = method;
    icon_->setIconPath(iconOf(method));
    otherIcon_->setIconPath(iconOf(other(method)));
    retranslate();
}

AuthIdentifierMethod AuthMethodToggle::other(AuthIdentifierMethod method) {
    return method == AuthIdentifierMethod::email ? AuthIdentifierMethod::phone
                                                 : AuthIdentifierMethod::email;
}

QString AuthMethodToggle::iconOf(AuthIdentifierMethod method) {
    return method == AuthIdentifierMethod::email ? QStringLiteral("assets/svgs/email_icon.svg")
                                                 : QStringLiteral("assets/svgs/phone_icon.svg");
}

void AuthMethodToggle::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void AuthMethodToggle::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString current = method_ == AuthIdentifierMethod::email
                                ? texts.authTexts().auth_login_with_email()
                                : texts.authTexts().auth_login_with_phone();
    const QString next = method_ == AuthIdentifierMethod::email
                             ? texts.authTexts().auth_login_with_phone()
                             : texts.authTexts().auth_login_with_email();
    const QColor brand = appColors(this).brandText;
    // The width for the cut has a floor of 200 px: a 120 px label gets text cut for 200 px, a 260
    // px label for 260. The tooltip keeps the full caption.
    label_->setText(
        label_->fontMetrics().elidedText(current, Qt::ElideRight, qMax(label_->width(), 200)));
    label_->setToolTip(current);
    applyTextColor(label_, AppTextColorRole::brandText);
    switch_->setToolTip(next);
    icon_->setColor(brand);
    otherIcon_->setColor(brand);
}

void AuthMethodToggle::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QColor brand = appColors(this).brandText;
    const QColor tint =
        theme.isDark() ? theme.colorScheme.primaryContainer() : QColor::fromRgba(0xFFEBEDFF);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px pen on the outermost pixels, so the border stays sharp
    // and inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath clip;
    clip.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // Right margin 1, switch 48 and divider 1 add up to 50: at width 300 the divider covers x 250
    // to 251 and the switch starts at 251.
    const qreal dividerX = width() - kSwitchWidth - 2;
    painter.save();
    painter.setClipPath(clip);
    painter.fillRect(QRectF(0, 0, dividerX, height()), tint);
    painter.fillRect(QRectF(dividerX, 0, 1, height()), brand);
    // Drops the clip, which lies just inside the border and would cut the outline drawn next.
    painter.restore();
    painter.setPen(QPen(brand, 1));
    painter.drawRoundedRect(frame, 5, 5);
}
