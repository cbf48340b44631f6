/*
 * Shows one picture, veils it while its self-delete clock has not started, and opens the viewer on
 * a click. The veil and the click both depend on the same inputs: another member's picture with a
 * slug, a message id and an auto-delete time. For such a picture the click goes through a
 * coroutine that starts the clock before opening; others open at once. The clocks live in a
 * provider per slug, and where that provider already exists the widget listens to it and refreshes
 * the veil.
 */
#include "features/conversation/presentation/widgets/attachments/image_message_widget.h"

#include "features/conversation/presentation/providers/message_expiry_notifier.h"
#include "features/conversation/presentation/widgets/attachments/attachment_image_view.h"
#include "l10n/app_localizations.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>

namespace {

// Starts the clock first (the viewer's countdown follows it), then opens the viewer.
QCoro::Task<void> startClockThenOpen(QPointer<ImageMessageWidget> self,
                                     ProviderContainer* container,
                                     FullScreenImageView::Inputs inputs) {
    // The slug, message id and seconds are dereferenced unchecked; openViewer() comes here only
    // after startsClockOnOpen() has confirmed all three.
    const auto& clocks = messageExpiryNotifierProvider(*inputs.slug);
    // Held so that the conversation's clocks outlive the start even where no page keeps them.
    const ProviderSubscription keep = container->listen(clocks, [](const MessageExpiryState&) {});
    QCoro::Task<void> starting =
        container->read(clocks).start(*inputs.expiringMessageId, *inputs.expirySeconds);
    co_await starting;
    // The widget may have been destroyed while the start was awaited, and the navigator is looked
    // up from it.
    if (!self) {
        co_return;
    }
    openFullScreenImageView(Navigator::of(self), *container, std::move(inputs));
}

} // namespace

// The picture comes from the local path if there is one, else the resized URL, else the full one.
// view_ reads inputs_, so inputs_ must stay declared before it.
ImageMessageWidget::ImageMessageWidget(ProviderContainer& container, Inputs inputs, QWidget* parent)
    : QWidget(parent), container_(container), inputs_(std::move(inputs)),
      view_(new AttachmentImageView(
          container,
          inputs_.attachment.localPath.value_or(
              inputs_.attachment.fileResizeUrl.value_or(inputs_.attachment.fileUrl)),
          this)) {
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // heightForWidth() depends on the picture's natural size, so the parent's layout is told to
    // ask again when the loading phase changes.
    connect(view_, &AttachmentImageView::phaseChanged, this, [this] { updateGeometry(); });
    // The veil lifts as soon as the clock of this message starts; the conversation's
    // clocks are followed only where the page already keeps them.
    if (inputs_.slug && !inputs_.isOwn && inputs_.autoDeleteSeconds &&
        container_.exists(messageExpiryNotifierProvider(*inputs_.slug))) {
        container_.listen(messageExpiryNotifierProvider(*inputs_.slug), this,
                          [this] { refreshVeil(); });
    }
    refreshVeil();
    // The mosaic sets a tile's geometry itself, so a tile's own size hint is ignored.
    setSizePolicy(inputs_.isTile ? QSizePolicy::Ignored : QSizePolicy::Preferred,
                  inputs_.isTile ? QSizePolicy::Ignored : QSizePolicy::Preferred);
}

// Veiled means that no clock is known for the message. If the provider doesn't exist the answer is
// true straight away, without a read that would bring it to life.
bool ImageMessageWidget::isVeiled() const {
    if (inputs_.isOwn || !inputs_.autoDeleteSeconds || !inputs_.slug || !inputs_.messageId) {
        return false;
    }
    const auto& provider = messageExpiryNotifierProvider(*inputs_.slug);
    if (!container_.exists(provider)) {
        return true;
    }
    return !container_.read(provider).state().clockFor(*inputs_.messageId).has_value();
}

int ImageMessageWidget::heightForWidth(int width) const {
    const int w = std::min(width, int(maxWidthPx));
    const std::optional<QSize> natural = view_->naturalSize();
    if (!natural || natural->isEmpty()) {
        return defaultHeightPx;
    }
    // At 260 wide, a 1000 × 500 picture gets 130. A 500 × 1000 one would get 520 and is held to
    // 280; a 2000 × 100 one would get 13 and is raised to 48.
    return std::clamp(w * natural->height() / natural->width(), 48, int(maxHeightPx));
}

QSize ImageMessageWidget::sizeHint() const {
    return {maxWidthPx, heightForWidth(maxWidthPx)};
}

void ImageMessageWidget::resizeEvent(QResizeEvent*) {
    if (inputs_.isTile) {
        view_->setGeometry(rect());
        return;
    }
    const int w = std::min(width(), int(maxWidthPx));
    // The view stays at the top left and never outgrows the capped size, even when the widget is
    // given more room.
    view_->setGeometry(0, 0, w, std::min(height(), heightForWidth(w)));
}

void ImageMessageWidget::refreshVeil() {
    // A click opens the viewer; screen readers (and the end-to-end driver) find it so.
    setAccessibleName(AppLocalizations::orEnglish(this).viewer_open_image());
    setAccessibleDescription(inputs_.attachment.fileName.value_or(QString()));
    view_->setVeil(isVeiled()
                       ? std::optional<QString>(AppLocalizations::orEnglish(this).tap_to_view())
                       : std::nullopt);
}

void ImageMessageWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        refreshVeil();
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
    if (startsClockOnOpen()) {
        // Set only when the click starts a clock, while expirySeconds is passed on for the
        // sender's own pictures too.
        viewer.expiringMessageId = inputs_.messageId;
    }
    viewer.expirySeconds = inputs_.autoDeleteSeconds;
    viewer.messageImages = inputs_.gallery;
    // The viewer's list then still holds the clicked picture.
    if (viewer.messageImages.isEmpty()) {
        viewer.messageImages << inputs_.attachment;
    }
    return viewer;
}

void ImageMessageWidget::mousePressEvent(QMouseEvent* event) {
    // Any press of another button clears the flag, so left down, right down, left up opens
    // nothing.
    pressed_ = event->button() == Qt::LeftButton;
    if (!pressed_) {
        QWidget::mousePressEvent(event);
    }
}

void ImageMessageWidget::mouseReleaseEvent(QMouseEvent* event) {
    const bool tapped = pressed_ && event->button() == Qt::LeftButton &&
                        rect().contains(event->position().toPoint());
    // Cleared on every release, so one press can open the viewer at most once.
    pressed_ = false;
    if (!tapped) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    openViewer();
}

void ImageMessageWidget::openViewer() {
    FullScreenImageView::Inputs viewer = viewerInputs();
    if (!startsClockOnOpen()) {
        openFullScreenImageView(Navigator::of(this), container_, std::move(viewer));
        return;
    }
    QCoro::Task<void> opening =
        startClockThenOpen(QPointer<ImageMessageWidget>(this), &container_, std::move(viewer));
    // Dropping a QCoro task does not cancel it; the coroutine runs on by itself and holds its own
    // copies of the arguments.
    Q_UNUSED(opening);
}
