/*
 * Shows one audio clip and follows the shared player rather than playing anything itself. A tap
 * only asks the player to toggle the clip; the result comes back through the listener, which
 * stores the clip's view, rewrites the labels and repaints. The card, button and bars are painted
 * by hand, while the time, size, failure text and download control are child widgets, so the
 * layout margins must leave room for the painted parts. A purged clip builds none of this and
 * leaves the child pointers null, which the refresh methods check for.
 */
#include "features/conversation/presentation/widgets/attachments/audio_attachment_widget.h"

#include "core/audio/audio_playback_failure_message.h"
#include "core/audio/audio_player_notifier.h"
#include "features/attachment/presentation/offered/attachment_download_indicator.h"
#include "features/conversation/presentation/providers/audio_recorder_notifier.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/widgets/attachments/attachment_download_policy.h"
#include "features/conversation/presentation/widgets/attachments/cleaned_up_attachment_chip.h"
#include "features/conversation/presentation/widgets/rendering_helpers.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/full_file_url.h"
#include "utils/format/util_file_size_formatter.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Shared by the layout margin, the painted button and the start of the bars, so a change here
// moves all three together.
constexpr int kAudioButtonPx = 36;
constexpr int kAudioBarsHeightPx = 20;
// The bar and failure colours are fixed, while the card, its border and the button take theirs
// from the theme.
const QColor kAudioPlayedBar(0xFF1D2AA6);
const QColor kAudioUnplayedBar(0xFF979DD6);
const QColor kAudioFailureText(0xFFF97316);

} // namespace

// An empty list counts as no samples. A sample of 50 gives 6 + 7 = 13 px; 130 is clamped to 100
// and gives 20 px, the full height of the bar area, and a negative sample gives the 6 px minimum.
QList<int> AudioAttachmentWidget::barHeights(const std::optional<QList<int>>& samples) {
    if (!samples || samples->isEmpty()) {
        return {6, 10, 14, 8, 18, 12, 20, 6, 16, 10, 18, 8, 14, 20, 6, 12, 16, 10, 8, 14};
    }
    QList<int> heights;
    heights.reserve(samples->size());
    for (const int sample : *samples) {
        heights << int(std::lround(6 + std::clamp(sample, 0, 100) / 100.0 * 14));
    }
    return heights;
}

// The result is not capped: a position past the duration gives more than 1, and playedBarCount
// then still stops at the number of bars.
double AudioAttachmentWidget::progressOf(const AudioClipView& view) {
    if (view.duration.count() <= 0) {
        return 0;
    }
    return double(view.position.count()) / double(view.duration.count());
}

