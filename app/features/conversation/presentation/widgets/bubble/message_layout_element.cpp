/*
 * Lets a widget's painted rectangles behave like small controls for the mouse, the keyboard,
 * tooltips and screen readers. The host fetches the element list through a callback in each
 * operation and keeps just indices for the pressed, hovered and focused ones, so a rebuilt row is
 * met by bounds checks instead of stale pointers. Events enter through handle(), which updates
 * those indices, repaints and calls the element; relaidOut() has to follow a rebuild so the
 * indices fit the new list. Registered class names lead from a widget to its host, and both the
 * accessibility factory and of() search by them.
 */
#include "features/conversation/presentation/widgets/bubble/message_layout_element.h"

#include "common_widget/accessibility/keyboard_focus.h"
#include "common_widget/accessibility/painted_item_accessible.h"

#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QLatin1StringView>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>

#include <algorithm>

namespace {

// What is kept for a registered class name: how to get from a widget to its element host, and the
// role the widget itself reports. hostOf is called without a null test, so a registration has to
// supply a real function.
struct HostClass {
    MessageElementHost::HostOf hostOf = nullptr;
    QAccessible::Role role = QAccessible::Grouping;
};

struct NamedHostClass {
    QByteArray name;
    HostClass kind;
};

// A handful of classes, asked for at every widget shown (screen reader or not): a scan
// compares names without making a string of each.
std::vector<NamedHostClass>& hostClasses() {
    // Built on the first call, so a registration made during static initialisation finds the list
    // ready whatever the order of the source files.
    static std::vector<NamedHostClass> classes;
    return classes;
}

// `name`: a QString (screen readers' factory) or a QLatin1StringView (a class's own name).
template <class Name> const HostClass* hostClassNamed(const Name& name) {
    for (const NamedHostClass& each : hostClasses()) {
        // Matches the exact class name. Derived classes are covered by the callers: of() climbs
        // the meta-objects itself, and Qt offers a factory the class names up the inheritance
        // chain.
        if (name == QLatin1StringView(each.name)) {
            // Points into the vector, so a later registration may move it. Callers copy the entry
            // or use it at once.
            return &each.kind;
        }
    }
    return nullptr;
}

// Answers null when the widget is gone, has no element host, or the slot is outside the current
// list. After a row shrinks from 5 elements to 3, slot 4 gives null while slot 2 gives the new
// third element.
MessageLayoutElement* elementIn(QWidget* host, MessageElementHost::HostOf hostOf, int slot) {
    MessageElementHost* elements = host ? hostOf(host) : nullptr;
    if (!elements || slot < 0) {
        return nullptr;
    }
    const std::vector<MessageLayoutElement*> all = elements->elements();
    return slot < int(all.size()) ? all[std::size_t(slot)] : nullptr;
}

// One element, read from its host each time it is asked: a row whose elements were made
// anew (reactions changed) answers with the new ones in the same slots.
class LayoutElementAccessible final : public ActionablePaintedItemAccessible {
public:
    LayoutElementAccessible(QWidget* host, MessageElementHost::HostOf hostOf, int slot)
        : ActionablePaintedItemAccessible(host), host_(host), hostOf_(hostOf), slot_(slot) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // An element that can't be pressed offers no action interface. This is decided at each
        // query, so a slot can gain or lose its action when the row is rebuilt.
        const MessageLayoutElement* shown = element();
        return shown && shown->isPressable() ? ActionablePaintedItemAccessible::interface_cast(type)
                                             : nullptr;
    }
    bool isValid() const override { return element() != nullptr; }
    QString text(QAccessible::Text kind) const override {
        const MessageLayoutElement* shown = element();
        if (!shown) {
            return {};
        }
        switch (kind) {
        case QAccessible::Name:
            return shown->name();
        case QAccessible::Description:
            // The tooltip stands in for a missing description, so what a mouse user can read by
            // hovering reaches screen readers too.
            return shown->description().isEmpty() ? shown->toolTip() : shown->description();
        default:
            return {};
        }
    }
    QRect rect() const override {
        const MessageLayoutElement* shown = element();
        return shown ? onScreen(shown->rect) : QRect();
    }
    QAccessible::Role role() const override {
        const MessageLayoutElement* shown = element();
        return shown ? shown->role() : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const MessageLayoutElement* shown = element();
        if (!shown) {
            state.invalid = true;
            return state;
        }
        state.invisible = !host_ || !host_->isVisible() || hostHidden();
        if (shown->isPressable()) {
            state.focusable = true;
            MessageElementHost* elements = hostOf_(host_);
            // Both tests are needed: the host remembers its focused element after the keyboard
            // focus has gone to another widget.
            state.focused = host_->hasFocus() && elements && elements->focused() == shown;
        }
        return state;
    }

private:
    MessageLayoutElement* element() const { return elementIn(host_, hostOf_, slot_); }
    void press() override {
        // Looked up and tested again, since the element may have changed after the reader listed
        // its action. Nothing is used after press(), which may rebuild the row.
        if (MessageLayoutElement* shown = element(); shown && shown->isPressable()) {
            shown->press();
        }
    }

