/*
 * Draws a body text straight onto the host through a DeltaTextView and swaps in a real
 * DeltaContent control once a press needs selection or a menu. The view and the control are not
 * held together: ensureWidget() lets the view go before it builds the control, and dropWidget()
 * deletes the control before it builds a view. Reads of the text therefore go through textView(),
 * which picks whichever is there. handleMouse() makes the choice on a press, then either remembers
 * a link until the release or passes the whole drag on to the new control.
 */
#include "features/conversation/presentation/widgets/bubble/message_text_element.h"

#include "common_widget/delta_content/delta_content.h"
#include "common_widget/delta_content/delta_rendering.h"
#include "features/conversation/presentation/widgets/bubble/collapsible_message_body.h"

#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>

MessageTextElement::MessageTextElement(ProviderContainer& container, DeltaContentOptions options,
                                       QWidget* host, std::function<void()> changed)
    : container_(container), host_(host), changed_(std::move(changed)),
      options_(std::move(options)) {
    view_ = std::make_unique<DeltaTextView>(&container_, options_, host_, false, hooks());
    // Calls the view's own rebuild() and not this class's, so `changed` does not run while the
    // host is still constructing the element.
    view_->rebuild();
}

MessageTextElement::~MessageTextElement() {
    // The control first: its rendering goes to the pool before this element's view, which
    // goes while what its hooks touch is still whole.
    delete foldBox_.data();
    // A control inside a fold box is the box's child and has gone with it; the QPointer is null by
    // then and this deletes nothing.
    delete widget_.data();
    // pressedLink_ is declared after view_, so member destruction would end it first, and the
    // releasing hook writes to it. Resetting the view here keeps that order right.
    view_.reset();
}

// The hooks capture this element's address, so a view made with them must not outlive the element.
DeltaTextView::Hooks MessageTextElement::hooks() {
    DeltaTextView::Hooks hooks;
    hooks.inputsChanged = [this] { rebuild(); };
    hooks.repaint = [this] {
        if (host_) {
            host_->update(rect);
        }
    };
    // A link remembered from a press belongs to the rendering being let go; once forgotten, the
    // coming release opens nothing.
    hooks.releasing = [this] { pressedLink_.reset(); };
    return hooks;
}

// The options are stored first because dropWidget() builds its new view from options_. Without a
// control dropWidget() returns at once, and the existing view takes the options through
// setOptions().
void MessageTextElement::setOptions(DeltaContentOptions options) {
    options_ = std::move(options);
    dropWidget();
    view_->setOptions(options_);
    rebuild();
}

// A control made under the old state has the wrong parent (the fade box or the host directly), so
// it is dropped and not adapted.
void MessageTextElement::setFolded(bool folded) {
    if (folded != folded_) {
        dropWidget();
        folded_ = folded;
    }
}

// Does nothing while the control holds the text, since view_ is null then. The host hears of it
// only when the view reports a change.
void MessageTextElement::rebuild() {
    if (view_ && view_->rebuild() && changed_) {
        changed_();
    }
}

void MessageTextElement::readTextScale() {
    if (view_) {
        view_->readTextScale();
    }
}

const DeltaTextView& MessageTextElement::textView() const {
    return widget_ ? widget_->textView() : *view_;
}

void MessageTextElement::place(const QRect& placed) {
    rect = placed;
    if (foldBox_) {
        foldBox_->setGeometry(placed);
        // The box takes the clamped rectangle while the control inside keeps the text's full
        // height, and the box cuts off the rest. For a 300 by 200 rectangle and text 500 high, the
        // control is 300 by 500 at the box's origin.
        widget_->setGeometry(0, 0, placed.width(), widget_->heightForWidth(placed.width()));
    } else if (widget_) {
        widget_->setGeometry(placed);
    }
}

const DeltaLinkHandler* MessageTextElement::linkAt(const QPoint& point) const {
    if (!rect.contains(point)) {
        return nullptr;
    }
    // The view counts from its own corner: with the rectangle at (12, 8), host point (20, 30) is
    // asked for as (8, 22). The pointer returned belongs to the current rendering, so it must not
    // be kept across a rebuild.
    return textView().linkUnder(QPointF(point - rect.topLeft()), rect.width());
}

std::optional<Qt::CursorShape> MessageTextElement::cursorAt(const QPoint& point) const {
    if (!rect.contains(point)) {
        return std::nullopt;
    }
    // Links are asked first, so one inside selectable text shows the hand and not the text cursor.
    if (linkAt(point)) {
        return Qt::PointingHandCursor;
    }
    if (textView().selectsText()) {
        return Qt::IBeamCursor;
    }
    return std::nullopt;
}

