#pragma once

#include <QAccessible>
#include <QCursor>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QEvent;
class QPainter;
class QWidget;
struct MessageRowLook;

// One painted part of a message row (a reaction chip, the time, the read mark, an avatar
// disc): it paints itself from the row's look at `rect` and answers what the pointer, the
// keyboard and screen readers ask of it. The row's layout places it; a host widget paints,
// hovers, presses and names it (MessageElementHost).
class MessageLayoutElement {
public:
    virtual ~MessageLayoutElement() = default;

    // Where it is drawn, in its host's coordinates; set by the layout.
    QRect rect;
    // The pointer went down on it and is still held; the pointer is over it (set by the
    // host).
    bool pressed = false;
    bool hovered = false;

    virtual void paint(QPainter& painter, const MessageRowLook& look) const = 0;
    virtual QAccessible::Role role() const {
        return isPressable() ? QAccessible::Button : QAccessible::StaticText;
    }
    // What screen readers call it.
    virtual QString name() const { return {}; }
    virtual QString description() const { return {}; }
    virtual QString toolTip() const { return {}; }
    virtual bool isPressable() const { return false; }
    // What a click, Enter or Space on it, or a screen reader's "Press" does. It may rebuild
    // the row, this element with it.
    virtual void press() {}
    virtual std::optional<Qt::CursorShape> cursor() const {
        return isPressable() ? std::optional(Qt::PointingHandCursor) : std::nullopt;
    }
    // The pointer's shape at `point` over it, for a part whose shape varies within it (text
    // over a link); cursor() for any other.
    virtual std::optional<Qt::CursorShape> cursorAt(const QPoint& point) const {
        Q_UNUSED(point);
        return cursor();
    }
    // The pointer came onto it or left it (`hovered` says which), for a part that opens
    // something while pointed at.
    virtual void hoverChanged() {}
    // The keyboard focus left its host while on it.
    virtual void focusLeft() {}
};

// What a widget that paints a row's elements needs from them: painting, the pointer's
// hover, cursor and tooltip, a press released inside the same element, Tab stepping through
// the pressable ones (Enter or Space presses the focused one, which shows a focus ring), and
// an accessibility tree whose children are the elements, read from their rectangles each
// time a screen reader asks. Owned by the host widget, which hands it its events:
//   bool event(QEvent* e) override { return host_.handle(e) || QWidget::event(e); }
//   bool focusNextPrevChild(bool next) override {
//       return host_.focusNext(next) || QWidget::focusNextPrevChild(next);
//   }
// and paints it in its paintEvent. The host's class registers once with registerHostClass,
// so screen readers see its elements.
class MessageElementHost {
public:
    using Elements = std::function<std::vector<MessageLayoutElement*>()>;

    // `elements`: the host's elements as they are now (asked again at each event).
    MessageElementHost(QWidget* host, Elements elements);
    ~MessageElementHost();
    MessageElementHost(const MessageElementHost&) = delete;
    MessageElementHost& operator=(const MessageElementHost&) = delete;

    std::vector<MessageLayoutElement*> elements() const { return elements_(); }
    // Draws a kept picture of some elements before the rest are drawn: it is handed the
    // dirty rectangle and the elements hovered, pressed or focused now, and returns those it
    // drew, which are not drawn again.
    using Picture = std::function<std::vector<const MessageLayoutElement*>(
        QPainter& painter, const QRect& dirty,
        const std::vector<const MessageLayoutElement*>& live)>;
    void setPicture(Picture picture) { picture_ = std::move(picture); }
    // Draws the elements meeting `dirty` and the focus ring.
    void paint(QPainter& painter, const QRect& dirty, const MessageRowLook& look) const;
    // The same, with `all` the host's elements as elements() gives them now.
    void paint(QPainter& painter, const QRect& dirty, const MessageRowLook& look,
               const std::vector<MessageLayoutElement*>& all) const;
    // True when it took the event (a press or release on an element, a tooltip, a key).
    bool handle(QEvent* event);
    // Moves the keyboard focus to the next (or previous) pressable element; false when it
    // leaves the last (or first) one, so the focus goes on to the next widget.
    bool focusNext(bool next);
    // The element under `point`, or null.
    MessageLayoutElement* elementAt(const QPoint& point) const;
    // The element holding the keyboard focus, or null.
    MessageLayoutElement* focused() const;
    // Gives `element`, a pressable one of this host, the keyboard focus: the host widget
    // takes it for `reason` if it had not, and screen readers hear the element got it.
    // False for an element that is no stop here (or when the widget cannot take the focus).
    bool focusElement(const MessageLayoutElement* element, Qt::FocusReason reason);
    // The pressable elements keyboard users stop at, in Tab order.
    std::vector<MessageLayoutElement*> stops() const;
    // The elements were made anew: the pressed, hovered and focused ones are forgotten by
    // index, and the host's tab stop follows whether any element is pressable.
    void relaidOut();

    using HostOf = MessageElementHost* (*)(QWidget* widget);
    // Widgets of the class `className` host elements, found by `hostOf`: screen readers see
    // such a widget's child widgets, then its elements, in `role`.
    static void registerHostClass(const char* className, HostOf hostOf,
                                  QAccessible::Role role = QAccessible::Grouping);
    // The host of a widget of a registered class (or of a class derived from one); null for
    // any other widget.
    static MessageElementHost* of(QWidget* widget);

private:
    int indexAt(const QPoint& point) const;
    static int indexIn(const std::vector<MessageLayoutElement*>& all, const QPoint& point);
    std::vector<int> pressables() const;
    // Those of `all`, the host's elements as the layouts hold them now: one walk of the
    // layouts serves each step that needs them.
    static std::vector<int> pressablesOf(const std::vector<MessageLayoutElement*>& all);
    void focusIndex(int index);
    // Tells screen readers which element has the focus.
    void announceFocus() const;
    void setHovered(int index, bool hovered);
    void repaint(int index) const;
    void syncTabStop();
    void syncTabStop(bool anyPressable);
    void restoreCursor();
    // The host's cursor follows the part under the pointer.
    void followCursor(std::optional<Qt::CursorShape> shape);

    QPointer<QWidget> host_;
    Elements elements_;
    Picture picture_;
    int pressed_ = -1;
    int hovered_ = -1;
    int focused_ = -1;
    // The host's own cursor, put back when the pointer leaves an element that set one.
    std::optional<QCursor> hostCursor_;
    bool cursorSet_ = false;
};