    // Becomes null when the widget is destroyed; an interface still held by a reader then reports
    // itself invalid.
    QPointer<QWidget> host_;
    MessageElementHost::HostOf hostOf_;
    int slot_;
};

// A host widget: its child widgets first, then its elements, counted when asked.
class ElementHostAccessible final : public PaintedItemsAccessible {
public:
    ElementHostAccessible(QWidget* host, HostClass kind)
        : PaintedItemsAccessible(host, kind.role), kind_(kind) {}

    // With 2 child widgets and 3 elements the count is 5: indices 0 and 1 are the widgets, 2 to 4
    // are element slots 0 to 2. child() and indexOfChild() must keep this same order.
    int childCount() const override { return controls() + elementCount(); }
    QAccessibleInterface* child(int index) const override {
        const int controls = this->controls();
        if (index < controls) {
            return QAccessibleWidget::child(index);
        }
        // Slots are the elements' places: PaintedItemsAccessible keeps one interface each.
        return index < controls + elementCount() ? PaintedItemsAccessible::child(index - controls)
                                                 : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const int control = QAccessibleWidget::indexOfChild(child);
        if (control >= 0) {
            return control;
        }
        const int slot = PaintedItemsAccessible::indexOfChild(child);
        // An interface can outlast its element. One whose slot is now past the end answers -1, so
        // it can't be given an index that child() would refuse.
        return slot >= 0 && slot < elementCount() ? controls() + slot : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Goes in index order, so a child widget wins over an element it overlaps. A point over
        // neither gives null.
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* item = child(i);
            if (item && item->rect().contains(x, y)) {
                return item;
            }
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        MessageElementHost* elements = kind_.hostOf(widget());
        const MessageLayoutElement* focused = elements ? elements->focused() : nullptr;
        // With no focused element, or the focus elsewhere than on the host itself, the focus may
        // sit in a child widget, which the base class finds.
        if (!focused || !widget()->hasFocus()) {
            return QAccessibleWidget::focusChild();
        }
        const std::vector<MessageLayoutElement*> all = elements->elements();
        // Turns the focused pointer back into a slot. This relies on the two fetches of the list
        // returning the same element pointers; if they don't, the answer is null.
        const auto at = std::find(all.begin(), all.end(), focused);
        return at == all.end() ? nullptr : child(controls() + int(at - all.begin()));
    }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new LayoutElementAccessible(widget(), kind_.hostOf, slot);
    }

private:
    // Qualified on purpose: a plain childCount() would reach the override above, which calls
    // controls() again without end.
    int controls() const { return QAccessibleWidget::childCount(); }
    int elementCount() const {
        MessageElementHost* elements = kind_.hostOf(widget());
        return elements ? int(elements->elements().size()) : 0;
    }

    HostClass kind_;
};

