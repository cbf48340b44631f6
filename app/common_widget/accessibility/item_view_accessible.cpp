/*
 * Presents Qt's list views and tab bars so that rows and tabs are objects of their own. create()
 * picks the container by class name; the container makes an item per row or tab, and an item keeps
 * its number and looks the rest up when asked. Focus is split between the two: the container drops
 * it when focusChild() yields an item, and that item reports it instead. Entering a view by
 * keyboard need not change its current row or tab, so an event filter announces the focused item
 * separately.
 */
#include "common_widget/accessibility/item_view_accessible.h"

#include "common_widget/accessibility/accessible_controls.h"
#include "common_widget/accessibility/painted_item_accessible.h"

#include <QAccessible>
#include <QEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QPointer>
#include <QTabBar>
#include <QTimer>

namespace {

// A view's own state, told right: not showing when nobody sees it, and not focused while
// the keyboard is on one of its rows or tabs (that one is the focused object).
QAccessible::State itemViewState(const QWidget* view, QAccessible::State state,
                                 bool childHasFocus) {
    if (accessible_controls::hiddenFromView(view)) {
        state.invisible = true;
        state.focused = false;
    }
    // The callers pass whether focusChild() found an item. Without a current row or tab the view
    // itself stays the focused object.
    if (childHasFocus) {
        state.focused = false;
    }
    return state;
}

// Tells readers the current row or tab is the focus when the keyboard enters its view,
// after the view's own focus event, so they read the row rather than the bare list.
class FocusChildAnnouncer final : public QObject {
public:
    static constexpr QLatin1StringView kName{"focusChildAnnouncer"};

    // Once per view: by name, since without a meta-object of its own a cast would take any
    // child for it.
    static void watch(QWidget* view) {
        if (!view->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)) {
            // The view becomes the parent and deletes the announcer with itself, so the pointer
            // need not be stored.
            new FocusChildAnnouncer(view);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_ && event->type() == QEvent::FocusIn) {
            announceLater();
        }
        // Returning false lets the view handle the event as usual; the filter just listens.
        return false;
    }

private:
    explicit FocusChildAnnouncer(QWidget* view) : QObject(view), view_(view) {
        setObjectName(kName);
        view->installEventFilter(this);
        // A reader may first ask about the view when it already holds the focus, and then no
        // FocusIn follows to trigger the announcement.
        if (view->hasFocus()) {
            announceLater();
        }
    }