// Part seconds are cut off, not rounded: 65,900 ms gives 01:05. Minutes run past an hour, so
// 3,725,000 ms gives 62:05, and a negative duration gives 00:00.
QString AudioAttachmentWidget::formatDuration(std::chrono::milliseconds duration) {
    const qint64 seconds = std::max<qint64>(0, duration.count() / 1000);
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString AudioAttachmentWidget::sourceOf(const Attachment& attachment) {
    if (attachment.localPath && !attachment.localPath->isEmpty()) {
        return *attachment.localPath;
    }
    return resolveFullFileUrl(attachment.fileUrl);
}

AudioAttachmentWidget::AudioAttachmentWidget(ProviderContainer& container, Attachment attachment,
                                             bool isOwn, std::optional<QString> slug,
                                             QWidget* parent)
    : QWidget(parent), container_(container), attachment_(std::move(attachment)), isOwn_(isOwn),
      slug_(std::move(slug)) {
    // Returning here skips the labels, the trailing box and the listeners, so later code has to
    // expect null pointers and test cleanedUp_ before it paints or handles a tap.
    if (attachment_.isPurged) {
        cleanedUp_ = true;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new CleanedUpAttachmentChip(attachment_.fileName, false, this));
        return;
    }
    setMinimumWidth(220);
    setMaximumWidth(300);
    setCursor(Qt::PointingHandCursor);
    bars_ = barHeights(std::nullopt);
    auto* row = new QHBoxLayout(this);
    // The left margin of 54 px is the button's 8 px inset, its 36 px width and a 10 px gap;
    // barsRect starts at the same x.
    row->setContentsMargins(kAudioButtonPx + 18, 8, 8, 8);
    row->setSpacing(8);
    auto* texts = new QVBoxLayout();
    // Pushes the labels below the bars, which are painted and so unknown to the layout.
    texts->setContentsMargins(0, kAudioBarsHeightPx + 4, 0, 0);
    texts->setSpacing(0);
    // Kept out of the layout on purpose: refreshTexts places it over the bar area by hand when
    // there is a failure.
    failure_ = new QLabel(this);
    applyTextStyle(failure_, appTextTheme(failure_).bodySmall);
    QPalette failurePalette = failure_->palette();
    failurePalette.setColor(QPalette::WindowText, kAudioFailureText);
    failure_->setPalette(failurePalette);
    failure_->hide();
    time_ = new QLabel(this);
    size_ = new QLabel(this);
    for (QLabel* label : {time_, size_}) {
        applyTextStyle(label, appTextTheme(label).caption);
        applyTextColor(label, AppTextColorRole::mutedText);
        texts->addWidget(label);
    }
    if (const std::optional<QString> size = UtilFileSizeFormatter::formatOrNull(attachment_.size)) {
        size_->setText(*size);
    }
    size_->setVisible(!size_->text().isEmpty());
    row->addLayout(texts, 1);
    trailing_ = new QWidget(this);
    auto* trailingLayout = new QHBoxLayout(trailing_);
    trailingLayout->setContentsMargins(0, 0, 0, 0);
    row->addWidget(trailing_, 0, Qt::AlignVCenter);

    container_.listen(
        audioPlayerProvider, this,
        [this](const AudioPlayerState& state) { apply(state.viewFor(attachment_.id)); }, true);
    // Both providers are keyed by the attachment id. A clip without one keeps the fixed bar
    // pattern set above.
    if (!attachment_.id.isEmpty()) {
        container_.listen(
            audioWaveformProvider(attachment_.id), this,
            [this](const AsyncValue<std::optional<QList<int>>>& waveform) {
                // While the waveform loads or after it fails there is no value, so the fixed
                // pattern is used.
                bars_ = barHeights(waveform.hasValue() ? waveform.value() : std::nullopt);
                updateGeometry();
                update();
            },
            true);
        container_.listen(hasSavedCopyProvider(attachment_.id), this,
                          [this] { refreshDownload(); });
    }
    if (slug_ && !slug_->isEmpty()) {
        container_.listen(conversationPermissionPolicyProvider(*slug_), this,
                          [this] { refreshDownload(); });
    }
    refreshDownload();
    refreshTexts();
}

QString AudioAttachmentWidget::timeText() const {
    return time_ ? time_->text() : QString();
}

QString AudioAttachmentWidget::sizeText() const {
    return size_ ? size_->text() : QString();
}

QString AudioAttachmentWidget::failureText() const {
    return failure_ && view_.failure ? failure_->text() : QString();
}

// A bar counts as soon as the position enters its share. With 20 bars, a progress of 0.25 gives 5
// played bars and 0.26 gives 6, since 5 < 5.2; a progress of 0 gives none.
int AudioAttachmentWidget::playedBarCount() const {
    const double progress = progressOf(view_);
    int played = 0;
    for (int i = 0; i < bars_.size(); ++i) {
        if (i < progress * bars_.size()) {
            ++played;
        }
    }
    return played;
}

// There is no timer for the spinner: it turns 30 degrees with each player state received while
// loading, so twelve of them make a full turn.
void AudioAttachmentWidget::apply(const AudioClipView& view) {
    view_ = view;
    if (view_.isLoading) {
        spinnerAngle_ = (spinnerAngle_ + 30) % 360;
    }
    refreshTexts();
    update();
}

void AudioAttachmentWidget::refreshTexts() {
    if (!time_) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // A clip resting at its start shows its whole length, or dashes while that is unknown. Once it
    // plays or is paused partway, the position is shown instead.
    if (!view_.isPlaying && view_.position.count() == 0) {
        time_->setText(view_.duration.count() > 0 ? formatDuration(view_.duration)
                                                  : QStringLiteral("--:--"));
    } else {
        time_->setText(formatDuration(view_.position));
    }
    if (view_.failure) {
        failure_->setText(AudioPlaybackFailureMessage::localizedMessage(*view_.failure, texts));
        failure_->setGeometry(barsRect().toRect().adjusted(0, -4, 0, 4));
    }
    failure_->setVisible(view_.failure.has_value());
}

