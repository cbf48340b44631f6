#include "features/conversation/presentation/widgets/image_viewer/expiry_countdown_bar.h"

#include "framework/state/provider_container.h"

#include <QLabel>

#include <cmath>

ExpiryCountdownBar::ExpiryCountdownBar(ProviderContainer& container, ExpiringMessage clock,
                                       QWidget* parent)
    : QWidget(parent), container_(container), time_(container.timeSource()),
      clock_(std::move(clock)), pill_(new QLabel(this)) {
}

void ExpiryCountdownBar::setClock(ExpiringMessage clock) {
    clock_ = std::move(clock);
}

QString ExpiryCountdownBar::pillText() const {
    return {};
}

QColor ExpiryCountdownBar::colorFor(double fraction) {
    if (fraction < 0.3) {
        return QColor(0xFF, 0x2C, 0x2C);
    }
    if (fraction < 0.6) {
        return QColor(0xEE, 0xB4, 0x04);
    }
    return QColor(0x1D, 0x2A, 0xA6);
}

qint64 ExpiryCountdownBar::secondsLeft(const ExpiringMessage& clock, const QDateTime& now) {
    return qint64(std::ceil(double(clock.remainingAt(now).count()) / 1000.0));
}

QSize ExpiryCountdownBar::sizeHint() const {
    return {240, 28};
}

void ExpiryCountdownBar::paintEvent(QPaintEvent*) {
}

void ExpiryCountdownBar::resizeEvent(QResizeEvent*) {
}

void ExpiryCountdownBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
}
