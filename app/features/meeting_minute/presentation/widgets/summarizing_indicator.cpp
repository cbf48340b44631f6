/*
 * Draws the waiting visuals and builds the boxes the summary pages sit in. The indicator counts no
 * frames: a periodic timer merely requests repaints, and each paint computes the angle from the
 * time elapsed since it was shown, so late or lost ticks don't slow the turn. Showing starts the
 * timer; hiding or destruction cancels it.
 */
#include "features/meeting_minute/presentation/widgets/summarizing_indicator.h"

#include "features/meeting_minute/presentation/widgets/summary_view.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"

#include <QFrame>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr QRgb kSummarizingIconColor = 0xFF9C27B0;
constexpr int kSummarizingIconSide = 30;
} // namespace

SummarizingIndicator::SummarizingIndicator(TimeSource& time, QWidget* parent)
    : QWidget(parent), time_(time) {
    setFixedSize(40, 40);
}

// Cancels a timer still running, so the TimeSource must outlive the widget.
SummarizingIndicator::~SummarizingIndicator() {
    stop();
}

// The remainder keeps the angle from 0 up to but not including 360. At 1875 ms, 1875 % 1500 = 375,
// and 360 * 375 / 1500 = 90 degrees.
qreal SummarizingIndicator::angle() const {
    if (!frames_) {
        return 0;
    }
    return 360.0 * double((time_.elapsedMs() - startedMs_) % turnMs) / double(turnMs);
}

void SummarizingIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A further show event without a hide in between keeps the running timer and its start time; a
    // second timer would overwrite the id of the first, which could then not be cancelled.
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
    // The origin moves to the centre before rotating, and the icon is drawn from -15, -15, so it
    // turns about its own middle.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(angle());
    painter.drawPixmap(-kSummarizingIconSide / 2, -kSummarizingIconSide / 2, icon());
}

const QPixmap& SummarizingIndicator::icon() {
    // Renders on the first paint and again when the pixel ratio changes, for instance on another
    // screen.
    if (icon_.isNull() || !qFuzzyCompare(icon_.devicePixelRatio(), devicePixelRatioF())) {
        icon_ = SvgPixmap::render(QStringLiteral("assets/svgs/ai_generate_icon.svg"),
                                  {kSummarizingIconSide, kSummarizingIconSide}, devicePixelRatioF(),
                                  QColor::fromRgba(kSummarizingIconColor));
    }
    return icon_;
}

SummarySkeletonBars::SummarySkeletonBars(int gap, QWidget* parent) : QWidget(parent), gap_(gap) {
    // Six bars of 8 px with five gaps: a gap of 8 gives 48 + 40 = 88 px. paintEvent() uses the
    // same bar height and count, so change them together.
    setFixedHeight(6 * 8 + 5 * gap_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SummarySkeletonBars::paintEvent(QPaintEvent*) {
    static constexpr double widths[] = {0.95, 0.70, 0.55, 0.95, 0.60, 0.85};
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(appColors(this).placeholderBg);
    int y = 0;
    for (double factor : widths) {
        painter.drawRoundedRect(QRectF(0, y, width() * factor, 8), 4, 4);
        y += 8 + gap_;
    }
}

QFrame* summaryBorderedBox(const QString& name, QWidget* parent) {
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    // The #name selector limits the border to this box; a bare rule would also reach its child
    // widgets. The name must therefore be a valid style sheet id.
    box->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: 8px; }")
                           .arg(name, appColors(parent).fieldBorder.name()));
    return box;
}

SummaryView* fillSummaryResultBox(QWidget* box, QVBoxLayout*& column) {
    auto* boxColumn = new QVBoxLayout(box);
    // Leaves room for the 1 px border, which the scroll area would otherwise cover.
    boxColumn->setContentsMargins(1, 1, 1, 1);
    auto* scroll = new QScrollArea(box);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* scrolled = new QWidget(scroll);
    column = new QVBoxLayout(scrolled);
    column->setContentsMargins(16, 16, 16, 16);
    auto* summary = new SummaryView(scrolled);
    column->addWidget(summary);
    scroll->setWidget(scrolled);
    boxColumn->addWidget(scroll);
    return summary;
}
