/*
 * Shows a video attachment as a card that paints its poster and play badge itself and carries its
 * texts, download control and watermark as child widgets. Provider changes arrive on two paths:
 * refresh() adds or removes the download control and the watermark, while refreshPoster() stores
 * the poster data, updates the texts and has the picture decoded in the background. Both lead to
 * placeBottomBar(), which lays the children over the painted card by hand. A purged attachment
 * leaves the constructor early with just a chip, so the pointers to the card's children stay null
 * there.
 */
#include "features/conversation/presentation/widgets/attachments/video_message_widget.h"

#include "common_widget/watermark/tiled_watermark.h"
#include "core/audio/audio_player_notifier.h"
#include "features/attachment/presentation/offered/attachment_download_indicator.h"
#include "features/conversation/presentation/providers/confidentiality_providers.h"
#include "features/conversation/presentation/widgets/attachments/attachment_download_policy.h"
#include "features/conversation/presentation/widgets/attachments/attachment_overlay_chip.h"
#include "features/conversation/presentation/widgets/attachments/cleaned_up_attachment_chip.h"
#include "features/conversation/presentation/widgets/rendering_helpers.h"
#include "features/document/presentation/offered/document_viewer.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/background/background_task.h"
#include "utils/format/date_time_parser.h"
#include "utils/format/util_file_size_formatter.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kVideoBadgePx = 48;

// Decodes and shrinks the poster through runInBackground(), then hands it to `done`. The
// parameters are taken by value because the coroutine can outlive the call; a reference could
// dangle after the first suspension.
QCoro::Task<void> decodeVideoPoster(QPointer<VideoMessageWidget> card, QByteArray bytes,
                                    int widthPixels, std::function<void(QImage)> done) {
    std::function<QImage()> work = [bytes, widthPixels] {
        QImage image = QImage::fromData(bytes);
        // Pictures are only made smaller: at a target of 560 px a 1920 px wide one is scaled, a
        // 320 px one stays as it is.
        if (image.isNull() || image.width() <= widthPixels) {
            return image;
        }
        return image.scaledToWidth(widthPixels, Qt::SmoothTransformation);
    };
    QImage image;
    // A failed decode ends as a null image, which the card's callback ignores, so the card keeps
    // what it showed.
    try {
        auto decoding = runInBackground(std::move(work));
        image = co_await decoding;
    } catch (...) {
    }
    // The card may be gone by the time decoding ends; `done` captures its bare pointer, so it must
    // not run then.
    if (card) {
        done(std::move(image));
    }
}

} // namespace

std::optional<QString> VideoMessageWidget::metaLabel(const std::optional<VideoPoster>& poster,
                                                     std::optional<qint64> size) {
    QStringList parts;
    // A zero or negative length counts as unknown and is left out, so the label can be the size
    // alone.
    if (poster && poster->duration && poster->duration->count() > 0) {
        const auto duration =
            std::chrono::duration_cast<std::chrono::milliseconds>(*poster->duration);
        // 59 min 59 s still takes the short form, exactly one hour the long one.
        parts << (*poster->duration < std::chrono::hours(1) ? formatMsDuration(duration)
                                                            : formatHmsDuration(duration));
    }
    if (const std::optional<QString> formatted = UtilFileSizeFormatter::formatOrNull(size)) {
        parts << *formatted;
    }
    if (parts.isEmpty()) {
        return std::nullopt;
    }
    return parts.join(QStringLiteral(" · "));
}