    void announceLater() {
        // A zero timer fires once control is back in the event loop. Focus may have moved on by
        // then, so it is checked again, and passing this as the context drops the call if the
        // announcer is gone.
        QTimer::singleShot(0, this, [this] {
            if (!view_ || !view_->hasFocus() || !QAccessible::isActive()) {
                return;
            }
            QAccessibleInterface* host = QAccessible::queryAccessibleInterface(view_.data());
            // No current row or tab means no focus child, and then nothing is announced.
            if (QAccessibleInterface* item = host ? host->focusChild() : nullptr) {
                QAccessibleEvent focus(item, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        });
    }

    QPointer<QWidget> view_;
};

// One row of a list view, read from its model as Qt reads it.
class ListRowAccessible final : public ActionablePaintedItemAccessible {
public:
    ListRowAccessible(QListView* view, int row)
        : ActionablePaintedItemAccessible(view), view_(view), row_(row) {}

    QModelIndex index() const {
        // The index is built anew at each call, since a stored one could go stale when the model
        // changes. After rows are inserted above, this object describes whichever row now has its
        // number.
        if (!view_ || !view_->model()) {
            return {};
        }
        return view_->model()->index(row_, view_->modelColumn(), view_->rootIndex());
    }
    bool isValid() const override { return index().isValid(); }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text kind) const override {
        const QModelIndex at = index();
        if (!at.isValid()) {
            return {};
        }
        if (kind == QAccessible::Name) {
            const QString name = at.data(Qt::AccessibleTextRole).toString();
            // A model can give readers a fuller wording than it shows; without one the displayed
            // text is the name.
            return name.isEmpty() ? at.data(Qt::DisplayRole).toString() : name;
        }
        if (kind == QAccessible::Description) {
            return at.data(Qt::AccessibleDescriptionRole).toString();
        }
        return {};
    }
    QRect rect() const override {
        const QModelIndex at = index();
        if (!at.isValid()) {
            return {};
        }
        const QRect local = view_->visualRect(at);
        // A null rectangle means the view gives the row no place. It is returned as empty, since
        // mapping it would yield a point on screen that means nothing.
        return local.isNull() ? QRect() : onScreen(local, view_->viewport());
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        const QModelIndex at = index();
        if (!at.isValid()) {
            state.invalid = true;
            return state;
        }
        // Hidden with its page, or scrolled out of the list.
        state.invisible = hostHidden() || view_->isRowHidden(row_) ||
                          !view_->viewport()->rect().intersects(view_->visualRect(at));
        const QItemSelectionModel* selection = view_->selectionModel();
        state.selected = selection && selection->isSelected(at);
        const Qt::ItemFlags flags = at.flags();
        if (flags & Qt::ItemIsSelectable) {
            // Focusable goes with selectable, so a row without that flag can be read but is not
            // offered as a focus target.
            state.selectable = true;
            state.focusable = true;
            state.multiSelectable = view_->selectionMode() == QAbstractItemView::MultiSelection;
            state.extSelectable = view_->selectionMode() == QAbstractItemView::ExtendedSelection;
            state.checkable = bool(flags & Qt::ItemIsUserCheckable);
        }
        // A row without a check state yields an invalid variant, which converts to 0 (Unchecked),
        // so it is not reported as checked.
        state.checked = at.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // The current row is the focus only while the list holds the keyboard.
        state.focused = view_->hasFocus() && selection && selection->currentIndex().isValid() &&
                        selection->currentIndex().row() == row_ &&
                        selection->currentIndex().parent() == view_->rootIndex();
        return state;
    }
    QStringList actionNames() const override {
        QStringList names{toggleAction()};
        const QModelIndex at = index();
        if (at.isValid()) {
            // Extra actions come from the model as a list of names under this role, and doAction()
            // hands the chosen name back under the same role.
            names << at.data(item_view_accessible::rowActionsRole).toStringList();
        }
        return names;
    }
    void doAction(const QString& name) override {
        const QModelIndex at = index();
        if (at.isValid() && name != toggleAction() &&
            at.data(item_view_accessible::rowActionsRole).toStringList().contains(name)) {
            // Writing the name passes the chosen action to the model. Testing it against the list
            // first keeps names the row does not offer away from setData().
            view_->model()->setData(at, name, item_view_accessible::rowActionsRole);
            return;
        }
        // Only the toggle action is left from here on, and it needs a valid row in a view that
        // allows selection.
        if (name != toggleAction() || !at.isValid() || !view_->selectionModel() ||
            view_->selectionMode() == QAbstractItemView::NoSelection) {
            return;
        }
        QItemSelectionModel* selection = view_->selectionModel();
        // In single selection a toggle replaces the selection and leaves an already selected row
        // alone. In the other modes it changes one row: with rows 1 and 3 selected, toggling 3
        // leaves 1, while toggling 5 gives 1, 3 and 5.
        const bool single = view_->selectionMode() == QAbstractItemView::SingleSelection;
        if (!selection->isSelected(at)) {
            selection->select(at, single ? QItemSelectionModel::ClearAndSelect
                                         : QItemSelectionModel::Select);
        } else if (!single) {
            selection->select(at, QItemSelectionModel::Deselect);
        }
    }

private:
    QPointer<QListView> view_;
    int row_;
};

// A list view: its rows as list items, the current one its focus child while it has the
// keyboard.
class ListViewAccessible final : public PaintedItemsAccessible {
public:
    explicit ListViewAccessible(QListView* view) : PaintedItemsAccessible(view, QAccessible::List) {
        // Watching starts when the view is first described, so a view no reader asks about gets no
        // filter.
        FocusChildAnnouncer::watch(view);
    }

    QListView* view() const { return static_cast<QListView*>(widget()); }
    int childCount() const override {
        // Counted below the root index, the same parent ListRowAccessible::index() uses, so slots
        // and rows match.
        return view()->model() ? view()->model()->rowCount(view()->rootIndex()) : 0;
    }
    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return view()->accessibleName();
        }
        if (kind == QAccessible::Description) {
            return view()->accessibleDescription();
        }
        return PaintedItemsAccessible::text(kind);
    }
    QAccessibleInterface* parent() const override {
        // A combo box's popup list reads as part of the combo box.
        QObject* holder = view()->parent();
        if (holder && holder->inherits("QComboBoxPrivateContainer")) {
            return QAccessible::queryAccessibleInterface(holder->parent());
        }
        return PaintedItemsAccessible::parent();
    }
    QAccessible::State state() const override {
        return itemViewState(view(), PaintedItemsAccessible::state(), focusChild() != nullptr);
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = view()->currentIndex();
        // Under another parent the same row number would mean a different row, so such a current
        // index gives no focus child.
        if (!view()->hasFocus() || !current.isValid() || current.parent() != view()->rootIndex()) {
            return nullptr;
        }
        return child(current.row());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // indexAt() needs viewport coordinates. A point below the last row gives an invalid index
        // and so no child.
        const QModelIndex at = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        return at.isValid() && at.parent() == view()->rootIndex() ? child(at.row()) : nullptr;
    }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new ListRowAccessible(view(), slot);
    }
};

QString standardTabName(const QTabBar* bar, int index) {
    const QString given = bar->accessibleTabName(index);
    if (!given.isEmpty()) {
        return given;
    }
    // A lone '&' marks the shortcut letter; "&&" shows one '&'.
    const QString text = bar->tabText(index);
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            // For example, "Save && &Exit" becomes "Save & Exit": the pair adds one '&' and the
            // extra step skips its second half, while the '&' before the E is dropped. The bounds
            // test covers an '&' at the very end.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&')) {
                shown += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        shown += text.at(i);
    }
    return shown;
}

