#include "features/conversation/presentation/chat/pages/chat_page_message_row.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
constexpr std::int64_t kRowFlashFrameMs = 16;
constexpr int kRowVerticalPadding = 2;
} // namespace

ChatPageMessageRow::ChatPageMessageRow(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
}

ChatPageMessageRow::~ChatPageMessageRow() {
    stopFlash();
}

double ChatPageMessageRow::flashIntensity(double t) {
    t = std::clamp(t, 0.0, 1.0);
    constexpr double rise = 0.16;
    constexpr double hold = 0.30;
    if (t < rise) {
        const double u = t / rise;
        return 1 - (1 - u) * (1 - u) * (1 - u); // ease out
    }
    if (t < rise + hold) {
        return 1;
    }
    const double u = (t - rise - hold) / (1 - rise - hold);
    return 1 - u * u * u; // ease in
}

double ChatPageMessageRow::currentFlashIntensity() const {
    if (!highlighted_ || flashTicker_ == 0) {
        return 0;
    }
    const std::int64_t elapsed = container_.timeSource().elapsedMs() - flashStartMs_;
    return flashIntensity(double(elapsed) / double(flashMs));
}

void ChatPageMessageRow::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) {
        return;
    }
    highlighted_ = highlighted;
    stopFlash();
    if (highlighted_) {
        // A new flash each time the row turns on.
        TimeSource& time = container_.timeSource();
        flashStartMs_ = time.elapsedMs();
        flashTicker_ = time.periodic(kRowFlashFrameMs, this, [this] {
            if (container_.timeSource().elapsedMs() - flashStartMs_ >= flashMs) {
                stopFlash();
            }
            update();
        });
    }
    update();
}

void ChatPageMessageRow::stopFlash() {
    if (flashTicker_ != 0) {
        container_.timeSource().cancel(flashTicker_);
        flashTicker_ = 0;
    }
}

QSize ChatPageMessageRow::sizeHint() const {
    if (!bubble_) {
        return {0, 0};
    }
    const QSize inner = bubble_->sizeHint();
    return {inner.width(), inner.height() + 2 * kRowVerticalPadding};
}

bool ChatPageMessageRow::hasHeightForWidth() const {
    return true;
}

int ChatPageMessageRow::heightForWidth(int width) const {
    if (!bubble_) {
        return 0;
    }
    const int inner = bubble_->hasHeightForWidth() ? bubble_->heightForWidth(width)
                                                   : bubble_->sizeHint().height();
    return inner + 2 * kRowVerticalPadding;
}

bool ChatPageMessageRow::event(QEvent* event) {
    // The bubble has no layout above it: pass its new size on, so the list measures the
    // row again (a link card or a picture arriving, a first layout after the row was built).
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
    }
    return QWidget::event(event);
}

void ChatPageMessageRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (bubble_) {
        bubble_->setGeometry(0, kRowVerticalPadding, width(), height() - 2 * kRowVerticalPadding);
    }
}

void ChatPageMessageRow::paintEvent(QPaintEvent*) {
    const double intensity = currentFlashIntensity();
    if (intensity <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = palette().color(QPalette::Highlight);
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    colour.setAlphaF(intensity * (dark ? 0.22 : 0.12));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(path, colour);
}