VideoMessageWidget::VideoMessageWidget(ProviderContainer& container, Attachment attachment,
                                       std::optional<QString> slug, QWidget* parent)
    : QWidget(parent), container_(container), attachment_(std::move(attachment)),
      slug_(std::move(slug)) {
    // The early return also skips the listeners, so no provider change calls refresh() for a
    // purged video.
    if (attachment_.isPurged) {
        cleanedUp_ = true;
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        const QString name = attachment_.fileName.value_or(QString());
        layout->addWidget(new CleanedUpAttachmentChip(name.isEmpty()
                                                          ? AppLocalizations::orEnglish(this)
                                                                .conversationTexts()
                                                                .message_search_file_fallback()
                                                          : name,
                                                      false, this));
        return;
    }
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    bottomBar_ = new QWidget(this);
    auto* bar = new QHBoxLayout(bottomBar_);
    bar->setContentsMargins(8, 0, 8, 8);
    bar->setSpacing(6);
    name_ = new QLabel;
    meta_ = new QLabel;
    for (QLabel* label : {name_, meta_}) {
        applyTextStyle(label, appTextTheme(label).caption);
        label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    }
    bar->addWidget(new AttachmentOverlayChip(name_, bottomBar_), 1, Qt::AlignLeft);
    metaChip_ = new AttachmentOverlayChip(meta_, bottomBar_);
    bar->addWidget(metaChip_, 0);

    // The labels and the bar must exist before this point, as the callbacks below write to them.
    container_.listen(hasSavedCopyProvider(attachment_.id), this, [this] { refresh(); });
    if (slug_ && !slug_->isEmpty()) {
        container_.listen(conversationPermissionPolicyProvider(*slug_), this,
                          [this] { refresh(); });
    }
    container_.listen(
        videoPosterProvider(videoSourceOf(attachment_)), this,
        [this](const AsyncValue<VideoPoster>& poster) {
            refreshPoster(poster.hasValue() ? std::optional<VideoPoster>(poster.value())
                                            : std::nullopt);
        },
        true);
    refresh();
    refreshTexts();
}

int VideoMessageWidget::heightForWidth(int width) const {
    // A width of 280 px gives 157.5, rounded to 158; from 497 px on the cap of 280 holds.
    return std::min(int(std::lround(width * 9.0 / 16.0)), int(maxHeightPx));
}

QSize VideoMessageWidget::sizeHint() const {
    if (cleanedUp_) {
        return QWidget::sizeHint();
    }
    return {widthPx, heightForWidth(widthPx)};
}

QString VideoMessageWidget::nameText() const {
    // The label's own text may be elided, so the full name is read back from its tooltip.
    return name_ ? name_->toolTip() : QString();
}

QString VideoMessageWidget::metaText() const {
    // isVisibleTo() asks whether the chip is hidden within the card, so the answer also holds
    // before the card is on screen.
    return meta_ && metaChip_->isVisibleTo(this) ? meta_->text() : QString();
}

void VideoMessageWidget::refreshPoster(const std::optional<VideoPoster>& poster) {
    // While a new poster loads, or when it failed, the previous one stays.
    if (!poster || *poster == VideoPoster{}) {
        refreshTexts();
        return;
    }
    // Stored even without picture bytes, since the length can still go into the label.
    poster_ = poster;
    refreshTexts();
    if (!poster->bytes || poster->bytes->isEmpty()) {
        return;
    }
    // Decoded for physical pixels: a 280 px card at a ratio of 2 asks for 560. The card may still
    // be narrower before it is laid out, so widthPx is the floor.
    const int widthPixels = std::clamp(
        int(std::lround(std::max(width(), int(widthPx)) * devicePixelRatioF())), 1, 16777216);
    QCoro::Task<void> decoding = decodeVideoPoster(
        QPointer<VideoMessageWidget>(this), *poster->bytes, widthPixels, [this](QImage image) {
            if (!image.isNull()) {
                posterPicture_ = QPixmap::fromImage(std::move(image));
                update();
            }
        });
    Q_UNUSED(decoding);
}

void VideoMessageWidget::refreshTexts() {
    if (cleanedUp_) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    setToolTip(texts.conversationTexts().video_play_tooltip());
    const QString fileName = attachment_.fileName.value_or(QString()).trimmed();
    const QString name =
        fileName.isEmpty() ? texts.conversationTexts().message_search_file_fallback() : fileName;
    name_->setToolTip(name);
    name_->setText(name_->fontMetrics().elidedText(name, Qt::ElideRight, 150));
    const std::optional<QString> meta = metaLabel(poster_, attachment_.size);
    meta_->setText(meta.value_or(QString()));
    metaChip_->setVisible(meta.has_value());
    placeBottomBar();
}

