/*
 * Shows one picture of a message and opens the full-screen viewer on a click. The constructor
 * builds the image view and, outside a mosaic tile, a row of chips over it. Geometry comes from
 * the picture once loaded and otherwise from a remembered or default box, and each laid-out size
 * goes back to the memo shared through the container. Two subscriptions drive later changes: the
 * file's download state refreshes the chips, and the conversation's clocks refresh the veil.
 * Clocks are followed from construction if they already exist, else from the first click that
 * starts one.
 */
#include "features/conversation/presentation/offered/image_message_widget.h"

#include "common_widget/common_svg.h"
#include "features/attachment/presentation/offered/download_actions.h"
#include "features/attachment/presentation/providers/download_controls_providers.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/providers/image_preview_size_memo.h"
#include "features/conversation/presentation/providers/message_expiry_notifier.h"
#include "features/conversation/presentation/widgets/attachments/attachment_image_view.h"
#include "features/conversation/presentation/widgets/attachments/attachment_overlay_chip.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/text_look.h"
#include "utils/format/util_file_size_formatter.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kImageChipMarginPx = 6;

// Starts the message's clock (server first, then the local clock) without holding up the
// viewer; the subscription keeps the conversation's clocks alive until the start settles.
QCoro::Task<void> startImageSelfDeleteClock(ProviderContainer* container, QString slug,
                                            QString messageId, int seconds) {
    // The slug and message id are taken by value, so they live in the coroutine frame after
    // openViewer has returned. The container is held by pointer and has to outlive the wait.
    const auto& clocks = messageExpiryNotifierProvider(slug);
    const ProviderSubscription keep = container->listen(clocks, [](const MessageExpiryState&) {});
    QCoro::Task<void> starting = container->read(clocks).start(messageId, seconds);
    co_await starting;
}

} // namespace

