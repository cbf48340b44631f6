/*
 * Turns wheel, trackpad, touch and key input into calls on the zoom notifier. Input events go to
 * the gesture source, which reports back through the sink methods; these keep the finger list and
 * the state of the running pinch. A pinch goes through beginPinch, previewPinch and endPinch, and
 * only the last one changes the zoom. If content is held when two fingers meet, the pinch scale
 * goes to that content instead and the document's zoom stays as it is.
 */
#include "features/document/presentation/widgets/document_zoom_input.h"

#include "features/document/presentation/providers/document_zoom_notifier.h"
#include "framework/state/provider_container.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

// The child's picture, scaled about the pinch's focal point, laid over the child while a
// pinch runs; it never takes input, so the child keeps getting it.
class DocumentZoomInput::PreviewLayer : public QWidget {
public:
    explicit PreviewLayer(DocumentZoomInput* owner) : QWidget(owner), owner_(owner) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Allowed because paintEvent first fills the whole rectangle, so nothing behind needs
        // painting.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    // Raised on each showing so that the layer lies above the child.
    void show(const QPixmap& picture) {
        picture_ = picture;
        raise();
        QWidget::show();
    }
    void hideAndDrop() {
        hide();
        // Frees the picture, which is as large as the child, between pinches.
        picture_ = QPixmap();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF focal = owner_->pinchFocalPoint();
        const double scale = owner_->previewScale();
        // Moving the focal point to the origin before scaling and back afterwards keeps it in
        // place. With the focal point at x = 100 and scale 2, the pixel at 110 lands at 120.
        painter.translate(focal);
        painter.scale(scale, scale);
        painter.translate(-focal);
        painter.drawPixmap(QPointF(0, 0), picture_);
    }

private:
    DocumentZoomInput* owner_;
    QPixmap picture_;
};

DocumentZoomInput::DocumentZoomInput(ProviderContainer& container, QWidget* child, QWidget* parent)
    : QWidget(parent), container_(container), child_(child) {
    // keyPressEvent needs keyboard focus, which this widget can take by click or Tab.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    child_->setParent(this);
    // setParent hides a widget, so it has to be shown again.
    child_->show();
    preview_ = new PreviewLayer(this);
    source_ = new ZoomGestureSource(this, this);
    source_->watch(child_);
    container_.listen(documentZoomProvider, this, [this](const DocumentZoomState& state) {
        contentHeld_ = state.isContentHeld;
    });
    // Reads the current value once, so that the flag is right even before the state next changes.
    contentHeld_ = notifier().state().isContentHeld;
    // The modifier is read from every key event of the application, never consumed.
    qApp->installEventFilter(this);
}

DocumentZoomInput::~DocumentZoomInput() {
    qApp->removeEventFilter(this);
}

DocumentZoomNotifier& DocumentZoomInput::notifier() const {
    return container_.read(documentZoomProvider);
}

double DocumentZoomInput::zoom() const {
    return notifier().state().zoom;
}

QSize DocumentZoomInput::sizeHint() const {
    return child_->sizeHint();
}

QSize DocumentZoomInput::minimumSizeHint() const {
    return child_->minimumSizeHint();
}

// Any one of these is enough: a touch pinch, a trackpad pinch, Ctrl, or held content.
bool DocumentZoomInput::isScrollPaused() const {
    return pinchPair_.has_value() || trackpadPinching_ || modifierHeld_ || contentHeld_;
}

void DocumentZoomInput::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing asks for the real keyboard state, since Ctrl may have gone down
    // before the filter was installed, and takes the focus. Later showings leave the focus where
    // it is.
    if (!shownOnce_) {
        shownOnce_ = true;
        setModifierHeld(QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier);
        setFocus(Qt::OtherFocusReason);
    }
}

void DocumentZoomInput::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the child and the preview; both are kept at the full size here, so picture
    // and child coincide.
    child_->setGeometry(rect());
    preview_->setGeometry(rect());
}