// Runs again whenever the saved copy or the permission policy changes, so it must cope with a
// control that already exists: one still wanted is kept, not rebuilt.
void AudioAttachmentWidget::refreshDownload() {
    if (!trailing_) {
        return;
    }
    const bool show = shouldShowAttachmentDownloadControl(container_, attachment_, slug_);
    if (show && !download_) {
        download_ = new AttachmentDownloadIndicator(container_, attachment_, appColors(this).accent,
                                                    trailing_);
        trailing_->layout()->addWidget(download_);
    } else if (!show) {
        // The QPointer becomes null when the control is deleted, which the visibility line below
        // relies on; deleting a null pointer does nothing.
        delete download_;
    }
    trailing_->setVisible(download_ != nullptr);
}

// Used for both painting and hit testing, so the clickable area follows the drawn button. The test
// takes the whole square, including the corners outside the circle.
QRectF AudioAttachmentWidget::buttonRect() const {
    return {8, (height() - kAudioButtonPx) / 2.0, double(kAudioButtonPx), double(kAudioButtonPx)};
}

// Ends 8 px before the download control when that is visible, else 8 px before the edge. At a
// width of 220 without the control the bars run from 54 to 212, and a box too narrow gives a width
// of 0, not a negative one.
QRectF AudioAttachmentWidget::barsRect() const {
    const qreal left = kAudioButtonPx + 18;
    const qreal right = trailing_ && trailing_->isVisible() ? trailing_->x() - 8 : width() - 8;
    return {left, 8, std::max<qreal>(0, right - left), double(kAudioBarsHeightPx)};
}

void AudioAttachmentWidget::paintEvent(QPaintEvent*) {
    if (cleanedUp_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppSemanticColors& colors = appColors(this);
    // Rounded except the bottom corner on the sender's side.
    constexpr qreal radius = 12;
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    // A square as large as the corner radius, united with the rounded card below, fills in that
    // one corner. Uniting the paths keeps the border a single outline.
    const QRectF square =
        isOwn_ ? QRectF(card.right() - radius, card.bottom() - radius, radius, radius)
               : QRectF(card.left(), card.bottom() - radius, radius, radius);
    QPainterPath corner;
    corner.addRect(square);
    shape = shape.united(corner);
    painter.setPen(QPen(colors.subtleBorder, 1));
    painter.setBrush(ThemeController::themeOf(this).colorScheme.surfaceContainer());
    painter.drawPath(shape);

    const QRectF button = buttonRect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.accent);
    painter.drawEllipse(button);
    const QPointF c = button.center();
    if (view_.isLoading) {
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(Qt::NoBrush);
        // Qt measures arcs in sixteenths of a degree, hence the factor of 16; the arc spans three
        // quarters of a circle.
        painter.drawArc(QRectF(c.x() - 8, c.y() - 8, 16, 16), spinnerAngle_ * 16, 270 * 16);
    } else if (view_.isPlaying) {
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(c.x() - 6, c.y() - 7, 4, 14));
        painter.drawRect(QRectF(c.x() + 2, c.y() - 7, 4, 14));
    } else {
        painter.setBrush(Qt::white);
        const QPointF triangle[] = {c + QPointF(-4, -8), c + QPointF(-4, 8), c + QPointF(8, 0)};
        painter.drawPolygon(triangle, 3);
    }
    if (view_.failure) {
        return;
    }
    const QRectF area = barsRect();
    const int played = playedBarCount();
    qreal x = area.left() + barGapPx;
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < bars_.size(); ++i) {
        // Each bar takes 5 px, 3 for itself and 1 on either side. Bars that would cross the right
        // edge are left out, not squeezed.
        if (x + barWidthPx > area.right()) {
            break;
        }
        const int h = bars_[i];
        painter.setBrush(i < played ? kAudioPlayedBar : kAudioUnplayedBar);
        painter.drawRoundedRect(QRectF(x, area.center().y() - h / 2.0, barWidthPx, h), 1.5, 1.5);
        x += barWidthPx + 2 * barGapPx;
    }
}

void AudioAttachmentWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (cleanedUp_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // A failed clip retries from a tap anywhere; otherwise only the button plays, and not
    // while the clip loads.
    const bool onButton = buttonRect().contains(event->position());
    // Passing the event to the base class leaves it unaccepted, so a parent can still react to a
    // tap beside the button.
    if (!view_.failure && (!onButton || view_.isLoading)) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    QCoro::Task<void> toggling = container_.read(audioPlayerProvider)
                                     .toggle(AudioClip{attachment_.id, sourceOf(attachment_)});
    Q_UNUSED(toggling);
}

// The labels are plain strings set once, so a new language needs them written again. A purged clip
// has no labels here, and refreshTexts returns at once.
void AudioAttachmentWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        refreshTexts();
    }
    QWidget::changeEvent(event);
}
