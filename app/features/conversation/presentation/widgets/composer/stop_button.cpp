/*
 * Draws a round button and runs one callback when it is used. A left press sets pressed_, which
 * darkens the circle, and the release clears it and calls stop() if the pointer is still over the
 * widget. The keyboard skips that pair and calls stop() straight from the key press.
 */
#include "features/conversation/presentation/widgets/composer/stop_button.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr qreal kStopSquareSide = 8;
constexpr qreal kStopSquareRadius = 1.5;

} // namespace

StopButton::StopButton(std::function<void()> onStop, QColor colour, QWidget* parent)
    : QWidget(parent), onStop_(std::move(onStop)), colour_(colour) {
    setObjectName(QStringLiteral("composerStopButton"));
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    retranslate();
}

void StopButton::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

QSize StopButton::sizeHint() const {
    // The widget is larger than its circle: 22 + 2 * 4 gives a side of 30, and paintEvent() insets
    // the circle by the same margin.
    const int side = kDiameter + 2 * kHitMargin;
    return {side, side};
}

void StopButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(kHitMargin, kHitMargin, kDiameter, kDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pressed_ ? colour_.darker(115) : colour_);
    painter.drawEllipse(circle);
    QRectF square(0, 0, kStopSquareSide, kStopSquareSide);
    square.moveCenter(circle.center());
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surface);
    painter.drawRoundedRect(square, kStopSquareRadius, kStopSquareRadius);
}

void StopButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
}

void StopButton::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only after a left press here; dragging off the button before letting go
    // cancels the tap.
    if (event->button() != Qt::LeftButton || !pressed_) {
        return;
    }
    pressed_ = false;
    update();
    // The whole box, hit margin included, takes the tap.
    if (rect().contains(event->position().toPoint())) {
        stop();
    }
}

void StopButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        stop();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StopButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The text lookup starts from this widget, so the texts are fetched again under a new parent
    // too.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::ParentChange) {
        retranslate();
    }
}

void StopButton::retranslate() {
    const QString text = AppLocalizations::orEnglish(this).conversationTexts().stop_generating();
    setToolTip(text);
    setAccessibleName(text);
}

void StopButton::stop() {
    // An empty callback is allowed and makes the button do nothing.
    if (onStop_) {
        onStop_();
    }
}