QAccessibleInterface* elementHostFactory(const QString& className, QObject* object) {
    // Null tells Qt to go on to other factories or the base class. The widget test is also what
    // makes the static_cast below valid.
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    const HostClass* found = hostClassNamed(className);
    if (!found) {
        return nullptr;
    }
    return new ElementHostAccessible(static_cast<QWidget*>(object), *found);
}

} // namespace

void MessageElementHost::registerHostClass(const char* className, HostOf hostOf,
                                           QAccessible::Role role) {
    // A static initialiser runs once, so registering several classes still installs one factory.
    static const bool installed = [] {
        QAccessible::installFactory(elementHostFactory);
        return true;
    }();
    Q_UNUSED(installed);
    const QByteArray name(className);
    // A name registered again replaces its entry, so the list has at most one per name and the
    // latest registration counts.
    for (NamedHostClass& each : hostClasses()) {
        if (each.name == name) {
            each.kind = HostClass{hostOf, role};
            return;
        }
    }
    hostClasses().push_back(NamedHostClass{name, HostClass{hostOf, role}});
}

MessageElementHost* MessageElementHost::of(QWidget* widget) {
    if (!widget) {
        return nullptr;
    }
    // Climbs from the widget's own class to its bases, so a registration for a derived class wins
    // over one for its base. The first match ends the search even if its hostOf returns null.
    for (const QMetaObject* kind = widget->metaObject(); kind; kind = kind->superClass()) {
        if (const HostClass* found = hostClassNamed(QLatin1StringView(kind->className()))) {
            return found->hostOf(widget);
        }
    }
    return nullptr;
}

MessageElementHost::MessageElementHost(QWidget* host, Elements elements)
    : host_(host), elements_(std::move(elements)) {
    // Without this attribute Qt sends the widget no hover events, and the hover branches of
    // handle() would stay idle. The host must not be null here, though later calls tolerate its
    // destruction.
    host->setAttribute(Qt::WA_Hover);
    keyboard_focus::track();
}

MessageElementHost::~MessageElementHost() = default;

void MessageElementHost::paint(QPainter& painter, const QRect& dirty,
                               const MessageRowLook& look) const {
    paint(painter, dirty, look, elements_());
}

void MessageElementHost::paint(QPainter& painter, const QRect& dirty, const MessageRowLook& look,
                               const std::vector<MessageLayoutElement*>& all) const {
    std::vector<const MessageLayoutElement*> drawn;
    if (picture_) {
        std::vector<const MessageLayoutElement*> live;
        // These indices may be -1 or, before relaidOut(), past the end, hence the check. An
        // element both hovered and focused is listed twice.
        for (const int index : {pressed_, hovered_, focused_}) {
            if (index >= 0 && index < int(all.size())) {
                live.push_back(all[std::size_t(index)]);
            }
        }
        drawn = picture_(painter, dirty, live);
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        const MessageLayoutElement* element = all[i];
        // Elements the picture reports as drawn are skipped along with the ring below, so a
        // picture should leave the focused element to this loop if its ring is to show.
        if (element->rect.isEmpty() || !element->rect.intersects(dirty) ||
            std::find(drawn.begin(), drawn.end(), element) != drawn.end()) {
            continue;
        }
        // Keeps one element's pen, clip or transform from leaking into the ring and the next
        // element.
        painter.save();
        element->paint(painter, look);
        painter.restore();
        if (int(i) == focused_ && host_) {
            // Drawn after the element so it lies on top. The last argument is half the height,
            // capped at 10: a height of 15 gives 7.5, a height of 40 gives 10.
            keyboard_focus::paintRing(painter, host_, QRectF(element->rect),
                                      std::min(element->rect.height(), 20) / 2.0);
        }
    }
}

MessageLayoutElement* MessageElementHost::elementAt(const QPoint& point) const {
    const int index = indexAt(point);
    // The index comes from an earlier fetch, so the callback has to return the same list twice in
    // a row.
    return index >= 0 ? elements_()[std::size_t(index)] : nullptr;
}

