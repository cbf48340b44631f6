#include "common_widget/buttons/ai_gradient_button.h"

#include "common_widget/app_loading_indicator.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kAiButtonIcon = 18;
constexpr int kAiButtonGap = 8;
constexpr int kAiButtonPadding = 18;
constexpr QRgb kAiButtonDisabled = 0xFFBDBDBD;
} // namespace

AiGradientButton::AiGradientButton(QWidget* parent)
    : QAbstractButton(parent), spinner_(new AppLoadingIndicator(18, 2, Qt::white, this)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    applyTextStyle(this, appTextTheme(this).labelLarge);
    spinner_->hide();
}

void AiGradientButton::setLoading(bool loading) {
    if (loading_ == loading) {
        return;
    }
    loading_ = loading;
    spinner_->setVisible(loading_);
    setCursor(loading_ ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

QSize AiGradientButton::sizeHint() const {
    const QFontMetrics metrics(font());
    return {2 * kAiButtonPadding + kAiButtonIcon + kAiButtonGap + metrics.horizontalAdvance(text()),
            44};
}

void AiGradientButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

void AiGradientButton::mousePressEvent(QMouseEvent* event) {
    if (!canPress()) {
        event->accept();
        return;
    }
    QAbstractButton::mousePressEvent(event);
}

void AiGradientButton::keyPressEvent(QKeyEvent* event) {
    if (!canPress()) {
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void AiGradientButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    if (canPress()) {
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, QColor::fromRgba(gradientStart));
        gradient.setColorAt(1, QColor::fromRgba(gradientEnd));
        painter.fillPath(shape, gradient);
    } else {
        painter.fillPath(shape, QColor::fromRgba(kAiButtonDisabled));
    }
    if (loading_) {
        return;
    }
    const QFontMetrics metrics(font());
    const int contentWidth = kAiButtonIcon + kAiButtonGap + metrics.horizontalAdvance(text());
    int x = (width() - contentWidth) / 2;
    const QPixmap icon = SvgPixmap::render(QLatin1String(iconAsset), {kAiButtonIcon, kAiButtonIcon},
                                           devicePixelRatioF(), Qt::white);
    painter.drawPixmap(x, (height() - kAiButtonIcon) / 2, icon);
    x += kAiButtonIcon + kAiButtonGap;
    painter.setPen(Qt::white);
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}