// The image view's initializer reads inputs_, also through previewAddress, so view_ must stay
// declared after inputs_ in the class. A local copy of the file is preferred to the address, while
// the size memo is keyed by the address either way.
ImageMessageWidget::ImageMessageWidget(ProviderContainer& container, Inputs inputs, QWidget* parent)
    : QWidget(parent), container_(container), inputs_(std::move(inputs)),
      view_(new AttachmentImageView(
          container, inputs_.attachment.localPath.value_or(previewAddress()), this)) {
    setAttribute(Qt::WA_Hover);
    setCursor(inputs_.attachment.isPurged ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // sizeHint and heightForWidth answer differently once a picture is loaded, so the parent
    // layout must be told to ask again. The queued call has this widget as context and is dropped
    // if the widget is destroyed first.
    connect(view_, &AttachmentImageView::phaseChanged, this, [this] {
        updateGeometry();
        // The size to keep is the one the host lays the drawn picture out at.
        QMetaObject::invokeMethod(
            this, [this] { layoutPicture(); }, Qt::QueuedConnection);
    });
    // The veil lifts as soon as the clock of this message starts; the conversation's
    // clocks are followed only where the page already keeps them.
    if (inputs_.slug && !inputs_.isOwn && inputs_.autoDeleteSeconds &&
        container_.exists(messageExpiryNotifierProvider(*inputs_.slug))) {
        followClocks();
    }
    // On a tile chips_ stays null, which is what refreshChips and placeChips test before touching
    // the row.
    if (!inputs_.isTile) {
        chips_ = new QWidget(this);
        chipRow_ = new QHBoxLayout(chips_);
        chipRow_->setContentsMargins(0, 0, 0, 0);
        chipRow_->setSpacing(4);
        if (const std::optional<QString> size = sizeChipText()) {
            sizeLabel_ = new QLabel(*size);
            applyTextStyle(sizeLabel_, appTextTheme(sizeLabel_).caption);
            sizeLabel_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
            chipRow_->addWidget(new AttachmentOverlayChip(sizeLabel_, chips_));
        }
        if (!inputs_.attachment.isPurged) {
            expandChip_ = new AttachmentOverlayChip(
                new CommonSvg(QStringLiteral("assets/svgs/composer_expand_icon.svg"), 14, 14,
                              Qt::white),
                chips_);
            chipRow_->addWidget(expandChip_);
        }
        // Without an id there is no download state to look up, so such a file never gets the
        // folder chip; savedPath makes the same test.
        if (!inputs_.attachment.id.isEmpty()) {
            container_.listen(fileDownloadProvider(inputs_.attachment.id), this,
                              [this] { refreshChips(); });
        }
        refreshChips();
    }
    refreshVeil();
    // With the Ignored policy Qt disregards sizeHint, so a tile takes whatever box the mosaic
    // assigns.
    setSizePolicy(inputs_.isTile ? QSizePolicy::Ignored : QSizePolicy::Preferred,
                  inputs_.isTile ? QSizePolicy::Ignored : QSizePolicy::Preferred);
}

// An empty resized address counts as none. The result is also the key of the size memo, so reading
// and recording a size must both go through here.
QString ImageMessageWidget::previewAddress() const {
    const std::optional<QString>& resized = inputs_.attachment.fileResizeUrl;
    return resized && !resized->isEmpty() ? *resized : inputs_.attachment.fileUrl;
}

std::optional<QString> ImageMessageWidget::sizeChipText() const {
    if (inputs_.isTile) {
        return std::nullopt;
    }
    return UtilFileSizeFormatter::formatOrNull(inputs_.attachment.size);
}

bool ImageMessageWidget::showsExpandChip() const {
    return expandChip_ != nullptr;
}

std::optional<QString> ImageMessageWidget::savedPath() const {
    if (inputs_.isTile || inputs_.attachment.id.isEmpty()) {
        return std::nullopt;
    }
    return container_.read(fileDownloadProvider(inputs_.attachment.id)).savedPath;
}

std::optional<QSize> ImageMessageWidget::rememberedSize() const {
    if (inputs_.isTile) {
        return std::nullopt;
    }
    const std::optional<QSizeF> size =
        container_.read(imagePreviewSizeMemoProvider)->sizeFor(previewAddress());
    if (!size) {
        return std::nullopt;
    }
    return size->toSize();
}

// The first test must match startsClockOnOpen: if a picture were veiled without a click starting
// its clock, nothing here would lift the veil.
bool ImageMessageWidget::isVeiled() const {
    if (inputs_.isOwn || !inputs_.autoDeleteSeconds || !inputs_.slug || !inputs_.messageId) {
        return false;
    }
    const auto& provider = messageExpiryNotifierProvider(*inputs_.slug);
    // Clocks that do not exist cannot have started for this message, so it is veiled without
    // reading the provider.
    if (!container_.exists(provider)) {
        return true;
    }
    return !container_.read(provider).state().clockFor(*inputs_.messageId).has_value();
}

// Scales the picture to at most 260 px wide and limits the height to 280. A 1000 × 500 picture
// offered 400 px gives 260 × 130; a 500 × 2000 one would be 1040 high and gets 260 × 280. The
// lower bound of 1 covers very flat pictures, whose integer division gives 0. The isEmpty test
// also keeps the division from a zero width.
std::optional<QSize> ImageMessageWidget::drawnPictureSize(int width) const {
    const std::optional<QSize> natural = view_->naturalSize();
    if (view_->phase() != AttachmentImageView::Phase::loaded || !natural || natural->isEmpty()) {
        return std::nullopt;
    }
    const int w = std::min(width, int(maxWidthPx));
    return QSize(w, std::clamp(w * natural->height() / natural->width(), 1, int(maxHeightPx)));
}

QSize ImageMessageWidget::reservedBox() const {
    // While the picture loads or after it failed, the box it had before keeps the list still.
    return rememberedSize().value_or(stateBoxSize);
}

// Only a loaded picture's height depends on the width; the reserved box keeps its height at any
// width.
int ImageMessageWidget::heightForWidth(int width) const {
    if (const std::optional<QSize> drawn = drawnPictureSize(width)) {
        return drawn->height();
    }
    return std::min(reservedBox().height(), int(maxHeightPx));
}

QSize ImageMessageWidget::sizeHint() const {
    if (const std::optional<QSize> drawn = drawnPictureSize(maxWidthPx)) {
        return *drawn;
    }
    const QSize box = reservedBox();
    return {box.width(), std::min(box.height(), int(maxHeightPx))};
}

void ImageMessageWidget::resizeEvent(QResizeEvent*) {
    layoutPicture();
}

// The view's geometry must be set first, because recording the size and placing the chips both
// read it. The view is also cut to the widget's current size, which can lag behind the picture's
// new one until the parent lays out again; resizeEvent then repeats this step.
void ImageMessageWidget::layoutPicture() {
    if (inputs_.isTile) {
        view_->setGeometry(rect());
        return;
    }
    const std::optional<QSize> drawn = drawnPictureSize(width());
    const QSize box = drawn ? *drawn : reservedBox();
    view_->setGeometry(0, 0, std::min(width(), box.width()), std::min(height(), box.height()));
    recordLaidOutSize();
    placeChips();
}

// Layout runs often with an unchanged result, so recorded_ keeps the same size from being written
// to the memo again.
void ImageMessageWidget::recordLaidOutSize() {
    // Only a drawn picture has a size worth keeping; the loading and error boxes reuse it.
    if (inputs_.isTile || view_->phase() != AttachmentImageView::Phase::loaded ||
        view_->size().isEmpty() || view_->size() == recorded_) {
        return;
    }
    recorded_ = view_->size();
    container_.read(imagePreviewSizeMemoProvider)->record(QSizeF(recorded_), previewAddress());
}

// Brings the folder chip in line with the download state: built when a saved path appears, removed
// when it goes, left alone otherwise. It can therefore be called any number of times.
void ImageMessageWidget::refreshChips() {
    if (!chips_) {
        return;
    }
    const std::optional<QString> saved = savedPath();
    if (saved && !folderButton_) {
        folderButton_ = new QToolButton();
        folderButton_->setObjectName(QStringLiteral("imageDownloadFolderChip"));
        folderButton_->setAutoRaise(true);
        folderButton_->setCursor(Qt::PointingHandCursor);
        folderButton_->setIcon(
            QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/download_folder_icon.svg"),
                                    QSize(14, 14), devicePixelRatioF(), Qt::white)));
        folderButton_->setIconSize(QSize(14, 14));
        folderButton_->setStyleSheet(
            QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; }"));
        // The path is read again at the click, since the saved copy may have changed or gone since
        // the button was built.
        connect(folderButton_, &QToolButton::clicked, this, [this] {
            if (const std::optional<QString> path = savedPath()) {
                QCoro::Task<void> revealing =
                    revealSavedAttachment(this, container_, inputs_.attachment, *path);
                Q_UNUSED(revealing);
            }
        });
        // After the size chip, before the expand chip.
        chipRow_->insertWidget(sizeLabel_ ? 1 : 0,
                               new AttachmentOverlayChip(folderButton_, chips_));
    } else if (!saved && folderButton_) {
        // The button sits inside its overlay chip, so deleting the parent removes both and takes
        // the chip out of the row. The QPointer then becomes null, which the test below relies on.
        delete folderButton_->parentWidget();
    }
    // Set on every pass, not just at creation, so that a language change reaches an existing
    // button.
    if (folderButton_) {
        folderButton_->setToolTip(AppLocalizations::orEnglish(this).open_download_folder());
    }
    chips_->setVisible(chipRow_->count() > 0);
    placeChips();
}