MessageLayoutElement* MessageElementHost::focused() const {
    const std::vector<MessageLayoutElement*> all = elements_();
    return focused_ >= 0 && focused_ < int(all.size()) ? all[std::size_t(focused_)] : nullptr;
}

int MessageElementHost::indexAt(const QPoint& point) const {
    return indexIn(elements_(), point);
}

int MessageElementHost::indexIn(const std::vector<MessageLayoutElement*>& all,
                                const QPoint& point) {
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Where elements overlap, the earlier one takes the pointer.
        if (all[i]->rect.contains(point)) {
            return int(i);
        }
    }
    return -1;
}

std::vector<int> MessageElementHost::pressables() const {
    return pressablesOf(elements_());
}

std::vector<int> MessageElementHost::pressablesOf(const std::vector<MessageLayoutElement*>& all) {
    std::vector<int> found;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // An element with an empty rectangle is no tab stop, as there is nothing to show focus on.
        // The results are indices into the full list: for a time followed by two pressable chips
        // they are 1 and 2.
        if (all[i]->isPressable() && !all[i]->rect.isEmpty()) {
            found.push_back(int(i));
        }
    }
    return found;
}

void MessageElementHost::repaint(int index) const {
    const std::vector<MessageLayoutElement*> all = elements_();
    // Ignores -1 and outdated indices, so callers pass focused_ or hovered_ unchecked.
    if (host_ && index >= 0 && index < int(all.size())) {
        // The focus ring reaches a little past the element.
        host_->update(all[std::size_t(index)]->rect.adjusted(-2, -2, 2, 2));
    }
}

void MessageElementHost::setHovered(int index, bool hovered) {
    const std::vector<MessageLayoutElement*> all = elements_();
    // Acts on a real change alone, so hoverChanged() isn't repeated while the pointer stays on one
    // element.
    if (index >= 0 && index < int(all.size()) && all[std::size_t(index)]->hovered != hovered) {
        all[std::size_t(index)]->hovered = hovered;
        // Only a part that reacts to the pointer looks otherwise under it.
        if (all[std::size_t(index)]->isPressable()) {
            repaint(index);
        }
        all[std::size_t(index)]->hoverChanged();
    }
}

void MessageElementHost::focusIndex(int index) {
    if (index == focused_) {
        return;
    }
    // Repaints the old place before the index moves and the new one after, so the ring leaves one
    // and appears at the other.
    repaint(focused_);
    focused_ = index;
    repaint(focused_);
    announceFocus();
}

void MessageElementHost::announceFocus() const {
    // Skips building accessibility objects when no assistive client is active, and stays silent
    // while the host lacks the focus.
    if (!host_ || focused_ < 0 || !host_->hasFocus() || !QAccessible::isActive()) {
        return;
    }
    if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(host_.data())) {
        // focusChild() finds the item through focused_, so that must be set before this is called.
        if (QAccessibleInterface* item = face->focusChild(); item && item != face) {
            QAccessibleEvent event(item, QAccessible::Focus);
            QAccessible::updateAccessibility(&event);
        }
    }
}

bool MessageElementHost::focusElement(const MessageLayoutElement* element, Qt::FocusReason reason) {
    const std::vector<MessageLayoutElement*> all = elements_();
    const std::vector<int> stops = pressables();
    const auto at = std::find_if(stops.begin(), stops.end(),
                                 [&](int index) { return all[std::size_t(index)] == element; });
    if (!host_ || at == stops.end()) {
        return false;
    }
    if (!host_->hasFocus()) {
        // Its FocusIn picks the first (or last) element; this one is set right after.
        host_->setFocus(reason);
        // The focus can be refused, for instance by a disabled widget or one in an inactive
        // window.
        if (!host_->hasFocus()) {
            return false;
        }
    }
    // Not done through focusIndex(), which announces by itself and would make readers hear the
    // element twice.
    if (*at != focused_) {
        repaint(focused_);
        focused_ = *at;
        repaint(focused_);
    }
    // Said after the widget's own focus event, so the element is what readers heard last.
    announceFocus();
    return true;
}