bool DocumentZoomInput::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        bool held = key->modifiers() & Qt::ControlModifier;
        // For the Ctrl key itself the event type decides, as the modifiers sent with its own press
        // or release may not reflect the change.
        if (key->key() == Qt::Key_Control) {
            held = event->type() == QEvent::KeyPress;
        }
        setModifierHeld(held);
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentZoomInput::setModifierHeld(bool held) {
    if (modifierHeld_ != held) {
        modifierHeld_ = held;
        update();
    }
}

bool DocumentZoomInput::isZoomKey(const QKeyEvent* event) {
    // Qt's ControlModifier is by default the Command key on macOS.
    if (!(event->modifiers() & Qt::ControlModifier)) {
        return false;
    }
    switch (event->key()) {
    // Both keys zoom in, because on many layouts "+" is Shift with "=".
    case Qt::Key_Equal:
    case Qt::Key_Plus:
    case Qt::Key_Minus:
    case Qt::Key_0:
        return true;
    default:
        return false;
    }
}

bool DocumentZoomInput::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Ahead of any window shortcut bound to the same keys.
        if (isZoomKey(static_cast<QKeyEvent*>(event))) {
            // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press, which
            // then reaches keyPressEvent.
            event->accept();
            return true;
        }
        break;
    case QEvent::Wheel:
    case QEvent::NativeGesture:
        if (source_->handle(event)) {
            event->accept();
            return true;
        }
        break;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        // Taken, or the second finger of a pinch never arrives; the document gets no mouse
        // events made from fingers (desktops pinch on the trackpad, not the screen).
        source_->handle(event);
        event->accept();
        return true;
    default:
        break;
    }
    return QWidget::event(event);
}