// QRect's right and bottom are one pixel inside the edge, hence the + 1. For an 80 × 20 row over a
// 260 × 130 image at the origin, x is 259 + 1 − 6 − 80 = 174 and y is 129 + 1 − 6 − 20 = 104.
void ImageMessageWidget::placeChips() {
    if (!chips_) {
        return;
    }
    chips_->adjustSize();
    const QRect image = view_->geometry();
    chips_->move(image.right() + 1 - kImageChipMarginPx - chips_->width(),
                 image.bottom() + 1 - kImageChipMarginPx - chips_->height());
    chips_->raise();
}

// Every click on an expiring picture comes through here, so the flag prevents a second
// subscription. Callers must have checked that the slug is set.
void ImageMessageWidget::followClocks() {
    if (followsClocks_) {
        return;
    }
    followsClocks_ = true;
    container_.listen(messageExpiryNotifierProvider(*inputs_.slug), this,
                      [this] { refreshVeil(); });
}

void ImageMessageWidget::refreshVeil() {
    // A click opens the viewer; screen readers (and the end-to-end driver) find it so.
    setAccessibleName(AppLocalizations::orEnglish(this).conversationTexts().viewer_open_image());
    setAccessibleDescription(inputs_.attachment.fileName.value_or(QString()));
    view_->setVeil(isVeiled()
                       ? std::optional<QString>(
                             AppLocalizations::orEnglish(this).conversationTexts().tap_to_view())
                       : std::nullopt);
}

void ImageMessageWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        refreshVeil();
        refreshChips();
    }
    QWidget::changeEvent(event);
}

bool ImageMessageWidget::startsClockOnOpen() const {
    return !inputs_.isOwn && inputs_.slug && inputs_.messageId && inputs_.autoDeleteSeconds;
}

FullScreenImageView::Inputs ImageMessageWidget::viewerInputs() const {
    FullScreenImageView::Inputs viewer;
    viewer.attachment = inputs_.attachment;
    viewer.slug = inputs_.slug;
    viewer.allowEdit = inputs_.allowImageEditing;
    // The viewer is told of an expiring message only under the condition that starts the clock;
    // the number of seconds is passed on regardless, even for one's own picture.
    if (startsClockOnOpen()) {
        viewer.expiringMessageId = inputs_.messageId;
    }
    viewer.expirySeconds = inputs_.autoDeleteSeconds;
    viewer.messageImages = inputs_.gallery;
    // The viewer gets at least the clicked picture, so a message without a gallery opens as a list
    // of one.
    if (viewer.messageImages.isEmpty()) {
        viewer.messageImages << inputs_.attachment;
    }
    return viewer;
}

// A press this widget does not take goes to QWidget, which ignores it and so lets it travel on to
// the parent.
void ImageMessageWidget::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton && !inputs_.attachment.isPurged;
    if (!pressed_) {
        QWidget::mousePressEvent(event);
    }
}

// A click counts only if it began here and the left button is released inside the widget; dragging
// out before the release cancels it.
void ImageMessageWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool tapped = pressed_ && event->button() == Qt::LeftButton &&
                        rect().contains(event->position().toPoint());
    pressed_ = false;
    if (!tapped) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    openViewer();
}

void ImageMessageWidget::openViewer() {
    if (startsClockOnOpen()) {
        // startsClockOnOpen has just shown that all three optionals hold a value. A QCoro task
        // starts at the call and carries on after its Task object is dropped, so the viewer opens
        // without waiting for it.
        QCoro::Task<void> starting = startImageSelfDeleteClock(
            &container_, *inputs_.slug, *inputs_.messageId, *inputs_.autoDeleteSeconds);
        Q_UNUSED(starting);
        // The veil follows the clocks from here on.
        followClocks();
    }
    openFullScreenImageView(Navigator::of(this), container_, viewerInputs());
}
