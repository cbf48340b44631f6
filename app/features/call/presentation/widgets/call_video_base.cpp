/*
 * Runs a video renderer for a call view and paints its frames. start() launches an asynchronous
 * initialisation; once it succeeds, becomeReady() marks the view ready and follows the phone
 * state, and bind() hands over the stream chosen by the subclass. The renderer is shared with the
 * running start, so it outlives a view that is destroyed during the wait.
 */
#include "features/call/presentation/widgets/call_video_base.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/call/domain/repositories/call_video_renderer.h"
#include "features/call/presentation/call_video_providers.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "framework/state/provider_container.h"

#include <QPainter>

namespace {

// The view is checked after the wait: one removed meanwhile binds nothing and releases the
// renderer it no longer holds.
QCoro::Task<void> startCallVideoRenderer(QPointer<CallVideoBase> view,
                                         std::shared_ptr<CallVideoRenderer> renderer,
                                         QString logName, std::function<void()> onReady) {
    try {
        QCoro::Task<void> starting = renderer->initialize();
        co_await starting;
    } catch (...) {
        const QString error = exceptionText(std::current_exception());
        if (view) {
            devLog(QStringLiteral("Video renderer failed: ") + error, logName);
        } else {
            renderer->dispose();
        }
        co_return;
    }
    if (!view) {
        renderer->dispose();
        co_return;
    }
    // Nothing suspends between the check above and this call, so the view still exists when the
    // callback uses it.
    onReady();
}

} // namespace

CallVideoPicture::CallVideoPicture(std::shared_ptr<CallVideoRenderer> renderer, bool mirrored,
                                   QWidget* parent)
    : QWidget(parent), renderer_(std::move(renderer)), mirrored_(mirrored) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    connect(renderer_.get(), &CallVideoRenderer::frameArrived, this, qOverload<>(&QWidget::update));
}

QRectF CallVideoPicture::coverSource(const QSizeF& frame, const QSizeF& box) {
    // Guards the divisions below against a frame or box without width or height.
    if (frame.isEmpty() || box.isEmpty()) {
        return {};
    }
    // The larger ratio makes the frame cover the box, and the excess is cut evenly on both sides.
    // A 640x480 frame in a 320x320 box gives max(0.5, 0.667), so 480x480 of the frame is shown,
    // starting at (80, 0).
    const qreal scale = std::max(box.width() / frame.width(), box.height() / frame.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    return QRectF(
        QPointF((frame.width() - shown.width()) / 2, (frame.height() - shown.height()) / 2), shown);
}

void CallVideoPicture::paintCover(QPainter& painter, const QRectF& box, const QImage& frame,
                                  bool mirrored) {
    const QRectF source = coverSource(QSizeF(frame.size()), box.size());
    if (source.isEmpty()) {
        return;
    }
    painter.save();
    // Fast scaling: smooth filtering of a full frame costs more than a frame's time.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (mirrored) {
        // Together with the scale this maps x to left + right - x, which flips the picture within
        // its own box: for a box from 10 to 110, 10 lands on 110.
        painter.translate(box.left() + box.right(), 0);
        painter.scale(-1, 1);
    }
    painter.drawImage(box, frame, source);
    painter.restore();
}

void CallVideoPicture::paintEvent(QPaintEvent*) {
    // No frame yet means nothing is painted and the parent shows through.
    const QImage frame = renderer_->frame();
    if (frame.isNull()) {
        return;
    }
    QPainter painter(this);
    paintCover(painter, QRectF(rect()), frame, mirrored_);
}

CallVideoBase::CallVideoBase(ProviderContainer& container, const char* logName, QWidget* parent)
    : QWidget(parent), container_(container), logName_(logName),
      renderer_(container.read(callVideoRendererFactoryProvider)()) {
}

CallVideoBase::~CallVideoBase() {
    // A renderer still starting is released by its start once that ends.
    if (ready_) {
        renderer_->dispose();
    }
}

void CallVideoBase::start() {
    // The start may outlast the view, so it gets a guarded pointer. The base constructor must not
    // call this: a start that ends at once would reach streamOf(), which is pure virtual here.
    QPointer<CallVideoBase> self(this);
    startCallVideoRenderer(self, renderer_, QString::fromLatin1(logName_),
                           [self] { self->becomeReady(); });
}

void CallVideoBase::becomeReady() {
    // Set before anything else because bind() ignores streams until the view is ready.
    ready_ = true;
    emit readyChanged(true);
    container_.listen(
        sipPhoneProvider, this, [this](const SipPhoneState& state) { bind(streamOf(state)); },
        true);
}

void CallVideoBase::bind(const MediaStreamPtr& stream) {
    // Setting the same stream again is skipped, as the phone state also changes for other reasons.
    // A null stream does pass when another is bound, which clears the source after the call.
    if (!ready_ || renderer_->source() == stream) {
        return;
    }
    renderer_->setSource(stream);
}