std::vector<MessageLayoutElement*> MessageElementHost::stops() const {
    const std::vector<MessageLayoutElement*> all = elements_();
    std::vector<MessageLayoutElement*> found;
    for (int index : pressables()) {
        found.push_back(all[std::size_t(index)]);
    }
    return found;
}

bool MessageElementHost::focusNext(bool next) {
    if (!host_ || !host_->hasFocus()) {
        return false;
    }
    const std::vector<int> stops = pressables();
    // With stops 1, 3, 4 and focused_ at 3, Tab goes to 4 and Shift+Tab to 1; a further Tab from 4
    // returns false. A focused_ that is no stop, such as -1, also lets the focus leave.
    const auto at = std::find(stops.begin(), stops.end(), focused_);
    if (at == stops.end()) {
        return false;
    }
    if (next ? at + 1 == stops.end() : at == stops.begin()) {
        // Leaving: the next widget takes the focus.
        return false;
    }
    focusIndex(next ? *(at + 1) : *(at - 1));
    return true;
}

void MessageElementHost::syncTabStop() {
    if (host_) {
        syncTabStop(!pressables().empty());
    }
}

void MessageElementHost::syncTabStop(bool any) {
    if (!host_) {
        return;
    }
    // Switches between NoFocus and TabFocus alone; a host with a click or strong focus policy
    // keeps it.
    if (any && host_->focusPolicy() == Qt::NoFocus) {
        host_->setFocusPolicy(Qt::TabFocus);
    } else if (!any && host_->focusPolicy() == Qt::TabFocus) {
        host_->setFocusPolicy(Qt::NoFocus);
    }
}

void MessageElementHost::relaidOut() {
    const std::vector<MessageLayoutElement*> all = elements_();
    // The cast to int matters: -1 compared with an unsigned size would count as past the end.
    const auto gone = [&all](int index) { return index >= int(all.size()); };
    if (gone(pressed_)) {
        pressed_ = -1;
    }
    if (gone(hovered_)) {
        hovered_ = -1;
    }
    const std::vector<int> stops = pressablesOf(all);
    // The range test comes first because it guards the indexing. With focus on 4 and a rebuild to
    // 3 elements with stops 1 and 2, the focus becomes 2; with no stops it becomes -1. An index
    // that still fits and is pressable stays on its slot.
    if (gone(focused_) || (focused_ >= 0 && !all[std::size_t(focused_)]->isPressable())) {
        focused_ = stops.empty() ? -1 : stops.back();
    }
    syncTabStop(!stops.empty());
}

