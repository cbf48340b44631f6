/*
 * Holds the parts the image viewer pages share: key handling for zoom and rotation, placement of
 * the page chrome, the self-deletion countdown, the close on expiry and the name watermark. The
 * countdown row and the close watch each own an ExpiryClockTarget, which listens to the expiry
 * provider of one slug and calls back on changes. Both then read the clock afresh through
 * viewerClockFor(), so they agree on which messages count. While the clock runs the row shows a
 * bar; once it has fired the row drops the bar and the watch schedules the close. The watermark
 * listens separately, to the name provided for its slug.
 */
#include "features/conversation/presentation/widgets/image_viewer/viewer_page_support.h"

#include "common_widget/watermark/tiled_watermark.h"
#include "features/conversation/presentation/providers/message_expiry_notifier.h"
#include "features/conversation/presentation/widgets/image_viewer/expiry_countdown_bar.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_zoom.h"
#include "features/conversation/presentation/widgets/rendering_helpers.h"
#include "shared/theme/theme_controller.h"

#include "framework/state/provider_container.h"

#include <QKeyEvent>

#include <algorithm>

bool handleZoomKey(const QKeyEvent* event, ViewerZoom* zoom) {
    // Ignoring auto-repeat makes a held key act once, so holding R gives a single quarter turn.
    if (!zoom || event->type() != QEvent::KeyPress || event->isAutoRepeat())
        return false;
    switch (event->key()) {
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        zoom->zoomIn();
        return true;
    case Qt::Key_Minus:
        zoom->zoomOut();
        return true;
    case Qt::Key_0:
        zoom->reset();
        return true;
    case Qt::Key_R:
        // R rotates only when pressed alone, so Ctrl+R or Shift+R stays free for other handlers.
        // The keypad flag is masked out because it is no real modifier. The zoom keys above skip
        // this test and work with any modifier.
        if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        zoom->rotateClockwise();
        return true;
    default:
        return false;
    }
}

double countdownRowInsetFor(int windowWidth) {
    // A 1280 wide window gives 148; the floor of 16 takes over below about 139.
    return std::max(16.0, windowWidth * 0.115625);
}

int viewerTopInsetFor(std::optional<int> expirySeconds) {
    // The threshold matches viewerClockFor(), so no room is kept for a countdown that would not be
    // shown.
    return expirySeconds && *expirySeconds > 1 ? 136 : 0;
}

void placeCountdownRow(ExpiryCountdownRow* row, int pageWidth) {
    const int inset = qRound(countdownRowInsetFor(pageWidth));
    // On a page 20 wide the inset is 16 and 20 - 32 would be negative, hence the clamp to 0. The
    // height is the hint at this moment, which is 0 while the row has no bar.
    row->setGeometry(inset, kViewerCountdownTop, std::max(0, pageWidth - 2 * inset),
                     row->sizeHint().height());
}

void placeActionBar(QWidget* bar, int pageWidth) {
    // Only the width is really limited; QWIDGETSIZE_MAX leaves the height as the bar asks.
    const QSize size = bar->sizeHint().boundedTo(QSize(bar->maximumWidth(), QWIDGETSIZE_MAX));
    bar->setGeometry(pageWidth - kViewerChromeMargin - size.width(), kViewerChromeMargin,
                     size.width(), size.height());
}

namespace {

// The running clock of the message, if the countdown or close applies to it.
std::optional<ExpiringMessage> viewerClockFor(ProviderContainer& container,
                                              const ExpiryClockTarget& target) {
    // The slug selects the provider and the id selects the clock within it, so both are needed.
    if (!target.messageId || !target.slug)
        return std::nullopt;
    const std::optional<ExpiringMessage> clock =
        container.read(messageExpiryNotifierProvider(*target.slug))
            .state()
            .clockFor(*target.messageId);
    if (!clock || clock->windowSeconds <= 1)
        return std::nullopt;
    return clock;
}

} // namespace

