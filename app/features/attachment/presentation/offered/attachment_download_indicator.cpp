/*
 * Draws a small clickable sign for one attachment's download: an icon when idle or saved, a ring
 * with a percentage while running or paused. The provider's state arrives in apply, which stores
 * it and refreshes the timer, tooltip, size and picture. What is shown derives from that stored
 * state through look, so painting, size and tooltip agree. A click doesn't change the widget
 * directly; it pauses the queue or calls the shared download action, and any change comes back
 * through the provider.
 */
#include "features/attachment/presentation/offered/attachment_download_indicator.h"

#include "common_widget/common_svg.h"
#include "features/attachment/domain/repositories/attachment_download_queue.h"
#include "features/attachment/presentation/offered/download_actions.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/attachment_texts.h"
#include "shared/theme/text_look.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace {

// Pixel sizes shared by sizeHint and paintEvent, which must agree or the text would be cut off.
constexpr int kIndicatorRing = 16;
constexpr int kIndicatorGap = 4;
constexpr int kIndicatorIcon = 20;

// Used for both measuring and drawing, so the reserved width fits the painted text.
QFont percentFont(const QFont& base) {
    return withTextStyle(base, appTextTheme().labelSmall);
}

} // namespace

AttachmentDownloadIndicator::AttachmentDownloadIndicator(ProviderContainer& container,
                                                         Attachment attachment, QColor color,
                                                         QWidget* parent)
    : QWidget(parent), container_(container), attachment_(std::move(attachment)),
      color_(std::move(color)) {
    setCursor(Qt::PointingHandCursor);
    // Each 30 ms tick turns the arc by 12 degrees, so a full turn takes 30 ticks, about 0.9
    // seconds. The timer runs only while apply finds the progress indeterminate.
    spin_ = new QTimer(this);
    spin_->setInterval(30);
    connect(spin_, &QTimer::timeout, this, [this] {
        spinAngle_ = (spinAngle_ + 12) % 360;
        update();
    });
    container_.listen(
        fileDownloadProvider(attachment_.id), this,
        [this](const FileDownloadState& state) { apply(state); }, true);
}

// Progress wins over a saved path: an attachment that has both shows the ring, not the folder.
AttachmentDownloadIndicator::Look AttachmentDownloadIndicator::look() const {
    if (state_.progress) {
        return state_.paused ? Look::paused : Look::running;
    }
    return state_.savedPath ? Look::saved : Look::idle;
}

QString AttachmentDownloadIndicator::percentText() const {
    return state_.progress ? percentLabel(*state_.progress) : QString();
}

// Cuts instead of rounding, so 0.999 reads "99%" and 100% appears only for a full fraction. Values
// outside 0 to 1 are clamped.
QString AttachmentDownloadIndicator::percentLabel(double fraction) {
    const double percent = std::clamp(fraction * 100.0, 0.0, 100.0);
    return QString::number(int(percent)) + QLatin1Char('%');
}

// True for a download that has started but stored nothing yet. One paused at 0 isn't included, so
// its ring stands still.
bool AttachmentDownloadIndicator::isIndeterminate() const {
    return state_.progress && *state_.progress <= 0.0 && !state_.paused;
}

void AttachmentDownloadIndicator::apply(const FileDownloadState& state) {
    // Must come first, since the calls below read state_ and not the parameter.
    state_ = state;
    if (isIndeterminate()) {
        spin_->start();
    } else {
        spin_->stop();
    }
    retranslate();
    // The idle, saved and ring looks differ in size, so the layout has to ask for sizeHint again.
    updateGeometry();
    update();
}

// Runs on every state change and again on a language change, as the tooltip depends on both.
void AttachmentDownloadIndicator::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    switch (look()) {
    case Look::idle:
        setToolTip(QString());
        break;
    case Look::saved:
        setToolTip(texts.open_download_folder());
        break;
    case Look::running:
        setToolTip(texts.attachmentTexts().pause_download());
        break;
    case Look::paused:
        setToolTip(texts.attachmentTexts().resume_download());
        break;
    }
}

void AttachmentDownloadIndicator::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

QSize AttachmentDownloadIndicator::sizeHint() const {
    switch (look()) {
    case Look::idle:
        return {kIndicatorIcon, kIndicatorIcon};
    case Look::saved:
        return {kIndicatorRing, kIndicatorRing};
    default: {
        // Measures the widest label, "100%", so the widget keeps its width while the number grows
        // from one digit to three.
        const QFontMetrics metrics(percentFont(font()));
        return {kIndicatorRing + kIndicatorGap + metrics.horizontalAdvance(QStringLiteral("100%")),
                std::max(kIndicatorRing, metrics.height())};
    }
    }
}

void AttachmentDownloadIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look current = look();
    if (current == Look::idle) {
        CommonSvg::paint(painter, QRectF(0, 0, kIndicatorIcon, kIndicatorIcon),
                         QStringLiteral("assets/svgs/file_download_icon.svg"), color_);
        return;
    }
    if (current == Look::saved) {
        CommonSvg::paint(painter, QRectF(0, 0, kIndicatorRing, kIndicatorRing),
                         QStringLiteral("assets/svgs/download_folder_icon.svg"), color_);
        return;
    }
    const qreal top = (height() - kIndicatorRing) / 2.0;
    // Inset by 1 px, half the pen's width, so the 2 px stroke stays within the 16 px ring box.
    const QRectF ring(1, top + 1, kIndicatorRing - 2, kIndicatorRing - 2);
    QPen pen(color_, 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    if (isIndeterminate()) {
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise; the minus sign makes
        // this quarter arc turn clockwise.
        painter.drawArc(ring, -spinAngle_ * 16, 90 * 16);
    } else {
        // progress is set here, because look returned neither idle nor saved. Clamping keeps the
        // arc within one turn.
        const double fraction = std::clamp(*state_.progress, 0.0, 1.0);
        // Starts at twelve o'clock and runs clockwise. A fraction of 0.25 gives a span of -1440
        // sixteenths, a quarter turn.
        painter.drawArc(ring, 90 * 16, -int(fraction * 360 * 16));
    }
    // Play while paused, pause otherwise, 10 px, centred on the ring.
    const QPointF centre = ring.center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color_);
    if (current == Look::paused) {
        // A triangle pointing right, shifted so that its tip lies 4 px right of the centre and its
        // back edge 2.5 px left.
        const QPolygonF play(
            {centre + QPointF(-2.5, -4), centre + QPointF(-2.5, 4), centre + QPointF(4, 0)});
        painter.drawPolygon(play);
    } else {
        // Two bars, each 2 px wide and 7 px high, with a 2 px gap around the centre.
        painter.drawRect(QRectF(centre.x() - 3, centre.y() - 3.5, 2, 7));
        painter.drawRect(QRectF(centre.x() + 1, centre.y() - 3.5, 2, 7));
    }
    painter.setFont(percentFont(font()));
    painter.setPen(color_);
    painter.drawText(QRectF(kIndicatorRing + kIndicatorGap, 0,
                            width() - kIndicatorRing - kIndicatorGap, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, percentText());
}

void AttachmentDownloadIndicator::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the widget does nothing, so a press can be cancelled by dragging away.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        return;
    }
    // Asks the provider for the present state, so the click acts on that and not on the copy last
    // painted.
    const FileDownloadState state = container_.read(fileDownloadProvider(attachment_.id));
    if (state.progress && !state.paused) {
        container_.read(attachmentDownloadQueueProvider)->pause(attachment_.id);
        return;
    }
    // Idle, saved and paused all lead here; only a running download is handled above.
    downloadOrRevealAttachment(this, container_, attachment_);
}