bool MessageElementHost::handle(QEvent* event) {
    if (!host_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Polish:
    case QEvent::Show:
        syncTabStop();
        return false;
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        const MessageLayoutElement* element = elementAt(help->pos());
        if (!element) {
            return false;
        }
        const QString tip = element->toolTip();
        if (tip.isEmpty()) {
            // Takes down a tip left from another element. The event still counts as handled,
            // whereas a point over no element leaves the tooltip to the widget.
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, host_, element->rect);
        }
        return true;
    }
    case QEvent::HoverEnter:
    case QEvent::HoverMove: {
        // One walk of the layouts per move: the pointer moves often.
        const QPoint point = static_cast<QHoverEvent*>(event)->position().toPoint();
        const std::vector<MessageLayoutElement*> all = elements_();
        const int index = indexIn(all, point);
        if (index != hovered_) {
            // The old element hears that the pointer left before the new one hears that it came.
            setHovered(hovered_, false);
            hovered_ = index;
            setHovered(hovered_, true);
        }
        const MessageLayoutElement* element = index >= 0 ? all[std::size_t(index)] : nullptr;
        // Runs on each move, even within one element, because cursorAt() may vary from point to
        // point.
        followCursor(element ? element->cursorAt(point) : std::nullopt);
        return false;
    }
    case QEvent::HoverLeave:
        setHovered(hovered_, false);
        hovered_ = -1;
        if (cursorSet_) {
            restoreCursor();
        }
        return false;
    case QEvent::MouseButtonPress:
    // Qt sends a double click in place of the second press, so without this case the second of two
    // quick clicks would do nothing.
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int index =
            mouse->button() == Qt::LeftButton ? indexAt(mouse->position().toPoint()) : -1;
        // Other buttons and parts that can't be pressed return false, leaving the event to the
        // widget.
        if (index < 0 || !elements_()[std::size_t(index)]->isPressable()) {
            return false;
        }
        pressed_ = index;
        elements_()[std::size_t(index)]->pressed = true;
        repaint(index);
        event->accept();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const int pressed = pressed_;
        if (pressed < 0 || mouse->button() != Qt::LeftButton) {
            return false;
        }
        // Cleared before press(), since the host may not exist afterwards.
        pressed_ = -1;
        const std::vector<MessageLayoutElement*> all = elements_();
        // The row shrank while the button was held: the release is consumed and nothing is
        // pressed.
        if (pressed >= int(all.size())) {
            return true;
        }
        MessageLayoutElement* element = all[std::size_t(pressed)];
        element->pressed = false;
        repaint(pressed);
        event->accept();
        // A click is a release on the element that was pressed. Pressing may rebuild the
        // row and this host with it: nothing is touched after.
        if (element->rect.contains(mouse->position().toPoint())) {
            element->press();
        }
        return true;
    }
    case QEvent::FocusIn: {
        const std::vector<int> stops = pressables();
        if (stops.empty()) {
            return false;
        }
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Shift+Tab enters at the last stop and Tab at the first. For other reasons, such as the
        // window becoming active again, the remembered element keeps the focus if it is still a
        // stop.
        if (reason == Qt::BacktabFocusReason) {
            focusIndex(stops.back());
        } else if (reason == Qt::TabFocusReason ||
                   std::find(stops.begin(), stops.end(), focused_) == stops.end()) {
            focusIndex(stops.front());
        } else {
            repaint(focused_);
        }
        return false;
    }
    case QEvent::FocusOut:
        // focused_ is kept, so the focus can return to the same element later.
        repaint(focused_);
        if (MessageLayoutElement* element = focused()) {
            element->focusLeft();
        }
        return false;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool pressKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                              key->key() == Qt::Key_Space;
        MessageLayoutElement* element = focused();
        // Enter on the numeric keypad carries the keypad modifier, which is therefore masked out.
        // Combinations such as Ctrl+Enter are left to others.
        if (!pressKey || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || !element ||
            !element->isPressable()) {
            return false;
        }
        // Accepted before press(), after which neither the element nor this host may be touched.
        event->accept();
        element->press();
        return true;
    }
    default:
        return false;
    }
}

void MessageElementHost::followCursor(std::optional<Qt::CursorShape> shape) {
    if (!shape) {
        if (cursorSet_) {
            restoreCursor();
        }
        return;
    }
    // Saves the host's cursor once, on the way from no element cursor to the first. Going from a
    // hand to a text cursor just changes the shape, so the saved value isn't overwritten by an
    // element's.
    if (!cursorSet_) {
        // An inherited cursor is noted as absent. Saving it as the host's own would stop the host
        // from following its parent's cursor after the restore.
        hostCursor_ =
            host_->testAttribute(Qt::WA_SetCursor) ? std::optional(host_->cursor()) : std::nullopt;
        cursorSet_ = true;
    } else if (host_->cursor().shape() == *shape) {
        return;
    }
    host_->setCursor(*shape);
}

void MessageElementHost::restoreCursor() {
    if (hostCursor_) {
        host_->setCursor(*hostCursor_);
    } else {
        host_->unsetCursor();
    }
    // Lets the next element cursor save the host's cursor afresh, in case it changed in between.
    cursorSet_ = false;
}