// Returns true for a new target even if it is empty, so that callers also update when the message
// goes away. It does not call `changed` itself; callers evaluate the new target once after it
// returns.
bool ExpiryClockTarget::retarget(ProviderContainer& container, QObject* owner,
                                 std::optional<QString> expiringMessageId,
                                 std::optional<QString> newSlug, std::function<void()> changed) {
    if (expiringMessageId == messageId && newSlug == slug)
        return false;
    messageId = std::move(expiringMessageId);
    slug = std::move(newSlug);
    // The old context goes first, so that the previous slug's listener does not stay beside the
    // new one.
    delete listenContext;
    listenContext = nullptr;
    if (messageId && slug) {
        listenContext = new QObject(owner);
        container.listen(messageExpiryNotifierProvider(*slug), listenContext, std::move(changed));
    }
    return true;
}

ExpiryCountdownRow::ExpiryCountdownRow(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
}

void ExpiryCountdownRow::setTarget(std::optional<QString> expiringMessageId,
                                   std::optional<QString> slug) {
    if (target_.retarget(container_, this, std::move(expiringMessageId), std::move(slug),
                         [this] { refresh(); }))
        refresh();
}

// Brings the bar in line with the clock: removes it, updates the existing one or creates it. Runs
// after a retarget and on each provider change, so it must cope with being called repeatedly in
// the same state.
void ExpiryCountdownRow::refresh() {
    const std::optional<ExpiringMessage> clock = viewerClockFor(container_, target_);
    if (!clock || clock->isFired) {
        delete bar_;
        bar_ = nullptr;
        return;
    }
    if (auto* bar = qobject_cast<ExpiryCountdownBar*>(bar_.data())) {
        bar->setClock(*clock);
    } else {
        // No layout manages the bar, so it gets its geometry here and in resizeEvent(). A child
        // created under a visible parent stays hidden until show().
        bar_ = new ExpiryCountdownBar(container_, *clock, this);
        bar_->setGeometry(rect());
        bar_->show();
    }
    updateGeometry();
}

QSize ExpiryCountdownRow::sizeHint() const {
    return bar_ ? bar_->sizeHint() : QSize(0, 0);
}

void ExpiryCountdownRow::resizeEvent(QResizeEvent*) {
    if (bar_)
        bar_->setGeometry(rect());
}

ExpiryCloseWatch::ExpiryCloseWatch(ProviderContainer& container, std::function<void()> close,
                                   QObject* parent)
    : QObject(parent), container_(container), close_(std::move(close)) {
}

void ExpiryCloseWatch::setTarget(std::optional<QString> expiringMessageId,
                                 std::optional<QString> slug) {
    if (target_.retarget(container_, this, std::move(expiringMessageId), std::move(slug),
                         [this] { check(); }))
        check();
}

// Several changes may arrive before the timer runs; scheduled_ makes them lead to one close.
void ExpiryCloseWatch::check() {
    const std::optional<ExpiringMessage> clock = viewerClockFor(container_, target_);
    if (!clock || !clock->isFired || scheduled_)
        return;
    scheduled_ = true;
    container_.timeSource().singleShot(0, this, [this] {
        // Cleared before close_(), since closing may destroy this watch and no member may be
        // touched afterwards.
        scheduled_ = false;
        close_();
    });
}

ViewerWatermark::ViewerWatermark(ProviderContainer& container, std::optional<QString> slug,
                                 QWidget* page)
    : QObject(page), page_(page) {
    if (!slug || slug->isEmpty())
        return;
    container.listen(
        confidentialWatermarkNameProvider(*slug), this,
        [this](const std::optional<QString>& name) { apply(name); }, true);
}

// A missing name removes the stamp; a later name creates it again. An existing stamp only gets new
// parameters and keeps its place among the page's children.
void ViewerWatermark::apply(const std::optional<QString>& name) {
    if (!name) {
        delete watermark_;
        watermark_ = nullptr;
        return;
    }
    WatermarkParams params;
    params.text = *name;
    params.color = ThemeController::themeOf(page_).isDark() ? TiledWatermark::onDarkMedia()
                                                            : TiledWatermark::onPaper();
    params.scale = 1;
    params.fontSize = 13;
    params.gap = 64;
    params.rowSpacing = 56;
    if (watermark_) {
        watermark_->setParams(params);
        return;
    }
    watermark_ = new TiledWatermark(params, page_);
    watermark_->setGeometry(page_->rect());
    watermark_->show();
    watermark_->raise();
}

// Needed again after the page stacks another child on top, because apply() raises the stamp only
// when it creates it.
void ViewerWatermark::raise() {
    if (watermark_)
        watermark_->raise();
}