// One tab of a QTabBar, pressable.
class StandardTabAccessible final : public ActionablePaintedItemAccessible {
public:
    StandardTabAccessible(QTabBar* bar, int index)
        : ActionablePaintedItemAccessible(bar), bar_(bar), index_(index) {}

    // The bar may lose tabs while a reader still holds this item: once 3 tabs are left, index 3 is
    // invalid.
    bool isValid() const override { return bar_ && index_ < bar_->count(); }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        switch (kind) {
        case QAccessible::Name:
            return standardTabName(bar_, index_);
        case QAccessible::Description:
            return bar_->tabToolTip(index_);
        case QAccessible::Help:
            return bar_->tabWhatsThis(index_);
        default:
            return {};
        }
    }
    QRect rect() const override { return isValid() ? onScreen(bar_->tabRect(index_)) : QRect(); }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // A tab can be out of sight with its host, hidden on its own, or scrolled beyond the bar's
        // edge when the tabs do not all fit.
        state.invisible = hostHidden() || !bar_->isTabVisible(index_) ||
                          !bar_->rect().intersects(bar_->tabRect(index_));
        state.disabled = !bar_->isEnabled() || !bar_->isTabEnabled(index_);
        state.focusable = bar_->focusPolicy() != Qt::NoFocus;
        state.selectable = true;
        state.selected = index_ == bar_->currentIndex();
        // The bar passes its focus to the current tab, which is what a reader announces.
        state.focused = state.selected && bar_->hasFocus() && !state.invisible;
        return state;
    }

private:
    void press() override {
        // Follows the same conditions that state() reports as disabled, so a reader cannot switch
        // to a tab it was told is unavailable.
        if (bar_->isEnabled() && bar_->isTabEnabled(index_)) {
            bar_->setCurrentIndex(index_);
        }
    }

    QPointer<QTabBar> bar_;
    int index_;
};

// A QTabBar: its tabs, then its child widgets (scroll arrows, close buttons).
class StandardTabBarAccessible final : public PaintedItemsAccessible {
public:
    explicit StandardTabBarAccessible(QTabBar* bar)
        : PaintedItemsAccessible(bar, QAccessible::PageTabList) {
        FocusChildAnnouncer::watch(bar);
    }

    QTabBar* bar() const { return static_cast<QTabBar*>(widget()); }
    int tabs() const { return bar()->count(); }
    int childCount() const override { return tabs() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        // Tabs take the first numbers and child widgets follow: with 3 tabs, child 4 is the widget
        // Qt numbers 1. indexOfChild() adds the 3 back, so both must keep the same split.
        return index < tabs() ? PaintedItemsAccessible::child(index)
                              : QAccessibleWidget::child(index - tabs());
    }
    int indexOfChild(const QAccessibleInterface* item) const override {
        const int tab = PaintedItemsAccessible::indexOfChild(item);
        // A result at or above the tab count is not taken as a tab, because those numbers belong
        // to the child widgets.
        if (tab >= 0 && tab < tabs()) {
            return tab;
        }
        const int other = QAccessibleWidget::indexOfChild(item);
        return other >= 0 ? tabs() + other : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = bar()->mapFromGlobal(QPoint(x, y));
        for (const QObject* object : bar()->children()) {
            const auto* part = qobject_cast<const QWidget*>(object);
            // Child widgets are tested before tabs, since a scroll arrow can lie over a tab and
            // the point should then find the arrow. Their geometry is relative to the bar, as is
            // the mapped point.
            if (part && part->isVisible() && part->geometry().contains(local)) {
                return QAccessible::queryAccessibleInterface(const_cast<QWidget*>(part));
            }
        }
        const int tab = bar()->tabAt(local);
        return tab >= 0 ? child(tab) : nullptr;
    }
    // Named after the current tab, as Qt names it.
    QString text(QAccessible::Text kind) const override {
        const int current = bar()->currentIndex();
        return kind == QAccessible::Name && current >= 0 ? standardTabName(bar(), current)
                                                         : QString();
    }
    QAccessible::State state() const override {
        return itemViewState(bar(), PaintedItemsAccessible::state(), focusChild() != nullptr);
    }
    QAccessibleInterface* focusChild() const override {
        // The current index is -1 when the bar has no tabs, and the focus then stays with the bar.
        const int current = bar()->currentIndex();
        return bar()->hasFocus() && current >= 0 ? child(current) : nullptr;
    }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new StandardTabAccessible(bar(), slot);
    }
};

} // namespace

namespace item_view_accessible {

QAccessibleInterface* create(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    // Subclasses are matched too, because Qt asks again with the base class's name; the object is
    // then still a QListView.
    if (className == QLatin1String("QListView")) {
        return new ListViewAccessible(static_cast<QListView*>(object));
    }
    if (className == QLatin1String("QTabBar")) {
        return new StandardTabBarAccessible(static_cast<QTabBar*>(object));
    }
    // Null hands the class back to the calling factory, which goes on to its own descriptions.
    return nullptr;
}

} // namespace item_view_accessible
