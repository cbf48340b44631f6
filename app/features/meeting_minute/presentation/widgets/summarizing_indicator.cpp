#include "features/meeting_minute/presentation/widgets/summarizing_indicator.h"

#include "shared/assets/svg_pixmap.h"

#include <QPainter>

namespace {
constexpr QRgb kSummarizingIconColor = 0xFF9C27B0;
constexpr int kSummarizingIconSide = 30;
} // namespace

SummarizingIndicator::SummarizingIndicator(TimeSource& time, QWidget* parent)
    : QWidget(parent), time_(time) {
    setFixedSize(40, 40);
}

SummarizingIndicator::~SummarizingIndicator() {
    stop();
}

qreal SummarizingIndicator::angle() const {
    if (!frames_) {
        return 0;
    }
    return 360.0 * double((time_.elapsedMs() - startedMs_) % turnMs) / double(turnMs);
}

void SummarizingIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!frames_) {
        startedMs_ = time_.elapsedMs();
        frames_ = time_.periodic(33, this, [this] { update(); });
    }
}

void SummarizingIndicator::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    stop();
}

void SummarizingIndicator::stop() {
    if (frames_) {
        time_.cancel(frames_);
        frames_ = 0;
    }
}

void SummarizingIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(angle());
    painter.drawPixmap(-kSummarizingIconSide / 2, -kSummarizingIconSide / 2, icon());
}

const QPixmap& SummarizingIndicator::icon() {
    if (icon_.isNull() || !qFuzzyCompare(icon_.devicePixelRatio(), devicePixelRatioF())) {
        icon_ = SvgPixmap::render(QStringLiteral("assets/svgs/ai_generate_icon.svg"),
                                  {kSummarizingIconSide, kSummarizingIconSide}, devicePixelRatioF(),
                                  QColor::fromRgba(kSummarizingIconColor));
    }
    return icon_;
}