void VideoMessageWidget::refresh() {
    const bool show = shouldShowAttachmentDownloadControl(container_, attachment_, slug_);
    if (show && !download_) {
        download_ = new AttachmentDownloadIndicator(container_, attachment_, Qt::white, bottomBar_);
        bottomBar_->layout()->addWidget(download_);
    } else if (!show) {
        // Deleting the control clears the QPointer, so a later refresh() can make it again when
        // the policy allows it.
        delete download_;
    }
    const std::optional<QString> name = confidentialWatermarkName(container_, slug_);
    if (name && !watermark_) {
        WatermarkParams params;
        params.text = *name;
        params.fontSize = 10;
        params.gap = 24;
        params.rowSpacing = 16;
        params.color = QColor(255, 255, 255, 40);
        watermark_ = new TiledWatermark(params, this);
        watermark_->setGeometry(rect());
        // A child added to a parent already on screen stays hidden until shown.
        watermark_->show();
    } else if (!name) {
        delete watermark_;
    }
    placeBottomBar();
}

void VideoMessageWidget::placeBottomBar() {
    if (!bottomBar_) {
        return;
    }
    // Raised in this order, the watermark covers the painted poster but not the bar, which is
    // raised after it.
    if (watermark_) {
        watermark_->setGeometry(rect());
        watermark_->raise();
    }
    const int h = bottomBar_->sizeHint().height();
    // No layout manages the bar, so it must be placed again after a change of its height or of the
    // card's size.
    bottomBar_->setGeometry(0, height() - h, width(), h);
    bottomBar_->raise();
}

void VideoMessageWidget::resizeEvent(QResizeEvent*) {
    placeBottomBar();
}

void VideoMessageWidget::paintEvent(QPaintEvent*) {
    if (cleanedUp_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 10, 10);
    painter.setClipPath(clip);
    if (!posterPicture_.isNull()) {
        // Covering the card, cropped to it.
        const QSizeF scaled =
            QSizeF(posterPicture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        // A 400 × 400 poster in a 280 × 158 card scales to 280 × 280 and starts at y = −61; the
        // clip cuts off the overhang.
        const QRectF target((width() - scaled.width()) / 2, (height() - scaled.height()) / 2,
                            scaled.width(), scaled.height());
        painter.drawPixmap(target, posterPicture_, QRectF(posterPicture_.rect()));
    } else {
        painter.fillRect(rect(), ThemeController::themeOf(this).colorScheme.surfaceContainer());
    }
    const QPointF centre(width() / 2.0, height() / 2.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 115));
    painter.drawEllipse(centre, kVideoBadgePx / 2.0, kVideoBadgePx / 2.0);
    painter.setBrush(Qt::white);
    // The tip reaches 11 px to the right against 6 px on the left, which puts the triangle's
    // centre of mass about on the badge's centre.
    const QPointF triangle[] = {centre + QPointF(-6, -10), centre + QPointF(-6, 10),
                                centre + QPointF(11, 0)};
    painter.drawPolygon(triangle, 3);
}

void VideoMessageWidget::mouseReleaseEvent(QMouseEvent* event) {
    // Qt delivers the release to the widget that was pressed even when the pointer has left it;
    // the rectangle test lets dragging off the card cancel the click.
    if (!cleanedUp_ && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint())) {
        openFullScreen();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void VideoMessageWidget::openFullScreen() {
    QCoro::Task<void> stopping = container_.read(audioPlayerProvider).stop();
    Q_UNUSED(stopping);
    DocumentViewerOptions options;
    // Read at the click, so the viewer gets the permission and the watermark in force at that
    // moment.
    options.allowSave = allowsAttachmentDownload(container_, slug_);
    options.watermarkText = confidentialWatermarkName(container_, slug_);
    showDocumentViewer(this, container_, attachment_, std::move(options));
}

void VideoMessageWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        refreshTexts();
    }
    QWidget::changeEvent(event);
}
