/*
 * Shows how much of an expiring message's window is left, as a bar and as text. Each expiry tick
 * stores the time in now_ and has onTick() set up a glide of one second from from_ to to_. step()
 * then moves value_ along it with one-shot timers from the time source. The text changes with a
 * tick, a new clock or a new language, while the bar repaints on each frame.
 */
#include "features/conversation/presentation/widgets/image_viewer/expiry_countdown_bar.h"

#include "common_widget/common_svg.h"
#include "features/conversation/presentation/providers/expiry_tick_notifier.h"
#include "features/conversation/presentation/providers/message_expiry_notifier.h"
#include "features/conversation/presentation/widgets/image_viewer/gallery_pill.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_colors.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCountdownPillHeight = 28;
constexpr std::int64_t kCountdownFrameMs = 16;

// The stadium-shaped pill behind the clock icon and the time left.
class CountdownPill : public QWidget {
public:
    explicit CountdownPill(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("expiryCountdownPill"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 0, 12, 0);
        row->setSpacing(6);
        row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/clock_outline.svg"), 14, 14,
                                     viewerChromeTint(this), this));
        label = new QLabel(this);
        label->setObjectName(QStringLiteral("expiryCountdownText"));
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, viewerChromeTint(this));
        label->setPalette(palette);
        row->addWidget(label);
        setFixedHeight(kCountdownPillHeight);
    }

    // Public so that the bar can set the text; the bar keeps this pointer and reaches the pill as
    // the label's parent.
    QLabel* label;

protected:
    void paintEvent(QPaintEvent*) override { paintViewerPill(this); }
};

} // namespace

ExpiryCountdownBar::ExpiryCountdownBar(ProviderContainer& container, ExpiringMessage clock,
                                       QWidget* parent)
    : QWidget(parent), container_(container), time_(container.timeSource()),
      clock_(std::move(clock)) {
    setObjectName(QStringLiteral("expiryCountdownBar"));
    auto* pill = new CountdownPill(this);
    // Must be set before onTick() can run, since onTick() writes the text to this label and places
    // the pill through it.
    pill_ = pill->label;
    // Clicks and drags pass through to whatever lies under the bar.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The latest tick is "now"; before the first tick, the current time.
    container_.listen(expiryTickProvider, this, [this](const QDateTime& now) { onTick(now); });
    now_ = container_.read(expiryTickProvider).state();
    if (!now_.isValid()) {
        now_ = time_.now();
    }
    value_ = from_ = to_ = clock_.remainingFractionAt(now_);
    onTick(now_);
}

// Measures the new clock at the last known time, without waiting for the next tick, and restarts
// the glide.
void ExpiryCountdownBar::setClock(ExpiringMessage clock) {
    clock_ = std::move(clock);
    onTick(now_);
}

void ExpiryCountdownBar::onTick(const QDateTime& now) {
    now_ = now;
    // Each tick animates from the share left now to the share left a second later.
    from_ = clock_.remainingFractionAt(now);
    // With 30 s left of a 60 s window, the bar glides from 0.5 to about 0.483.
    to_ = clock_.remainingFractionAt(now.addMSecs(kAnimationMs));
    value_ = from_;
    startMs_ = time_.elapsedMs();
    // Drops the frame still pending from the previous glide; otherwise two chains of step() timers
    // would run side by side.
    if (timer_ != 0) {
        time_.cancel(timer_);
    }
    timer_ = time_.singleShot(kCountdownFrameMs, this, [this] { step(); });
    pill_->setText(pillText());
    layoutPill();
    update();
}

void ExpiryCountdownBar::step() {
    // The timer that called this is spent, so onTick() must not find its id and cancel it.
    timer_ = 0;
    const std::int64_t elapsed = time_.elapsedMs() - startMs_;
    // If the next tick is late, the bar rests at the end value and no further timer is set.
    if (elapsed >= kAnimationMs) {
        value_ = to_;
        update();
        return;
    }
    value_ = from_ + (to_ - from_) * (double(elapsed) / double(kAnimationMs));
    update();
    // The last wait is cut short to end on time: at 990 ms elapsed it is 10 ms, not 16.
    timer_ = time_.singleShot(std::min(kCountdownFrameMs, kAnimationMs - elapsed), this,
                              [this] { step(); });
}

QString ExpiryCountdownBar::pillText() const {
    return expiryShortLabel(AppLocalizations::orEnglish(this), secondsLeft(clock_, now_));
}

// The limits belong to the upper colour: exactly 0.3 is amber and exactly 0.6 is blue.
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
    const qint64 ms = clock.remainingAt(now).count();
    // Adding 999 before the whole division rounds up: 44001 ms gives 45, 1 ms gives 1 and 0 gives
    // 0.
    return (ms + 999) / 1000;
}

QSize ExpiryCountdownBar::sizeHint() const {
    const QWidget* pill = pill_->parentWidget();
    return {160 + kPillGap + pill->sizeHint().width(), kCountdownPillHeight};
}

// Keeps the pill at the right edge at its wanted width. A longer text moves its left edge, so this
// must follow each change of the text.
void ExpiryCountdownBar::layoutPill() {
    QWidget* pill = pill_->parentWidget();
    const int w = pill->sizeHint().width();
    pill->setGeometry(width() - w, (height() - kCountdownPillHeight) / 2, w, kCountdownPillHeight);
}

void ExpiryCountdownBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bar takes what the pill and the gap leave, and never a negative width in a narrow
    // widget.
    const int barWidth = std::max(0, width() - pill_->parentWidget()->width() - kPillGap);
    const QRectF track(0, (height() - kBarHeight) / 2.0, barWidth, kBarHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors(this).divider);
    painter.drawRoundedRect(track, kBarHeight / 2.0, kBarHeight / 2.0);
    const double v = std::clamp(value_, 0.0, 1.0);
    // At zero just the track is drawn, with no rounded stub of colour at its left end.
    if (v > 0) {
        painter.setBrush(colorFor(v));
        painter.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * v, kBarHeight),
                                kBarHeight / 2.0, kBarHeight / 2.0);
    }
}

void ExpiryCountdownBar::resizeEvent(QResizeEvent*) {
    layoutPill();
}

void ExpiryCountdownBar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        pill_->setText(pillText());
        layoutPill();
    }
}
