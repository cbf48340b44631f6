/*
 * Lets assistive technology read calendar items that are only painted and have no widgets of their
 * own. A factory registered with Qt gives a matching view a list interface, which in turn makes
 * one button interface per slot. A button stores just its slot number and asks the view again on
 * each query, so its answers follow whatever is on screen at that moment.
 */
#include "common_widget/calendar/painted_calendar_items.h"

#include "common_widget/accessibility/painted_item_accessible.h"

#include <QAccessible>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace {

// One item on screen: a button named by its title.
class PaintedCalendarItemAccessible final : public ActionablePaintedItemAccessible {
public:
    PaintedCalendarItemAccessible(QWidget* host, PaintedCalendarItems* view, int slot)
        : ActionablePaintedItemAccessible(host), host_(host), view_(view), slot_(slot) {}

    bool isValid() const override { return shown(nullptr, nullptr); }
    QString text(QAccessible::Text kind) const override {
        PaintedCalendarItem item;
        if (!shown(&item, nullptr)) {
            return {};
        }
        if (kind == QAccessible::Name) {
            return item.name.simplified();
        }
        return kind == QAccessible::Description ? item.description : QString();
    }
    QRect rect() const override {
        QRect box;
        return shown(nullptr, &box) ? onScreen(box, view_->paintedOn()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.invisible = !host_ || !host_->isVisible();
        return state;
    }

private:
    void press() override { view_->pressShownItem(slot_); }
    // Fetches the slot's current item and box. Callers pass null for what they don't need, and
    // scratch objects stand in so that the view gets real pointers. `host_` is tested first: it
    // turns null when the widget is destroyed, while `view_` is a raw pointer that would dangle.
    bool shown(PaintedCalendarItem* item, QRect* box) const {
        PaintedCalendarItem unusedItem;
        QRect unusedBox;
        return host_ && view_->shownItem(slot_, item ? item : &unusedItem, box ? box : &unusedBox);
    }

    QPointer<QWidget> host_;
    PaintedCalendarItems* view_;
    int slot_;
};

class PaintedCalendarListAccessible final : public PaintedItemsAccessible {
public:
    PaintedCalendarListAccessible(QWidget* host, PaintedCalendarItems* view)
        : PaintedItemsAccessible(host, QAccessible::List), view_(view) {}

    int childCount() const override { return view_->shownItemCount(); }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new PaintedCalendarItemAccessible(widget(), view_, slot);
    }

private:
    PaintedCalendarItems* view_;
};

QAccessibleInterface* paintedCalendarItemsFactory(const QString& className, QObject* object) {
    // Qt asks with each class name up the object's inheritance chain, so only the name of its own
    // class is answered.
    if (!object || !object->isWidgetType() ||
        className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    // A cross-cast, since the interface is not a QObject; null leaves the widget to other
    // factories.
    auto* view = dynamic_cast<PaintedCalendarItems*>(object);
    return view ? new PaintedCalendarListAccessible(static_cast<QWidget*>(object), view) : nullptr;
}

} // namespace

void installPaintedCalendarItemsAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(paintedCalendarItemsFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
