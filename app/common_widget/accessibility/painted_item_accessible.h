#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

class QWidget;

// A row, tab or card that its host widget paints itself, as screen readers see it: no
// object and no children of its own, the host's window and the host as its parent.
// Subclasses say whether it is still there, what it is called, where it lies, its role and
// its state.
class PaintedItemAccessible : public QAccessibleInterface {
public:
    explicit PaintedItemAccessible(QWidget* host);

    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // `local` in `from`'s coordinates (the host when null), on the screen.
    QRect onScreen(const QRect& local, const QWidget* from = nullptr) const;
    // True while nobody sees the host (hidden, faded out, moved aside): its items are not
    // showing then.
    bool hostHidden() const;

private:
    QPointer<QWidget> host_;
};

// A painted item that screen readers can act on: "Press" by default, which calls `press`
// while the item is still there; items with other actions give their own names.
class ActionablePaintedItemAccessible : public PaintedItemAccessible,
                                        public QAccessibleActionInterface {
public:
    using PaintedItemAccessible::PaintedItemAccessible;

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid()) {
            press();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    virtual void press() {}
};

// The host of painted items: each slot's interface is registered the first time it is asked
// for and kept until the host's interface goes (or `forgetItems`, when the items were laid
// out anew). Subclasses give `childCount` and make an item for a slot.
class PaintedItemsAccessible : public QAccessibleWidget {
public:
    PaintedItemsAccessible(QWidget* host, QAccessible::Role role);
    ~PaintedItemsAccessible() override;

    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    // The first item whose rectangle holds the point (asks every slot for its item).
    QAccessibleInterface* childAt(int x, int y) const override;

protected:
    virtual QAccessibleInterface* createItem(int slot) const = 0;
    void forgetItems();

private:
    mutable std::vector<QAccessible::Id> ids_;
};

// A painted list of rows of which screen readers see those on screen: `View` gives
// `visibleRows()` as (first row, count); `Row` is made from the view and a slot on screen.
template <class View, class Row> class PaintedRowsAccessible final : public PaintedItemsAccessible {
public:
    explicit PaintedRowsAccessible(View* view) : PaintedItemsAccessible(view, QAccessible::List) {}

    View* view() const { return static_cast<View*>(widget()); }
    int childCount() const override { return view()->visibleRows().second; }

protected:
    QAccessibleInterface* createItem(int slot) const override { return new Row(view(), slot); }
};

// The accessibility factory that describes each `View` (a Q_OBJECT class) as its rows.
template <class View, class Row>
QAccessibleInterface* paintedRowsFactory(const QString& className, QObject* object) {
    if (object && object->isWidgetType() &&
        className == QLatin1String(View::staticMetaObject.className())) {
        return new PaintedRowsAccessible<View, Row>(static_cast<View*>(object));
    }
    return nullptr;
}