void DocumentZoomInput::keyPressEvent(QKeyEvent* event) {
    // The keypad's keys come as the same keys with KeypadModifier; a repeat zooms again.
    if (!isZoomKey(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        notifier().zoomIn();
        break;
    case Qt::Key_Minus:
        notifier().zoomOut();
        break;
    default:
        notifier().reset();
        break;
    }
    event->accept();
}

void DocumentZoomInput::zoomScroll(QPointF position, double dy) {
    // Exponential, so equal steps up and down cancel out: dy = -100 multiplies the zoom by 1.25
    // and dy = 100 by 0.8.
    notifier().zoomTo(position, zoom() * std::pow(1.25, -dy / 100.0));
}

void DocumentZoomInput::trackpadStart(QPointF position) {
    // Only remembered here; whether the gesture is a pinch shows in trackpadUpdate.
    gestureStart_ = position;
}

void DocumentZoomInput::trackpadUpdate(double scale) {
    if (!trackpadPinching_) {
        // Within 0.02 of 1 the fingers pan; that is no pinch.
        if (pinchPair_ || std::abs(scale - 1.0) < 0.02) {
            return;
        }
        trackpadPinching_ = true;
        beginPinch(gestureStart_);
    }
    previewPinch(scale);
}

void DocumentZoomInput::trackpadEnd() {
    // A gesture that stayed a pan has nothing to commit.
    if (trackpadPinching_) {
        endPinch(true);
    }
}

std::optional<QPointF> DocumentZoomInput::touchPosition(int id) const {
    for (const auto& [touchId, position] : touches_) {
        if (touchId == id) {
            return position;
        }
    }
    return std::nullopt;
}

void DocumentZoomInput::touchDown(int id, QPointF position) {
    // A finger already known keeps its entry, so a repeated press cannot count as a second finger.
    if (touchPosition(id)) {
        return;
    }
    touches_.emplace_back(id, position);
    // Only the arrival of exactly the second finger starts a pinch. A third finger is recorded but
    // does not take part, and when a finger of the pair leaves, the remaining ones do not form a
    // new pair.
    if (pinchPair_ || trackpadPinching_ || touches_.size() != 2) {
        return;
    }
    pinchPair_ = std::pair(touches_[0].first, touches_[1].first);
    const QPointF a = touches_[0].second;
    const QPointF b = touches_[1].second;
    startDistance_ = std::hypot(a.x() - b.x(), a.y() - b.y());
    // The choice is stored in contentPinch_ and holds until the pinch ends, even if the held state
    // changes meanwhile.
    if (contentHeld_) {
        contentPinch_ = true;
        notifier().setPinching(true);
        notifier().setContentPinchScale(1.0);
    } else {
        beginPinch((a + b) / 2);
    }
}

void DocumentZoomInput::touchMove(int id, QPointF position) {
    auto found = std::find_if(touches_.begin(), touches_.end(),
                              [id](const auto& touch) { return touch.first == id; });
    if (found == touches_.end()) {
        return;
    }
    found->second = position;
    // Two fingers that landed on the same point have no starting distance to divide by.
    if (!pinchPair_ || startDistance_ <= 0) {
        return;
    }
    const std::optional<QPointF> a = touchPosition(pinchPair_->first);
    const std::optional<QPointF> b = touchPosition(pinchPair_->second);
    if (!a || !b) {
        return;
    }
    // Measured against the starting distance, not the previous move, so errors do not add up.
    // Fingers first 100 apart and now 150 give 1.5.
    const double ratio = std::hypot(a->x() - b->x(), a->y() - b->y()) / startDistance_;
    if (contentPinch_) {
        notifier().setContentPinchScale(ratio);
    } else {
        previewPinch(ratio);
    }
}

void DocumentZoomInput::touchUp(int id) {
    release(id, true);
}

void DocumentZoomInput::touchCancel(int id) {
    // A negative id cancels all touches.
    if (id >= 0) {
        release(id, false);
        return;
    }
    while (!touches_.empty()) {
        // Each call erases the front entry, which is what ends the loop.
        release(touches_.front().first, false);
    }
}

void DocumentZoomInput::release(int id, bool commit) {
    auto found = std::find_if(touches_.begin(), touches_.end(),
                              [id](const auto& touch) { return touch.first == id; });
    if (found == touches_.end()) {
        return;
    }
    touches_.erase(found);
    // Holding lasts until the last finger has left, not merely until the pinch ends.
    if (touches_.empty()) {
        notifier().setContentHeld(false);
    }
    if (pinchPair_ && (pinchPair_->first == id || pinchPair_->second == id)) {
        if (contentPinch_) {
            endContentPinch();
        } else {
            endPinch(commit);
        }
    }
}

void DocumentZoomInput::beginPinch(QPointF focalPoint) {
    pinchFocalPoint_ = focalPoint;
    previewScale_ = 1.0;
    notifier().setPinching(true);
}

void DocumentZoomInput::previewPinch(double scale) {
    const double current = zoom();
    // The product is clamped, not the gesture's scale, so the preview stops where the commit will.
    // At zoom 2 with a maximum of, say, 3, a scale of 2 previews only 1.5.
    const double target =
        std::clamp(current * scale, DocumentZoomNotifier::minZoom, DocumentZoomNotifier::maxZoom);
    const double preview = target / current;
    if (preview == previewScale_) {
        return;
    }
    const bool starting = previewScale_ == 1.0;
    previewScale_ = preview;
    if (starting) {
        // One picture of the laid-out child for the whole gesture.
        preview_->show(child_->grab());
    }
    preview_->update();
}

void DocumentZoomInput::endPinch(bool commit) {
    // Saved before the reset below. The pinch is fully cleared before zoomTo, so whoever reacts to
    // the new zoom sees no pinch running. Zoom 1.5 and a preview of 1.2 commit 1.8; without commit
    // the old zoom stays.
    const double taken = previewScale_;
    pinchPair_.reset();
    trackpadPinching_ = false;
    previewScale_ = 1.0;
    preview_->hideAndDrop();
    notifier().setPinching(false);
    if (commit) {
        notifier().zoomTo(pinchFocalPoint_, zoom() * taken);
    }
}

void DocumentZoomInput::endContentPinch() {
    pinchPair_.reset();
    contentPinch_ = false;
    // No value means that no content pinch is running, unlike 1.0, which is a pinch that has not
    // moved yet.
    notifier().setContentPinchScale(std::nullopt);
    notifier().setPinching(false);
}