void MessageTextElement::paint(QPainter& painter, const MessageRowLook&) const {
    if (widget_ || !view_) {
        // The selecting control draws the text (and its selection) itself.
        return;
    }
    // Neither this shift nor the clip set below is undone here, so the caller saves and restores
    // the painter around the call.
    painter.translate(rect.topLeft());
    const QRect own(QPoint(0, 0), rect.size());
    if (folded_) {
        // Only the part the host repaints goes through the fade's layer.
        QRect area = own;
        if (const QPaintEngine* engine = painter.paintEngine();
            engine && !engine->systemClip().isEmpty()) {
            const QRectF device(engine->systemClip().boundingRect());
            // The system clip is in device coordinates and is mapped back into the element's.
            // toAlignedRect() rounds outwards, so pixels partly covered at the edge are still
            // drawn.
            area &= painter.deviceTransform().inverted().mapRect(device).toAlignedRect();
        }
        if (painter.hasClipping()) {
            area &= painter.clipBoundingRect().toAlignedRect();
        }
        // The text is always laid out for the full rect.width(), even when `part` is narrower: its
        // line breaks must not depend on which area is repainted.
        paintFoldedBody(painter, area, rect.size(), [this](QPainter& drawing, const QRect& part) {
            drawing.setFont(host_->font());
            view_->paint(drawing, part, rect.width());
        });
        return;
    }
    painter.setClipRect(own, Qt::IntersectClip);
    view_->paint(painter, own, rect.width());
}

// Returns the existing control when there is one, so repeated calls do not lose its selection.
DeltaContent* MessageTextElement::ensureWidget() {
    if (widget_) {
        return widget_;
    }
    // The view's rendering goes to the pool, where the control's first build finds it.
    view_.reset();
    if (folded_) {
        auto* box = new CollapsibleFadeClip(host_);
        box->setObjectName(QStringLiteral("collapsibleClip"));
        box->setGeometry(rect);
        foldBox_ = box;
        widget_ = new DeltaContent(&container_, options_, box);
        box->setBody(widget_);
        box->setFaded(true);
        widget_->setGeometry(0, 0, rect.width(), widget_->heightForWidth(rect.width()));
        box->show();
    } else {
        widget_ = new DeltaContent(&container_, options_, host_);
        widget_->setGeometry(rect);
    }
    widget_->setObjectName(QStringLiteral("messageTextSelection"));
    // A child created under a parent that is already visible stays hidden until it is shown.
    widget_->show();
    return widget_;
}

// Also ends a drag under way, as there is no control left to forward it to. The control goes
// before the new view is built, so its rendering is back in the pool for the view to take.
void MessageTextElement::dropWidget() {
    if (!widget_) {
        return;
    }
    forwarding_ = false;
    delete widget_.data();
    delete foldBox_.data();
    view_ = std::make_unique<DeltaTextView>(&container_, options_, host_, false, hooks());
    view_->rebuild();
}

void MessageTextElement::forward(QMouseEvent* event) {
    if (!widget_) {
        return;
    }
    // The position is made relative to the control, while scene and global positions stay as they
    // are. The same shift serves a folded body, because its control sits at (0, 0) of a box placed
    // at the rectangle.
    QMouseEvent moved(event->type(), event->position() - QPointF(rect.topLeft()),
                      event->scenePosition(), event->globalPosition(), event->button(),
                      event->buttons(), event->modifiers(), event->pointingDevice());
    QCoreApplication::sendEvent(widget_, &moved);
}

bool MessageTextElement::handleMouse(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Once there is a control, presses over the text are its own and reach it from Qt
        // directly.
        if (widget_ || !rect.contains(point)) {
            return false;
        }
        event->accept();
        const DeltaLinkHandler* link = linkAt(point);
        if (event->button() == Qt::LeftButton) {
            pressedLink_.reset();
            if (link) {
                // A copy, as the pointer from linkAt() may not last until the release. No control
                // is made for a plain click on a link.
                pressedLink_ = *link;
                return true;
            }
            if (!textView().selectsText()) {
                return true;
            }
        } else if (event->button() == Qt::RightButton) {
            // The control offers the link's copy menu or the text menu on release.
            const bool offersMenu = link ? options_.selectable : textView().selectsText();
            if (!offersMenu) {
                return true;
            }
        } else {
            return false;
        }
        // ensureWidget() lets the view go, and `link` pointed into it, so `link` must not be read
        // from here on.
        ensureWidget()->setFocus(Qt::MouseFocusReason);
        // Qt keeps sending the moves and the release to the widget that got the press, which is
        // the host, even with the control now on top. This flag passes them on.
        forwarding_ = true;
        forward(event);
        return true;
    }
    case QEvent::MouseMove:
        if (!forwarding_) {
            return false;
        }
        forward(event);
        if (!(event->buttons() & Qt::LeftButton)) {
            // The release went elsewhere (the window lost the pointer): the drag is over.
            forwarding_ = false;
        }
        return true;
    case QEvent::MouseButtonRelease: {
        if (forwarding_) {
            // Cleared before the event is sent, so whatever the control runs on release finds the
            // drag already over.
            forwarding_ = false;
            forward(event);
            return true;
        }
        if (!pressedLink_ || event->button() != Qt::LeftButton) {
            return !widget_ && rect.contains(point);
        }
        // Copied and reset before anything opens, so the handler given to activate() does not
        // depend on this element's state.
        const DeltaLinkHandler pressed = *pressedLink_;
        pressedLink_.reset();
        const DeltaLinkHandler* link = linkAt(point);
        // Compared by range, since the remembered link is a copy. Pressing a link at 5 to 12 and
        // releasing over one at 20 to 28 opens neither, and so does releasing outside the text.
        if (link && link->start == pressed.start && link->end == pressed.end) {
            DeltaTextView::activate(pressed, host_);
        }
        event->accept();
        return true;
    }
    default:
        return false;
    }
}
